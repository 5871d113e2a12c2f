/*
 * Builds the fighting side of the level's interface and ties it to the player, the guns and the
 * wave system. It works on a scene that is already partly built: it finds the control canvas, the
 * guns and the loading panel by their paths, adds its own widgets, and stores references to them
 * in the interface object, whose named operations the buttons call. What is not found is skipped
 * without a message, so the names used by the level scene and the paths in level_hud have to
 * agree. The jet and the falling bullets are handed over as templates, to be made later.
 */
#include "scenes/LevelHud.h"

#include <fmt/format.h>

#include "hud/HudContent.h"
#include "hud/HurtFlash.h"
#include "hud/InGameGUI.h"
#include "hud/MakeCrossHairRed.h"
#include "hud/RadarHandler.h"
#include "hud/bulletImage.h"
#include "hud/clip_size_manager.h"
#include "hud/bulletspawn.h"
#include "hud/health_bar_controller.h"
#include "hud/radial_slider_zoom.h"
#include "level/AirStrikeJet.h"
#include "level/EnemyWaveSystem.h"
#include "level/store_item_controller.h"
#include "platform/Binding.h"
#include "platform/kit/FPSPlayer.h"
#include "platform/kit/WeaponZoom.h"
#include "platform/physics/Rigidbody.h"
#include "scenes/LoadingPanel.h"
#include "scenes/SceneLooks.h"
#include "scenes/MenuStore.h"

