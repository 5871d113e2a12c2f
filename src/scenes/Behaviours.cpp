/*
 * Turns a type name into a behaviour on an object. A table pairs each name with a function that
 * adds that type; it is built on first use and sorted by name. AddBehaviourByName searches it and
 * hands the caller's configure to the function it finds, while BehaviourNames lists the same rows,
 * so the two cannot disagree. The key is the name in the type's op table, not the spelling in the
 * list. To make another behaviour reachable by name, include its header and add an Entry line; its
 * position in the list does not matter.
 */
#include "scenes/Behaviours.h"

#include <algorithm>

#include "ads/AdLabel.h"
#include "ads/AdManager.h"
#include "ads/Ads_Count_Analytics.h"
#include "ads/BannerHandlerScript.h"
#include "ads/KestrelAds.h"
#include "ads/Level_Fail_Analytics.h"
#include "ads/MainMenu_Start_Analytics.h"
#include "ads/PurchaseHandler.h"
#include "ads/can_enable.h"
#include "ads/check.h"
#include "ads/level_Start_analytics.h"
#include "ads/level_complete_analytics.h"
#include "ads/read_date.h"
#include "ads/reward_video_interface.h"
#include "audio/AudioPause.h"
#include "audio/BattleAmbience.h"
#include "audio/FooterSound.h"
#include "audio/ingame_music.h"
#include "audio/interactive_sound_player.h"
#include "audio/music_sound_on_off.h"
#include "audio/music_value.h"
#include "audio/ResultScreenSound.h"
#include "audio/play_fx.h"
#include "audio/sound_value.h"
#include "hud/GiftPanelController.h"
#include "hud/InGameGUI.h"
#include "hud/MakeCrossHairRed.h"
#include "hud/HurtFlash.h"
#include "platform/kit/Explosion.h"
#include "platform/kit/GunLook.h"
#include "platform/kit/ShotFeedback.h"
#include "platform/kit/SoldierFigure.h"
#include "hud/RadarHandler.h"
#include "hud/ScifiCrate.h"
#include "hud/bulletImage.h"
#include "hud/bulletspawn.h"
#include "hud/clip_size_manager.h"
#include "hud/health_bar_controller.h"
#include "hud/radial_slider_zoom.h"
#include "hud/show_values.h"
#include "level/AirStrikeJet.h"
#include "level/EnemyDeathSystem.h"
#include "level/EnemyGizmo.h"
#include "level/EnemyWaveSystem.h"
#include "level/GameManager.h"
#include "level/SoldierUniform.h"
#include "level/array_start_pos.h"
#include "level/game_starter.h"
#include "level/store_item_controller.h"
#include "localization/Fix3dTextCS.h"
#include "localization/FixGUITextCS.h"
#include "localization/Langauge_Changer_UI_Text.h"
#include "localization/Language_Changer_Manager.h"
#include "localization/SetArabicTextExample.h"
#include "localization/languageBG.h"
#include "menus/LevelStars.h"
#include "menus/LevelUnlockedHandler.h"
#include "menus/PlayerSpeedSlider.h"
#include "menus/Share.h"
#include "menus/bar_fill.h"
#include "menus/clip_size_controller.h"
#include "menus/guns.h"
#include "menus/inventory.h"
#include "menus/level_selection_locking.h"
#include "menus/main_menu_1.h"
#include "menus/mission_sel_locking.h"
#include "menus/nec_selection.h"
#include "menus/purchase_meta.h"
#include "menus/reward_coins.h"
#include "menus/sensitivity_value.h"
#include "menus/store_selection.h"
#include "menus/test_weapon_selection.h"
#include "menus/weapon_selection.h"
#include "menus/weapons_upgrade.h"
#include "platform/animation/Animation.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/kit/EnemyController.h"
#include "platform/kit/EnemyDamage.h"
#include "platform/kit/FPSPlayer.h"
#include "platform/kit/FPSWalker.h"
#include "platform/kit/Weapon.h"
#include "platform/kit/WeaponSwitcher.h"
#include "platform/kit/WeaponZoom.h"
#include "platform/localization/Localization.h"
#include "platform/physics/Camera.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ShapeRenderer.h"
#include "platform/ui/TextMesh.h"
#include "platform/ui/Widgets.h"
#include "promotion/Custom_Interstitial.h"
#include "promotion/Get_Data_From_Server.h"
#include "promotion/ServerCalling.h"
#include "promotion/custom_banner.h"
#include "promotion/custom_banner_timer.h"
#include "promotion/links.h"
#include "promotion/make_active_any_way.h"
#include "promotion/native_icon_ad.h"
#include "promotion/open_adv_games.h"
#include "promotion/rate_us_check.h"
#include "promotion/rate_us_panel.h"
#include "promotion/remote_more_games_global.h"
#include "promotion/test.h"
#include "scene/CurveMoveNew.h"
#include "scene/Nl_DragObject.h"
#include "scene/ObjectsEnablingOrDisabling.h"
#include "scene/Rotate.h"
#include "scene/RotatingCharacters.h"
#include "scene/class_of_trans.h"
#include "scene/curveMove.h"
#include "scene/diable_after.h"
#include "scene/disbale_parent.h"
#include "scene/draw_gizmos.h"
#include "scene/fade.h"
#include "scene/popup_scaling.h"
#include "scene/remove_parent.h"
#include "scene/rotate.h"
#include "scene/sprite_switch.h"
#include "scene/texture_no.h"
#include "startup/GameManager1.h"
#include "startup/LogController.h"
#include "startup/fake_loading.h"
#include "startup/loading_text.h"
#include "startup/preloadingscene.h"

