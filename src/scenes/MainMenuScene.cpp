#include "scenes/MainMenuScene.h"

#include <string>

#include "audio/play_fx.h"
#include "hud/show_values.h"
#include "level/LevelContent.h"
#include "localization/languageBG.h"
#include "menus/LevelStars.h"
#include "menus/LevelUnlockedHandler.h"
#include "menus/PlayerSpeedSlider.h"
#include "menus/level_selection_locking.h"
#include "menus/main_menu_1.h"
#include "menus/reward_coins.h"
#include "menus/weapon_selection.h"
#include "menus/sensitivity_value.h"
#include "platform/Binding.h"
#include "platform/animation/Animation.h"
#include "platform/animation/Animator.h"
#include "platform/localization/Localization.h"
#include "scene/CurveMoveNew.h"
#include "scene/diable_after.h"
#include "scene/fade.h"
#include "scene/popup_scaling.h"
#include "scene/sprite_switch.h"
#include "scenes/AdsObject.h"
#include "scenes/AdsPlacement.h"
#include "scenes/LoadingPanel.h"
#include "scenes/MenuShop.h"
#include "scenes/MenuStore.h"
#include "scenes/SceneAudio.h"
#include "scenes/Promotion.h"
#include "startup/loading_text.h"

namespace ws {

namespace main_menu_scene {
std::string LanguageButton(int language) { return std::string(kLanguagesPanel) + "/Language" + std::to_string(language); }
std::string LevelButton(int level) { return std::string(kLevelSelection) + "/Level" + std::to_string(level); }
std::string LockedButton(int level) { return std::string(kLevelSelection) + "/Locked" + std::to_string(level); }
}  // namespace main_menu_scene

namespace {

using namespace scene_ui;

constexpr const char* kMainFadeClip = "main_fade_in";

// Languages 1 to 5 of content/languages: each button shows its language's own name and names
// it, as the language files' "LANG" does, for the picture of the one in use.
struct LanguageChoice {
  const char* caption;
  const char* lang;
};
constexpr LanguageChoice kLanguages[] = {
    {"English", "English"}, {"Français", "French"}, {"Español", "Spanish"}, {"Deutsch", "German"}, {"العربية", "Arabic"}};
static_assert(std::size(kLanguages) == main_menu_scene::kLanguageCount);

Button& MenuButton(World& world, std::string name, GameObject& parent, std::string caption, main_menu_1& menu,
                   const char* op, Arg arg = {}) {
  Button& b = MakeButton(world, std::move(name), &parent, std::move(caption));
  b.onClick.persistent.push_back(Binding::Make(menu, op, std::move(arg)));
  return b;
}

// The stars total of the saves, beside the coins.
void Stars(World& world, GameObject& parent) {
  auto& label = ValueLabel(world, "Stars", &parent, "0");
  auto& counter = label.gameObject().AddComponent<show_values>();
  counter.type = value_type::stars;
  counter.text = label;
}

// A dialog that pops in from a smaller size each time it comes up. Its buttons work from the
// first frame: the pop-in only changes its size.
void PopIn(GameObject& dialog) {
  auto& pop = dialog.AddComponent<popup_scaling>();
  pop.curve = AnimationCurve::EaseInOut(0, 0.2f, 1, 1);
  pop.speed = 3;
  pop.initial_scale_factor = 0.6f;
  pop.final_scale_factor = 1;
}

// A panel that slides in from the left each time it is opened; its back button puts it home
// at once, so a panel left mid-slide comes back from its place next time.
void SlideIn(GameObject& panel) {
  auto& slide = panel.AddComponent<CurveMoveNew>();
  slide.curve = AnimationCurve::EaseInOut(0, 0.03f, 1, 0.5f);  // a glide the eye can follow
  if (GameObject* back = panel.FindChild("Back"))
    back->GetComponent<Button>()->onClick.persistent.push_back(Binding::Make(slide, "set_defined_pos"));
}

// A music or sound switch: pressed, it hands itself to the menu, which swaps its picture.
void Switch(World& world, const char* name, GameObject& parent, main_menu_1& menu, const char* op) {
  Button& b = MenuButton(world, name, parent, name, menu, op);
  b.onClick.persistent.back() = Binding::Make(menu, op, ObjectRef(b.gameObject()));
  auto& pictures = b.gameObject().AddComponent<sprite_switch>();
  pictures.image_1 = std::make_shared<Sprite>(Sprite{std::string(name) + "_on", nullptr});
  pictures.image_2 = std::make_shared<Sprite>(Sprite{std::string(name) + "_off", nullptr});
}

GameObject& MainPanel(World& world, GameObject& canvas, main_menu_1& menu) {
  GameObject& p = Panel(world, "MainMenu", canvas, true);
  Label(world, "Title", &p, "Wavestrike");
  CoinsLabel(world, "Coins", p);
  Stars(world, p);
  MenuButton(world, "Play", p, "Play", menu, "play_btn_presssed");
  MenuButton(world, "Settings", p, "Settings", menu, "setting_btn_pressed");
  MenuButton(world, "Language", p, "Language", menu, "language_change");
  MakeButton(world, "Shop", &p, "Weapons");  // wired once the shop is built
  MenuButton(world, "Store", p, "Store", menu, "store_open", 0);
  MenuButton(world, "GetCoins", p, "Get coins", menu, "nec_open");
  Switch(world, "Music", p, menu, "music_clicked");
  Switch(world, "Sound", p, menu, "sound_clicked");
  MenuButton(world, "MoreGames", p, "More games", menu, "more_game_pressed");
  MenuButton(world, "Rate", p, "Rate us", menu, "rate_us_btn_pressed");
  MenuButton(world, "Privacy", p, "Privacy", menu, "privacy_btn");
  MenuButton(world, "Share", p, "Share", menu, "share_game");
  MenuButton(world, "RemoveAds", p, "Remove ads", menu, "remove_ads");
  MenuButton(world, "Exit", p, "Exit", menu, "exit");
  // Coming back from another panel, the main panel fades in (fade_in is bound to the backs).
  auto& anim = p.AddComponent<Animation>();
  anim.AddClip(kMainFadeClip, 0.3f);
  anim.playAutomatically = false;
  p.AddComponent<fade>().anim_name = kMainFadeClip;
  return p;
}

GameObject& SettingsPanel(World& world, GameObject& canvas, main_menu_1& menu) {
  GameObject& p = Panel(world, "Settings", canvas, false);
  GameObject& sens = Element(world, "Sensitivity", &p);
  auto& sens_slider = sens.AddComponent<Slider>();
  auto& sensitivity = sens.AddComponent<sensitivity_value>();
  sensitivity.sen_slider = sens_slider;
  sens_slider.onValueChanged.persistent.push_back(Binding::Dynamic(sensitivity, "on_slider_change"));
  GameObject& speed = Element(world, "Speed", &p);
  auto& speed_slider = speed.AddComponent<Slider>();
  auto& walk = speed.AddComponent<PlayerSpeedSlider>();  // no player in the menu: the level's walker reads the setting
  speed_slider.onValueChanged.persistent.push_back(Binding::Dynamic(walk, "OnSliderChange"));
  scene_audio::AddVolumeSliders(world, p);
  // What each slider sets, beside it (content/layout.json places the rows).
  Label(world, "Title", &p, "Settings");
  for (const char* name : {"Sensitivity", "Speed", "Music", "Sound"}) Label(world, std::string(name) + "Label", &p, name);
  MenuButton(world, "Back", p, "Back", menu, "back_of_setting_pressed");
  SlideIn(p);
  return p;
}

GameObject& LanguagesPanel(World& world, GameObject& canvas, main_menu_1& menu) {
  GameObject& p = Panel(world, "Languages", canvas, false);
  for (int i = 1; i <= main_menu_scene::kLanguageCount; ++i) {
    const LanguageChoice& choice = kLanguages[i - 1];
    Button& b = MenuButton(world, "Language" + std::to_string(i), p, choice.caption, menu, "language_selection_panel", i);
    b.gameObject().AddComponent<LanguageSetter>().language = choice.lang;
    auto& background = b.gameObject().AddComponent<languageBG>();
    background.selected = std::make_shared<Sprite>(Sprite{"language_selected", nullptr});
    background.UnSelected = std::make_shared<Sprite>(Sprite{"language_unselected", nullptr});
  }
  MenuButton(world, "Back", p, "Back", menu, "language_has_been_changed");
  return p;
}

// One open and one locked button per level of the level table; which show is decided each
// time the panel opens.
GameObject& LevelSelection(World& world, GameObject& canvas, main_menu_1& menu, int levels) {
  GameObject& p = Panel(world, "LevelSelection", canvas, false);
  Stars(world, p);
  // "Locked" for a moment after a press on a locked level.
  GameObject& notice = Label(world, "LockedNotice", &p, "Locked").gameObject();
  notice.AddComponent<diable_after>();
  notice.SetActive(false);
  auto& locking = p.AddComponent<level_selection_locking>();
  locking.unlocked_levels.assign(1, ObjectRef{});
  locking.locked_levels.assign(1, ObjectRef{});
  for (int i = 1; i <= levels; ++i) {
    const std::string n = std::to_string(i);
    Button& open = MakeButton(world, "Level" + n, &p, n, Caption::Value);
    open.onClick.persistent.push_back(Binding::Make(menu, "LevelButtonPressed", ObjectRef(open.gameObject())));
    auto& handler = open.gameObject().AddComponent<LevelUnlockedHandler>();
    handler.MyLevel = i;
    handler.MyText = open.gameObject().FindChild("Text")->GetComponent<Text>();
    open.gameObject().AddComponent<Animator>().set_enabled(false);
    auto& stars = open.gameObject().AddComponent<LevelStars>();
    stars.MyLevel = i;
    for (int k = 1; k <= 3; ++k)
      stars.stars.push_back(Element(world, "Star" + std::to_string(k), &open.gameObject()).AddComponent<Image>());
    locking.unlocked_levels.push_back(open.gameObject());
    // A locked tile shows its level's number beside the padlock of its plate.
    Button& locked = MakeButton(world, "Locked" + n, &p, n, Caption::Value);
    locked.onClick.persistent.push_back(Binding::Make(menu, "LockButtonPressed"));
    locked.onClick.AddListener([shown = ObjectRef(notice)] {
      GameObject* o = shown.get();
      if (!o) return;
      // Each press shows it for the whole time again.
      if (auto* timer = o->GetComponent<diable_after>()) timer->CancelInvoke();
      o->SetActive(false);
      o->SetActive(true);
    });
    locking.locked_levels.push_back(locked.gameObject());
  }
  MenuButton(world, "Back", p, "Back", menu, "back_of_level_selection_pressed");
  return p;
}

// The main panel's weapons button: the shop panel in place of the main panel.
void OpenShopWith(Button& b, GameObject& main, GameObject& shop) {
  ObjectRef from = main, to = shop;
  b.onClick.AddListener([from, to] {
    GameObject* panel = to.get();
    if (!panel) return;
    if (GameObject* m = from.get()) m->SetActive(false);
    panel->SetActive(true);
    World& w = panel->world();
    w.Trace("panel_shown", {{"name", panel->name}});
    PlayClickSound(w);
  });
}

}  // namespace

void BuildMainMenuScene(World& world) {
  SceneSwitches(world);
  MainCamera(world);
  scene_audio::BuildMenuMusic(world);
  BuildAdsAndLinks(world);
  // First, so that the shop and the stores find it as they are built.
  GameObject& loading = BuildLoadingPanel(world);

  GameObject& logic = world.CreateObject(main_menu_scene::kMenu);
  main_menu_1& menu = logic.AddComponent<main_menu_1>();

  GameObject& canvas = Element(world, "Canvas", nullptr);
  canvas.AddComponent<Canvas>();
  menu.main_menu_panel = MainPanel(world, canvas, menu);
  menu.setting_menu_panel = SettingsPanel(world, canvas, menu);
  menu.languages_panel = LanguagesPanel(world, canvas, menu);
  const int levels = world.service<LevelContentSource>().Get(world.log()).level_count;
  menu.level_selection_panel = LevelSelection(world, canvas, menu, levels);

  GameObject& reward = Panel(world, "Reward", canvas, false);
  Label(world, "Message", &reward, "Coins added");
  MenuButton(world, "Close", reward, "OK", menu, "close_reward_panel");
  PopIn(reward);
  menu.reward_panel = reward;

  GameObject& question = Panel(world, "WantToRate", canvas, false);
  Label(world, "Question", &question, "Do you like the game?");
  MenuButton(world, "Yes", question, "Yes", menu, "yes_or_no", 1);
  MenuButton(world, "No", question, "No", menu, "yes_or_no", 0);
  menu.want_to_rate = question;

  // The prompt on the way out: rate the game, back to the menu, or leave. Its buttons are
  // the rate-us panel's own (BuildMenuPromotion).
  GameObject& rate = Panel(world, "RateUs", canvas, false);
  Label(world, "Question", &rate, "Rate us before you go?");
  menu.rate_us_panel = rate;

  GameObject& shop = BuildWeaponShop(world, canvas);
  GameObject& upgrade = *canvas.FindChild(kWeaponUpgradePanel);
  GameObject& items = BuildItemStore(world, canvas);
  GameObject& coins = BuildCoinStore(world, canvas);
  menu.Weapon_Selection = shop;
  menu.Weapon_Upgrade_panel = upgrade;
  items.set_tag("store");  // the menu tells the stores where to return by these tags
  coins.set_tag("nec");
  menu.store_panel = items;
  menu.nec_panel = coins;
  if (auto* selection = shop.GetComponent<weapon_selection>()) {
    selection->back_panel = menu.main_menu_panel;
    selection->loading_panel = loading;
  }
  SetShopShortOfCoinsPanel(shop, upgrade, coins);
  GameObject& main = *menu.main_menu_panel.get();
  OpenShopWith(*main.FindChild("Shop")->GetComponent<Button>(), main, shop);

  auto& returns = reward.AddComponent<reward_coins>();
  returns.main_menu_panel = menu.main_menu_panel;
  returns.setting_menu_panel = menu.setting_menu_panel;
  returns.level_selection_panel = menu.level_selection_panel;
  returns.character_Selection = shop;
  returns.nec_panel = coins;

  if (auto* fader = main.GetComponent<fade>())
    for (GameObject* from : {menu.setting_menu_panel.get(), menu.level_selection_panel.get()})
      if (GameObject* back = from ? from->FindChild("Back") : nullptr)
        back->GetComponent<Button>()->onClick.persistent.push_back(Binding::Make(*fader, "fade_in"));

  loading.GetComponent<loading_text>()->objs.push_back(canvas);
  menu.loading_panel = loading;
  scene_audio::AddButtonSoundCues(world, canvas);
  PlaceMenuAds(world);
  BuildMenuPromotion(world, canvas, main, rate, &upgrade);
}

bool StartLevelFromMenu(World& world, int level) {
  GameObject* logic = world.Find(main_menu_scene::kMenu);
  auto* menu = logic ? logic->GetComponent<main_menu_1>() : nullptr;
  if (!menu) return false;
  menu->level_btn_pressed(level);
  return true;
}

}  // namespace ws
