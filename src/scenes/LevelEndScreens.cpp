#include "scenes/LevelEndScreens.h"

#include <fmt/format.h>

#include "hud/GiftPanelController.h"
#include "hud/InGameGUI.h"
#include "hud/RewardContent.h"
#include "hud/ScifiCrate.h"
#include "hud/show_values.h"
#include "level/LevelContent.h"
#include "level/game_starter.h"
#include "scene/curveMove.h"
#include "platform/Binding.h"
#include "platform/animation/Animator.h"
#include "scenes/LoadingPanel.h"
#include "scenes/SceneAudio.h"

namespace ws {

namespace {

using namespace scene_ui;

Button& GuiButton(World& world, const char* name, GameObject& parent, const char* caption, InGameGUI& gui,
                  const char* op, Arg arg = {}) {
  Button& b = MakeButton(world, name, &parent, caption);
  b.onClick.persistent.push_back(Binding::Make(gui, op, std::move(arg)));
  return b;
}

// A button that only closes the panel it sits on.
void CloseButton(World& world, GameObject& panel) {
  Button& b = MakeButton(world, "Close", &panel, "Close");
  ObjectRef p = panel;
  b.onClick.AddListener([p] {
    if (GameObject* o = p.get()) o->SetActive(false);
  });
}

// The gift panel of one level: the closed crate shows first, opens after the content's
// seconds, and a tap on it reveals the weapon.
GameObject& GiftPanel(World& world, GameObject& parent, InGameGUI& gui, const GiftData& gift,
                      const std::string& weapon_name) {
  GameObject& panel = Element(world, fmt::format("GiftPanel{}", gift.level), &parent);
  Picture(world, "Background", &panel);
  panel.AddComponent<Animator>();  // the panel's own entrance
  Label(world, "Title", &panel, "New weapon");
  ValueLabel(world, "TitleName", &panel, weapon_name);

  GameObject& crate = Element(world, "Crate", &panel);
  Picture(world, "Box", &crate);
  crate.AddComponent<Animator>().set_enabled(false);  // the opening, switched on by the panel
  GameObject& inside = Element(world, "Weapon", &crate);
  ValueLabel(world, "Name", &inside, weapon_name);
  inside.SetActive(false);
  auto& box = crate.AddComponent<ScifiCrate>();
  box.objs.push_back(inside);
  auto& open = crate.AddComponent<Button>();
  open.onClick.persistent.push_back(Binding::Make(box, "OnThem"));
  crate.SetActive(false);

  auto& controller = panel.AddComponent<GiftPanelController>();
  controller.Crate = crate;
  controller.time = gift.crate_seconds;
  GuiButton(world, level_end::kOkButton, panel, "OK", gui, "GiftOkPressed", ObjectRef(panel));
  panel.SetActive(false);
  return panel;
}

void SuccessScreen(World& world, GameObject& root, InGameGUI& gui) {
  GameObject& screen = Panel(world, "LevelSuccessPanel", root, false);
  Label(world, "Title", &screen, "Mission complete");
  // The two figures of the level, each after what it counts (content/layout.json places the rows).
  Label(world, "KillsLabel", &screen, "Enemies killed");
  gui.game_end_enimies_killed_count = ValueLabel(world, "Kills", &screen, "0");
  Label(world, "CoinsLabel", &screen, "Coins earned");
  gui.game_end_total_coins = ValueLabel(world, "Coins", &screen, "0");
  CoinsLabel(world, "Balance", screen);
  Button& next = GuiButton(world, "Next", screen, "Next", gui, "next_button_pressed");
  GuiButton(world, "RemoveAds", screen, "Remove ads", gui, "remove_ads");
  GuiButton(world, "MoreGames", screen, "More games", gui, "open_more_games");

  GameObject& share = Panel(world, "SharePanel", screen, true);
  Label(world, "Text", &share, "Share the game with your friends and get 100 coins");
  GuiButton(world, "ShareForCoins", share, "Share +100", gui, "share_game");
  GuiButton(world, "Share", share, "Share", gui, "simple_share");
  GuiButton(world, "Close", share, "Close", gui, "share_close_btn");
  gui.share_us_panel = share;

  GameObject& shared = Panel(world, "ShareAddedCoins", screen, false);
  Label(world, "Text", &shared, "+100 coins");
  GuiButton(world, "Ok", shared, "OK", gui, "ok_pressed_share_added_coins");
  gui.share_added_coins = shared;

  GameObject& doubled = Panel(world, "DoubledPanel", screen, false);
  Label(world, "Text", &doubled, "Coins doubled");
  gui.double_coins_text = ValueLabel(world, "Coins", &doubled, "0");
  GuiButton(world, "Ok", doubled, "OK", gui, "ok_pressed_doubled");
  gui.doubled_panel = doubled;

  GameObject& ask = Panel(world, "WantToRate", screen, false);
  Label(world, "Text", &ask, "Do you enjoy the game?");
  GuiButton(world, "Yes", ask, "Yes", gui, "yes_or_no", 1);
  GuiButton(world, "No", ask, "No", gui, "yes_or_no", 0);
  gui.want_to_rate = ask;

  // Its Rate and Close buttons are the rate-us panel's own (BuildLevelPromotion).
  GameObject& rate = Panel(world, "RateUsPanel", screen, false);
  Label(world, "Text", &rate, "Rate us five stars");
  gui.rate_us_panel = rate;

  // The screen slides in from the left; "Next" comes on part-way, once no gift, armour or
  // rate panel is in front of it, and the rate question may follow from there.
  auto& slide = screen.AddComponent<curveMove>();
  slide.curve = AnimationCurve::Linear(0, 0.15f, 1, 1);
  slide.rateUs = rate;
  slide.next_obj.push_back(next.gameObject());
  slide.effect_completed_msg = true;
  gui.level_success_panel = screen;
}

void FailScreen(World& world, GameObject& root, InGameGUI& gui) {
  GameObject& screen = Panel(world, "LevelFailPanel", root, false);
  Label(world, "Title", &screen, "Mission failed");
  CoinsLabel(world, "Balance", screen);
  GuiButton(world, "Home", screen, "Home", gui, "home_btn_pressed");
  GuiButton(world, "Restart", screen, "Restart", gui, "restart_btn_pressed");
  GuiButton(world, "Buy", screen, "Buy items", gui, "buy_button_pressed");
  GuiButton(world, "AddCoins", screen, "Get coins", gui, "coins_add_pressed");
  GuiButton(world, "RemoveAds", screen, "Remove ads", gui, "remove_ads");
  GuiButton(world, "MoreGames", screen, "More games", gui, "open_more_games");
  gui.level_fail_panel = screen;
}

}  // namespace

void BuildLevelEndScreens(World& world, GameObject& gui_obj, InGameGUI& gui, game_starter& starter,
                          GameObject& weapons) {
  gui.Weapons = weapons;
  gui.StarterScript = starter;
  gui.InGameCanvas = gui_obj;
  if (!gui.loading_obj)
    if (GameObject* loading = world.Find("LoadingPanel")) gui.loading_obj = *loading;

  // The level end puts the first-person rig away, and the main camera with it. The result
  // screens' sounds go to this second effects player, tagged like the camera so that every
  // "Click" finds it once the rig is gone (while the rig is out, its camera comes first). It
  // carries no camera: nothing is drawn from here.
  GameObject& sounds = world.CreateObject(level_end::kInterfaceSounds);
  sounds.set_tag("MainCamera");
  scene_audio::AddEffectsPlayer(sounds);

  SuccessScreen(world, gui_obj, gui);
  FailScreen(world, gui_obj, gui);

  GameObject& not_enough = Panel(world, "NotEnoughPanel", gui_obj, false);
  Label(world, "Text", &not_enough, "Not enough coins");
  CloseButton(world, not_enough);
  gui.not_enough_panel = not_enough;

  GameObject& reward = Panel(world, "RewardPanel", gui_obj, false);
  Label(world, "Text", &reward, "Coins added");
  CoinsLabel(world, "Balance", reward);
  GuiButton(world, "Close", reward, "Close", gui, "close_reward_panel");
  gui.reward_panel = reward;

  // The gift of level n is weapon n: a gift for a weapon the level cannot hand over is a
  // content error, reported, and that level simply gives nothing.
  curveMove& slide = *gui.level_success_panel->GetComponent<curveMove>();
  const RewardContent& rewards = world.service<RewardContentSource>().Get(world.log());
  const LevelContent& levels = world.service<LevelContentSource>().Get(world.log());
  gui.GiftWeaponPanel.assign(static_cast<size_t>(rewards.HighestGiftLevel()) + 1, ObjectRef{});
  for (const GiftData& gift : rewards.gifts) {
    if (static_cast<size_t>(gift.level) >= levels.weapons.size()) {
      world.log().Error(fmt::format("{}: gifts[{}].level: level {} would give weapon {}; {} has {} guns (0 to n-1)",
                                    rewards.file, gift.entry, gift.level, gift.level, levels.file,
                                    levels.weapons.size()));
      continue;
    }
    GameObject& panel = GiftPanel(world, gui_obj, gui, gift, levels.weapons[gift.level].name);
    gui.GiftWeaponPanel[gift.level] = panel;
    slide.gifts.push_back(panel);
  }

  GameObject& armour = Panel(world, "ArmourUpgradedPanel", gui_obj, false);
  Label(world, "Text", &armour, "Armour upgraded: +10%");
  GuiButton(world, level_end::kOkButton, armour, "OK", gui, "GiftOkPressed", ObjectRef(armour));
  gui.ArmourUpgradedPanel = armour;
  slide.gifts.push_back(armour);
}

}  // namespace ws