namespace ws {

namespace {

// One row of the table: the name to search for and the function that adds the matching type.
struct Maker {
  std::string name;
  // A plain function pointer is enough because the lambda in Entry captures nothing: T is fixed at
  // compile time and the object and configure arrive as arguments. A capture in that lambda would
  // stop it converting to this type.
  Behaviour* (*add)(GameObject&, const std::function<bool(Behaviour&)>&);
};

// Each T gets its own instance of the lambda, yet all of them share one signature, which lets
// unrelated classes sit in a single vector. T needs an op table to supply its name and must be a
// Behaviour.
template <class T>
Maker Entry() {
  // The name is read now, when the row is made. No component exists until add is called with an
  // object.
  return Maker{OpTableOf<T>().typeName(), [](GameObject& o, const std::function<bool(Behaviour&)>& configure) {
                  // AddComponentWith yields a pointer to the concrete type, and the cast brings
                  // every row to the same return type. A null pointer stays null through the cast,
                  // so a refused configure can still be reported to the caller.
                  return static_cast<Behaviour*>(o.AddComponentWith<T>(configure));
                }};
}

// game_data is left out: it is a singleton that makes itself when first asked for.
const std::vector<Maker>& Makers() {
  // The lambda runs on the first call only. C++ makes the initialisation of a local static
  // thread-safe, so a second thread arriving meanwhile waits for the finished, sorted table and
  // never sees a partly filled one.
  static const std::vector<Maker> makers = [] {
    // The order here is for readers; the sort below sets the real one. Case matters, as Rotate and
    // rotate are different classes with a row each. A type entered twice would appear twice in
    // BehaviourNames, while a lookup would reach just one of its rows.
    std::vector<Maker> m{
      Entry<AdLabel>(),
      Entry<AdManager>(),
      Entry<Ads_Count_Analytics>(),
      Entry<AirStrikeJet>(),
      Entry<Animation>(),
      Entry<Animator>(),
      Entry<array_start_pos>(),
      Entry<AudioPause>(),
      Entry<BattleAmbience>(),
      Entry<ResultScreenSound>(),
      Entry<AudioSource>(),
      Entry<BannerHandlerScript>(),
      Entry<bar_fill>(),
      Entry<bulletImage>(),
      Entry<bulletspawn>(),
      Entry<Button>(),
      Entry<Camera>(),
      Entry<can_enable>(),
      Entry<Canvas>(),
      Entry<check>(),
      Entry<class_of_trans>(),
      Entry<clip_size_controller>(),
      Entry<clip_size_manager>(),
      Entry<Collider>(),
      Entry<curveMove>(),
      Entry<CurveMoveNew>(),
      Entry<custom_banner>(),
      Entry<custom_banner_timer>(),
      Entry<Custom_Interstitial>(),
      Entry<diable_after>(),
      Entry<disbale_parent>(),
      Entry<draw_gizmos>(),
      Entry<EnemyController>(),
      Entry<EnemyDamage>(),
      Entry<EnemyDeathSystem>(),
      Entry<EnemyGizmo>(),
      Entry<EnemyWaveSystem>(),
      Entry<HurtFlash>(),
      Entry<fade>(),
      Entry<fake_loading>(),
      Entry<Fix3dTextCS>(),
      Entry<FixGUITextCS>(),
      Entry<FooterSound>(),
      Entry<FPSPlayer>(),
      Entry<FPSWalker>(),
      Entry<game_starter>(),
      Entry<GameManager>(),
      Entry<GameManager1>(),
      Entry<Get_Data_From_Server>(),
      Entry<GiftPanelController>(),
      Entry<guns>(),
      Entry<health_bar_controller>(),
      Entry<Image>(),
      Entry<ingame_music>(),
      Entry<InGameGUI>(),
      Entry<interactive_sound_player>(),
      Entry<inventory>(),
      Entry<KestrelAds>(),
      Entry<Langauge_Changer_UI_Text>(),
      Entry<Language_Changer_Manager>(),
      Entry<languageBG>(),
      Entry<LanguageSetter>(),
      Entry<level_complete_analytics>(),
      Entry<Level_Fail_Analytics>(),
      Entry<level_selection_locking>(),
      Entry<level_Start_analytics>(),
      Entry<LevelStars>(),
      Entry<LevelUnlockedHandler>(),
      Entry<links>(),
      Entry<loading_text>(),
      Entry<LogController>(),
      Entry<main_menu_1>(),
      Entry<MainMenu_Start_Analytics>(),
      Entry<make_active_any_way>(),
      Entry<MakeCrossHairRed>(),
      Entry<mission_sel_locking>(),
      Entry<music_sound_on_off>(),
      Entry<music_value>(),
      Entry<native_icon_ad>(),
      Entry<nec_selection>(),
      Entry<Nl_DragObject>(),
      Entry<ObjectsEnablingOrDisabling>(),
      Entry<open_adv_games>(),
      Entry<play_fx>(),
      Entry<PlayerSpeedSlider>(),
      Entry<popup_scaling>(),
      Entry<preloadingscene>(),
      Entry<purchase_meta>(),
      Entry<PurchaseHandler>(),
      Entry<RadarHandler>(),
      Entry<radial_slider_zoom>(),
      Entry<rate_us_check>(),
      Entry<rate_us_panel>(),
      Entry<RawImage>(),
      Entry<read_date>(),
      Entry<RectTransform>(),
      Entry<remote_more_games_global>(),
      Entry<remove_parent>(),
      Entry<reward_coins>(),
      Entry<reward_video_interface>(),
      Entry<Rigidbody>(),
      Entry<Rotate>(),
      Entry<rotate>(),
      Entry<RotatingCharacters>(),
      Entry<ScifiCrate>(),
      Entry<sensitivity_value>(),
      Entry<ServerCalling>(),
      Entry<SetArabicTextExample>(),
      Entry<Explosion>(),
      Entry<GunLook>(),
      Entry<ShapeRenderer>(),
      Entry<ShotFeedback>(),
      Entry<SoldierFigure>(),
      Entry<SoldierUniform>(),
      Entry<Share>(),
      Entry<show_values>(),
      Entry<Slider>(),
      Entry<sound_value>(),
      Entry<sprite_switch>(),
      Entry<store_item_controller>(),
      Entry<store_selection>(),
      Entry<promo::test>(),
      Entry<test_weapon_selection>(),
      Entry<Text>(),
      Entry<TextMesh>(),
      Entry<texture_no>(),
      Entry<Weapon>(),
      Entry<weapon_selection>(),
      Entry<weapons_upgrade>(),
      Entry<WeaponSwitcher>(),
      Entry<WeaponZoom>(),
    };
    // Names compare by character code, so in ASCII capitals come before small letters: "Weapon"
    // sorts ahead of "bar_fill", and "Rotate" ahead of "rotate". The binary search in
    // AddBehaviourByName relies on this same order, so a change to the comparison, such as
    // ignoring case, has to be made in both places.
    std::sort(m.begin(), m.end(), [](const Maker& a, const Maker& b) { return a.name < b.name; });
    return m;
  }();
  // Hands out a reference to the one table, which is const and lasts until the program ends, so no
  // caller copies or reorders it.
  return makers;
}

}  // namespace

// An unknown name returns before configure is called, so configure has no effect in that case. The
// null result alone does not tell a caller whether the name was unknown or configure refused.
Behaviour* AddBehaviourByName(GameObject& o, std::string_view type,
                              const std::function<bool(Behaviour&)>& configure) {
  const auto& makers = Makers();
  // Finds the first row whose name is not less than type. The comparison takes a Maker and a
  // string_view, so the search needs neither a temporary Maker nor a copy of the text.
  auto it = std::lower_bound(makers.begin(), makers.end(), type,
                             [](const Maker& m, std::string_view t) { return m.name < t; });
  // The search gives a position, not a match. It is the end when type sorts after every name, and
  // that must be tested first because the end cannot be dereferenced. Otherwise it may be a
  // neighbour: "rotat" can land on "rotate", which the comparison then rejects.
  if (it == makers.end() || it->name != type) return nullptr;
  // Only the row's function knows the concrete type; from here on the result is handled as a plain
  // Behaviour.
  return it->add(o, configure);
}

// Copies the names into a vector the caller owns, so changing the result leaves the table alone.
std::vector<std::string> BehaviourNames() {
  std::vector<std::string> names;
  // Follows the table's order, so the names come out sorted without a second sort.
  for (const Maker& m : Makers()) names.push_back(m.name);
  return names;
}

}  // namespace ws