namespace ws {

namespace {

using namespace scene_ui;

// The data and the distance are captured by value, because the template runs after this function
// has returned.
Template JetTemplate(const JetData& data) {
  // The strike distance is the length of the offset held by the item controller, so moving that
  // offset changes both together. An offset of (0, 3, 4) would give 5.
  const float distance = store_item_controller::kJetOffset.magnitude();
  return Template{"Jet", [data, distance](GameObject& root) {
                    auto& jet = root.AddComponent<AirStrikeJet>();
                    jet.speed = data.speed;
                    jet.strikeDistance = distance;
                    jet.strikeRadius = data.strike_radius;
                    jet.strikeDamage = data.strike_damage;
                    jet.lifeSeconds = data.seconds;
                    scene_looks::DressJet(root);
                  }};
}

// The falling bullets of the decoration: pictures that drop under gravity and start over.
Template FallingBullet() {
  return Template{"FallingBullet", [](GameObject& root) {
                    root.AddComponent<RectTransform>();
                    root.AddComponent<Image>();
                    root.AddComponent<bulletImage>();
                    root.AddComponent<Rigidbody>();
                  }};
}

// The widget names here are the last parts of the level_hud paths, so a renamed widget needs its
// constant changed too. The texts are starting values.
void BuildReadOuts(World& world, GameObject& ui, InGameGUI& gui) {
  Image& bar = Picture(world, "HealthBar", &ui);
  gui.health_image = bar;
  auto& shrink = bar.gameObject().AddComponent<health_bar_controller>();
  shrink.fg_object = Picture(world, "Foreground", &bar.gameObject()).gameObject();
  gui.health_value_count = ValueLabel(world, "HealthValue", &ui, "100");
  gui.enemies_killed_count = ValueLabel(world, "KillCount", &ui, "0");
  gui.head_shot_count_text = ValueLabel(world, "HeadShotCount", &ui, "0");
  gui.time_remain_text = ValueLabel(world, "TimeRemain", &ui, "00:00");

  GameObject& clip = Element(world, "ClipIcons", &ui);
  auto& icons = clip.AddComponent<clip_size_manager>();
  // Bullet0 to Bullet5 are added in order, so a place in the list matches the number in the name.
  for (int i = 0; i < level_hud::kClipIconCount; ++i)
    icons.bullets.push_back(Picture(world, fmt::format("Bullet{}", i), &clip).gameObject());
  // Shares the clip's parent but stays out of the `bullets` list, so it does not count as one of
  // the six icons. It starts hidden.
  GameObject& fired = Picture(world, "FiredBullet", &clip).gameObject();
  fired.SetActive(false);
  icons.fired_bullet_anim = fired;
}

void BuildItemPanel(World& world, GameObject& gui_obj, InGameGUI& gui) {
  GameObject& panel = Element(world, "InGamePanel", &gui_obj);
  gui.ingame_penel = panel;
  Button& air = BoundButton(world, "AirStrikeButton", &panel, "Air strike", gui, "air_strike_pressed");
  gui.air_strike_count = ValueLabel(world, "Count", &air.gameObject(), "0");
  Button& medic = BoundButton(world, "MedicKitButton", &panel, "Medic kit", gui, "medi_kit_pressed");
  gui.medi_kit_count = ValueLabel(world, "Count", &medic.gameObject(), "0");
}

// The panel hangs from the interface object itself, outside both combat canvases, so hiding those
// does not hide it.
void BuildPausePanel(World& world, GameObject& gui_obj, InGameGUI& gui) {
  GameObject& panel = Element(world, "PausePanel", &gui_obj);
  gui.pause_panel = panel;
  Picture(world, "Background", &panel);  // the panel's sheet dims the stopped game behind it
  Label(world, "Title", &panel, "Paused");
  BoundButton(world, "ResumeButton", &panel, "Resume", gui, "resume_pressed");
  BoundButton(world, "RestartButton", &panel, "Restart", gui, "restart_btn_pressed");
  BoundButton(world, "HomeButton", &panel, "Home", gui, "home_btn_pressed");
  panel.SetActive(false);
}

}  // namespace

// Expects the player, its camera and the guns to be in place, and the interface object to be named
// "InGameGUI", since the lookups below start from that name.
void BuildLevelHud(World& world, GameObject& gui_obj, InGameGUI& gui, EnemyWaveSystem& waves, GameObject& player,
                   int level) {
  const HudContent& content = world.service<HudContentSource>().Get(world.log());
  gui.WaveSystem = waves;
  // The time limit depends on the level, so the level number has to be settled before the HUD is
  // built.
  gui.time_remain = content.Countdown(level);
  // Found by name, so the loading panel has to be built before this call; otherwise the reference
  // stays as it was.
  if (GameObject* loading = world.Find("LoadingPanel")) gui.loading_obj = *loading;

  // ---- the controls' canvas, built by the level scene: pause, auto-shoot, zoom
  if (GameObject* controls = world.Find("InGameGUI/GamePlayCanvas")) {
    gui.GamePlayCanvas = *controls;
    // The level scene makes this button without an action; its click is bound here.
    if (GameObject* pause = world.Find(level_hud::kPauseButton))
      if (auto* b = pause->GetComponent<Button>()) b->onClick.persistent.push_back(Binding::Make(gui, "paused_btn_pressed"));
    Button& auto_shoot = BoundButton(world, "AutoShootButton", controls, "Auto", gui, "AutoShootButtonPressed");
    gui.AutoShootImage = auto_shoot.GetComponent<Image>();
    gui.OnAutoShootSprite = NamedSprite("auto_shoot_on");
    gui.OffAutoShootSprite = NamedSprite("auto_shoot_off");

    // The slider sits on the zoom control, so the tutorials hide both together.
    GameObject* zoom = world.Find("InGameGUI/GamePlayCanvas/ZoomButton");
    // Without a zoom button the slider goes straight onto the control canvas, and then the
    // kZoomSlider path no longer leads to it.
    Image& arc = Picture(world, "ZoomSlider", zoom ? zoom : controls, 0.0f);
    arc.fillMethod = FillMethod::Radial360;
    auto& slider = arc.gameObject().AddComponent<radial_slider_zoom>();
    slider._bar = arc;
    // The knob only shows the value: a press on it is the arc's, which starts the drag.
    Image& knob = Picture(world, "Knob", &arc.gameObject());
    knob.raycastTarget = false;
    slider.button = knob.gameObject();
  }

  // ---- the read-outs' canvas
  GameObject& ui = Element(world, "GamePLayUiCanvas", &gui_obj);
  ui.AddComponent<Canvas>();
  gui.GamePLayUiCanvas = ui;
  // First on its canvas: over the game, under the read-outs drawn after it.
  Image& hurt = Picture(world, "HurtFlash", &ui);
  // White with zero alpha: the picture is there from the start but cannot be seen until its colour
  // changes.
  hurt.color = {1, 1, 1, 0};
  hurt.raycastTarget = false;  // the stick and the buttons under it keep working through a blow
  // The component sits on the player and reaches the picture through `edges`.
  auto& hurt_flash = player.AddComponent<HurtFlash>();
  hurt_flash.player = player.GetComponent<FPSPlayer>();
  hurt_flash.edges = hurt.gameObject();
  BuildReadOuts(world, ui, gui);
  Image& cross = Picture(world, "CrossHair", &ui);
  Image& marker = Picture(world, "HitMarker", &cross.gameObject());
  Place(marker.gameObject(), {0.5f, 0.5f}, {0, 0}, {60, 60});
  // Presses pass through the marker, as it lies over the middle of the screen for show.
  marker.raycastTarget = false;
  // The marker has to exist by now because the shot effects take it. The guns' parent, the main
  // camera in this path, is dressed along with them.
  if (GameObject* guns = world.Find(level_hud::kGuns); guns && guns->parent())
    scene_looks::DressShotEffects(*guns->parent(), *guns, &marker);

  BuildItemPanel(world, gui_obj, gui);
  BuildPausePanel(world, gui_obj, gui);
  gui.store_panel = BuildLevelItemStore(world, gui_obj);

  // ---- the player's side: aim check, zoom receiver, health read-out, medic kit
  auto& aim = player.AddComponent<MakeCrossHairRed>();
  // The crosshair goes to the aim check, and the aim check in turn goes to the interface for
  // auto-shoot.
  aim._CrossHairImage = cross;
  gui.AutoSHootScript = aim;
  if (auto* body = player.GetComponent<FPSPlayer>()) {
    body->healthDisplay = gui_obj;
    // The content holds a percentage and the player a fraction of one: 50 becomes 0.5.
    body->medicKitShare = content.medic_kit_heal / 100;
  }
  if (GameObject* guns = world.Find(level_hud::kGuns)) {
    // Tag and zoom receiver go on the object that holds the guns, so they do not depend on which
    // gun is in hand.
    guns->set_tag("gun");
    guns->AddComponent<WeaponZoom>();
  }

  // ---- the items and the radar
  GameObject& items = world.CreateObject(level_hud::kItemController);
  items.set_tag("store_item_controller");
  // Just the recipe for the jet is stored; no jet is in the scene yet.
  items.AddComponent<store_item_controller>().jet = JetTemplate(content.jet);

  // A canvas of its own at the root of the scene, so it does not follow the interface object when
  // that is switched off.
  GameObject& hud_canvas = Element(world, "HudCanvas", nullptr);
  hud_canvas.set_tag("HudCanvas");
  hud_canvas.AddComponent<Canvas>();
  GameObject& radar = Element(world, "Radar", &hud_canvas);
  radar.SetActive(false);  // the interface shows it as it wakes
  // The handler sits on the canvas, which is left active, because the radar itself starts switched
  // off.
  hud_canvas.AddComponent<RadarHandler>().Radar = radar;

  GameObject& rain = world.CreateObject("BulletRain");
  // Set 1000 units up, far away from the playing field.
  rain.transform().set_position({0, 1000, 0});
  rain.AddComponent<bulletspawn>().bullets.push_back(FallingBullet());
}

}  // namespace ws
