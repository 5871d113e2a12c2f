/*
 * Builds the playable level from the level content: the player with rig, camera and guns, the
 * spawn points, the wave spawner, the interface, and the object that starts the game. It first
 * asks the content for the chosen level and, if there is none, builds a bare scene with a camera
 * and a loading panel instead. Objects are created before the things that refer to them, and the
 * later builders find some of them by path or tag, so both the names and the order of the calls
 * matter. The parts then work through the references and button bindings set here.
 */
#include "scenes/LevelScene.h"

#include <fmt/format.h>

#include "hud/InGameGUI.h"
#include "level/EnemyDeathSystem.h"
#include "level/EnemyGizmo.h"
#include "level/EnemyWaveSystem.h"
#include "level/GameManager.h"
#include "level/LevelContent.h"
#include "level/game_starter.h"
#include "localization/Fix3dTextCS.h"
#include "localization/Language_Changer_Manager.h"
#include "platform/Binding.h"
#include "platform/audio/AudioSource.h"
#include "platform/kit/EnemyController.h"
#include "platform/kit/EnemyDamage.h"
#include "platform/kit/FPSPlayer.h"
#include "platform/kit/FPSWalker.h"
#include "platform/kit/Weapon.h"
#include "platform/kit/WeaponSwitcher.h"
#include "platform/physics/Collider.h"
#include "platform/ui/TextMesh.h"
#include "platform/ui/Widgets.h"
#include "scene/class_of_trans.h"
#include "scene/draw_gizmos.h"
#include "scene/remove_parent.h"
#include "scenes/AdsObject.h"
#include "scenes/AdsPlacement.h"
#include "scenes/LevelEndScreens.h"
#include "scenes/LevelHud.h"
#include "scenes/LoadingPanel.h"
#include "scenes/MenuShop.h"
#include "scenes/SceneAudio.h"
#include "audio/Clips.h"
#include "audio/interactive_sound_player.h"
#include "scenes/SceneLooks.h"
#include "scenes/Promotion.h"
#include "startup/SavedKeys.h"

namespace ws {

namespace {

// Height of the camera above the player's feet, in world units.
constexpr float kEyeHeight = 1.6f;
constexpr int kPlayerLayer = 8;  // the crosshair's ray and the guns look past the player
// Set on the soldier's root and on its hit box alike. It differs from the player's layer, so the
// guns' mask still lets shots reach soldiers.
constexpr int kEnemyLayer = 9;

// Points carry a turn about the vertical axis only, so whatever is placed here stands upright.
void Place(GameObject& o, const PointData& p) {
  o.transform().set_position(p.position);
  o.transform().set_eulerAngles({0, p.yaw, 0});
}

// The soldier every wave is made of: the kit's mind and body with this level's values, a hit
// box, a spine for the death effect, and its own voice.
Template EnemyTemplate(const EnemyData& e) {
  // The soldier's values are captured by value, since the wave spawner runs this recipe long after
  // the scene is built.
  return Template{"Enemy", [e](GameObject& root) {
                    World& w = root.world();
                    root.set_tag("Flesh");
                    root.layer = kEnemyLayer;
                    auto& mind = root.AddComponent<EnemyController>();
                    mind.hearingRange = e.hearing_range;
                    mind.shootingRange = e.shooting_range;
                    mind.attackRange = e.attack_range;
                    mind.walkSpeed = e.walk_speed;
                    mind.damage = e.damage;
                    mind.fireInterval = e.fire_interval;
                    mind.accuracy = e.accuracy;
                    auto& body = root.AddComponent<EnemyDamage>();
                    body.hitPoints = e.health;
                    body.deathSeconds = e.death_seconds;
                    body.corpseSeconds = e.corpse_seconds;
                    scene_audio::FollowSettings(root, false);  // the death cry is a sound
                    // Without this the source would play as soon as the soldier appears.
                    root.AddComponent<AudioSource>().playOnAwake = false;
                    GameObject& box = w.CreateObject("HitBox", &root);
                    box.layer = kEnemyLayer;
                    auto& capsule = box.AddComponent<Collider>(ColliderShape::Capsule);
                    // Half of the height above the root, so the capsule reaches from the feet at 0
                    // to 1.8, with 0.9 on either side of the centre.
                    capsule.center = {0, 0.9f, 0};
                    capsule.radius = 0.4f;
                    capsule.height = 1.8f;
                    GameObject& spine = w.CreateObject("Spine", &root);
                    // Inside the hit box at about chest height; the death effect uses it as its
                    // reference point.
                    spine.transform().set_localPosition({0, 1.2f, 0});
                    auto& death = root.AddComponent<EnemyDeathSystem>();
                    death.spineBone = spine;
                    death.DieClips = GameClips(w, {"enemy_death_1", "enemy_death_2"});
                    // A template within a template: the mark is made when the effect is needed,
                    // separately from the soldier.
                    death.ps = Template{"DeathEffect", [](GameObject& mark) { scene_looks::DressDeathEffect(mark); }};
                    scene_looks::DressSoldier(root);
                  }};
}

// A board over the field in front of the player's start with the level's name, in the
// player's language (shaped when it is Arabic). It is built on the player's rig, so it faces
// the way the player starts, and is left standing there when the level starts.
void StartSign(World& world, GameObject& rig, int level) {
  // A child of the rig, so these are the player's own directions: 2.6 up and 9 ahead, wherever the
  // player is put before the start.
  GameObject& sign = world.CreateObject("StartSign", &rig);
  sign.transform().set_localPosition({0, 2.6f, 9});
  auto& board = sign.AddComponent<TextMesh>();
  board.color = {0.95f, 0.92f, 0.8f, 1};
  board.characterSize = 0.25f;
  // The words as written (Fix3dTextCS shapes them), from the language the menu loaded.
  std::string word = "Level";
  // The English word is also the key. With no language manager, or no entry for the key, the word
  // stays as it is, and level 3 reads "Level 3".
  if (Language_Changer_Manager* words = Language_Changer_Manager::Instance())
    if (auto it = words->key_text_dictionary.find(word); it != words->key_text_dictionary.end()) word = it->second;
  auto& shaped = sign.AddComponent<Fix3dTextCS>();
  shaped.text = fmt::format("{} {}", word, level);
  // Eastern Arabic digits only for Arabic, as the interface's labels have them.
  shaped.hinduNumbers = world.prefs().GetInt(keys::kLanguageSelected, keys::defaults::kLanguageSelected) ==
                        Language_Changer_Manager::kArabic;
  sign.AddComponent<remove_parent>();
}

// Needs at least one reason, because the first goes into the log line; the trace carries the whole
// list. The camera and the loading panel still give the refused level something to show.
void BuildRefusedLevel(World& world, int level, const std::vector<std::string>& reasons) {
  world.log().Error(fmt::format("Level {} cannot start: {}", level, reasons.front()));
  world.Trace("level_refused", {{"level", level}, {"errors", reasons}});
  scene_ui::MainCamera(world);
  BuildLoadingPanel(world);
}

}  // namespace

// The order below is part of the design: player and guns, then points and waves, then the
// interface, then the starter that refers to them, and last the builders that look up what is
// already there.
void BuildLevelScene(World& world) {
  using namespace scene_ui;
  // These two come before the level is checked, so a refused level has them as well.
  SceneSwitches(world);
  BuildAdsAndLinks(world);

  // A static value, so it carries over from the scene that chose the level and has to be set
  // before this one is built.
  const int level = GameManager::level_no;
  const LevelContent& content = world.service<LevelContentSource>().Get(world.log());
  const LevelData* entry = content.Level(level);
  // From here on `entry` is not null, and the code below uses it without checking again.
  if (!entry) {
    BuildRefusedLevel(world, level, content.ErrorsFor(level));
    return;
  }

  // ---- the player: body, first-person rig with the camera and the guns
  GameObject& player = world.CreateObject("Player");
  player.set_tag("Player");
  player.layer = kPlayerLayer;
  auto& health = player.AddComponent<FPSPlayer>();
  // The component gets the key and the default rather than a value, so the saved armour is looked
  // up by the player itself.
  health.armourKey = keys::kPlayerArmour;
  health.defaultArmour = keys::defaults::kPlayerArmour;
  scene_audio::AddFootsteps(player);
  auto& walker = player.AddComponent<FPSWalker>();
  walker.speedKey = keys::kPlayerSen;
  walker.defaultSetting = keys::defaults::kPlayerSen;
  // A body soldiers bump into; the player's own shots and crosshair look past its layer.
  auto& bulk = player.AddComponent<Collider>(ColliderShape::Capsule);
  // Size and centre come from the walker, so the body that soldiers bump into matches the one that
  // moves. With a height of 1.8 the centre is at 0.9 and the bottom at the feet.
  bulk.radius = walker.radius;
  bulk.height = walker.height;
  bulk.center = {0, walker.height / 2, 0};
  // The names "Player", "FirstPersonRig" and "Weapons", with the camera's "Main Camera" between
  // the last two, spell the path level_hud::kGuns. Renaming one of them breaks that lookup.
  GameObject& rig = world.CreateObject("FirstPersonRig", &player);
  GameObject& camera = MainCamera(world, &rig);
  camera.transform().set_localPosition({0, kEyeHeight, 0});
  auto& switcher = camera.AddComponent<WeaponSwitcher>();
  switcher.weaponKey = keys::kMyWeapon;
  switcher.defaultWeapon = keys::defaults::kMyWeapon;
  GameObject& guns = world.CreateObject("Weapons", &camera);
  std::vector<Ref<Weapon>> weapons;
  // Guns that are not owned are added as well, so that a gun's place in the list stays equal to
  // its number in the content. The gift panels count on the same numbering: the gift of level n is
  // weapon n.
  for (const WeaponData& s : content.weapons) {
    auto& gun = world.CreateObject(s.name, &guns).AddComponent<Weapon>();
    gun.owned = s.owned;
    gun.damage = s.damage;
    gun.fireRate = s.fire_rate;
    gun.range = s.range;
    // Every layer except the player's: bit 8 is cleared and the others stay set, so a shot leaves
    // the shooter's own body alone and still meets soldiers on layer 9.
    gun.layerMask = ~LayerBit(kPlayerLayer);
    scene_looks::DressGun(gun.gameObject(), s.name);
    weapons.push_back(gun);
  }
  switcher.weapons = weapons;

  // ---- start, spawn and tutorial positions
  GameObject& points = world.CreateObject("StartPoints");
  // Filled in the order of the level's points, then given both to the holder object below and to
  // the starter.
  std::vector<ObjectRef> spawning;
  for (size_t i = 0; i < entry->points.size(); ++i) {
    GameObject& p = world.CreateObject(fmt::format("StartPoint{}", i), &points);
    Place(p, entry->points[i]);
    p.AddComponent<EnemyGizmo>();
    spawning.push_back(p);
  }
  auto& places = points.AddComponent<class_of_trans>();
  places.trasn = spawning;
  // The two tutorial places come from the content as a whole, not from this level's entry, and are
  // made whichever level is played.
  GameObject& first_pos = world.CreateObject("FirstLevelPos");
  Place(first_pos, content.tutorial_player);
  first_pos.AddComponent<draw_gizmos>();
  GameObject& enemy_first_pos = world.CreateObject("EnemyFirstLevelPos");
  Place(enemy_first_pos, content.tutorial_enemy);
  enemy_first_pos.AddComponent<EnemyGizmo>();

  // ---- the wave spawner, with every level's tables as the editor would hold them
  GameObject& wave_obj = world.CreateObject("WaveSystem");
  wave_obj.set_tag("wavesystem");
  auto& waves = wave_obj.AddComponent<EnemyWaveSystem>();
  // The tables are indexed by level number, so slot 0 is a filler. Eleven slots, for example, mean
  // levels 1 to 10.
  const size_t tables = content.levels.size();
  waves.MyLevels.resize(tables);
  waves.EnemiesInThisLevel.assign(tables, 0);
  waves.MinDistEnemiesFromPlayer.assign(tables, 0);
  waves.MaxDistEnemiesFromPlayer.assign(tables, 0);
  // Starts at 1 and leaves slot 0 with no waves and zero counts.
  for (size_t n = 1; n < tables; ++n) {
    const LevelData& L = content.levels[n];
    // One entry for each number in the content: {3, 5} gives two waves, holding 3 and 5.
    for (int k : L.waves) waves.MyLevels[n].NumOfWaves.push_back(Waves{k});
    waves.EnemiesInThisLevel[n] = L.enemies_in_level;
    waves.MinDistEnemiesFromPlayer[n] = L.min_dist;
    waves.MaxDistEnemiesFromPlayer[n] = L.max_dist;
  }
  // The tables cover all levels, but the soldier is that of the level being played.
  waves.EnemyToSpawn = EnemyTemplate(entry->enemy);
  // The soldier's tutorial place. The starter has a field of the same name that takes the player's
  // place, so the two must not be swapped.
  waves.FirstLevelPos = enemy_first_pos;
  waves.Player = player;

  // ---- the level interface object: interface, outcome, controls, start panel, tutorials
  GameObject& gui_obj = Element(world, "InGameGUI", nullptr);
  gui_obj.set_tag("ingamegui");
  gui_obj.AddComponent<Canvas>();
  auto& gui = gui_obj.AddComponent<InGameGUI>();
  auto& outcome = gui_obj.AddComponent<GameManager>();
  // Spawner and outcome need each other, so the references are set in both directions once the two
  // exist.
  outcome.WaveSystem = waves;
  waves.GameManagerScript = outcome;
  // The player gets the whole interface object, which carries both the interface and the outcome
  // components.
  health.gameManager = gui_obj;

  // BuildLevelHud finds this canvas, its pause button and its zoom button by path, and adds their
  // actions, the slider and the auto-shoot button.
  GameObject& canvas = Element(world, "GamePlayCanvas", &gui_obj);
  gui.GamePlayCanvas = canvas;
  Button& fire = MakeButton(world, "FireButton", &canvas, "Fire");
  GameObject& stick = Element(world, "JoyStick", &canvas);
  Picture(world, "Knob", &stick);
  Button& weapon_switch = MakeButton(world, "WeaponSwitchButton", &canvas, "Switch");
  Button& pause = MakeButton(world, "PauseButton", &canvas, "Pause");
  Button& zoom = MakeButton(world, "ZoomButton", &canvas, "Zoom");
  Button& jump = MakeButton(world, "JumpButton", &canvas, "Jump");
  Button& crouch = MakeButton(world, "CrouchButton", &canvas, "Crouch");

  GameObject& tutorial = Element(world, "TutorialMian", &gui_obj);
  GameObject& tut_first = Element(world, "TutFirstLevel", &tutorial);
  GameObject& stick_hint = Element(world, "JoyStickPanel", &tut_first);
  Label(world, "Text", &stick_hint, "Walk towards the enemy with the stick");
  GameObject& fire_hint = Element(world, "FirePanel", &tut_first);
  Label(world, "Text", &fire_hint, "Aim at him and press fire");
  GameObject& tut_second = Element(world, "TutSecondLevel", &tutorial);
  Label(world, "Text", &tut_second, "Press the switch button to change your gun");
  // Each step is hidden separately from its parents, so switching on the tutorial object alone
  // shows nothing until a step is switched on too.
  stick_hint.SetActive(false);
  fire_hint.SetActive(false);
  tut_first.SetActive(false);
  tut_second.SetActive(false);
  tutorial.SetActive(false);

  // Left active, unlike the tutorials, so this is the panel the level opens with.
  GameObject& start_panel = Element(world, "StartPanel", &gui_obj);
  Label(world, "Title", &start_panel, "Level");
  ValueLabel(world, "Number", &start_panel, std::to_string(level));
  Button& start = MakeButton(world, "StartButton", &start_panel, "Start");

  // ---- the level start, built last so that everything it reaches is in place
  auto& starter = world.CreateObject("GameStarter").AddComponent<game_starter>();
  starter.SpawningPoints = spawning;
  starter.WaveSystem = waves;
  starter.start_panel = start_panel;
  starter.Player = player;
  // The same guns in the same order as in the switcher, so an index means the same gun in both.
  starter.WeaponsAvailable = weapons;
  // The player's tutorial place, not the soldier's.
  starter.FirstLevelPos = first_pos;
  starter.ingameguiScript = gui;
  starter.FireButton = fire.gameObject();
  starter.JoyStick = stick;
  starter.WeaponSwitchButton = weapon_switch.gameObject();
  starter.PauseButton = pause.gameObject();
  starter.ZoomButton = zoom.gameObject();
  starter.JumpButton = jump.gameObject();
  starter.CrouchButton = crouch.gameObject();
  starter.TutorialMian = tutorial;
  starter.TutFirstLevel = tut_first;
  starter.TutSecondLevel = tut_second;
  starter.JoyStickPanel = stick_hint;
  starter.FirePanel = fire_hint;
  starter.FirstPersonRig = rig;
  // Can be set only now, as the spawner was made well before the starter.
  waves.StarterScript = starter;
  // Needs the rig in place, and has to come before the start, when the sign is left behind.
  StartSign(world, rig, level);

  start.onClick.persistent.push_back(Binding::Make(starter, "start_the_game"));
  auto& announcer = scene_audio::BuildAnnouncer(world);
  start.onClick.persistent.push_back(Binding::Make(announcer, "play_open_fire"));
  scene_audio::BuildLevelMusic(world, level);
  fire.onClick.persistent.push_back(Binding::Make(switcher, "Fire"));
  // One press does two things: the switcher changes the gun, and the starter hears of it as well.
  weapon_switch.onClick.persistent.push_back(Binding::Make(switcher, "NextWeapon"));
  weapon_switch.onClick.persistent.push_back(Binding::Make(starter, "WeaponSitched"));

  // The two calls after this one look up "LoadingPanel" by name, so the panel has to be there
  // first.
  BuildLoadingPanel(world);
  BuildLevelHud(world, gui_obj, gui, waves, player, level);
  // Comes after the HUD, when the interface already has its combat references, and adds the won,
  // failed and gift panels to it.
  BuildLevelEndScreens(world, gui_obj, gui, starter, guns);
  scene_audio::AddLevelSoundCues(world, gui, waves);
  // Follows the creation of the guns, so the upgrades work on guns that already have their values
  // from the content.
  ApplyWeaponUpgrades(world, player);
  PlaceLevelAds(world);
  scene_looks::BuildMapGeometry(world, *entry);
  // Nobody walks off the ground.
  const GroundData& g = entry->ground;
  // The area is centred on the origin: a width of 60 and a depth of 40 allow -30 to 30 across and
  // -20 to 20 along.
  world.physics().walkArea = WalkArea{-g.width / 2, g.width / 2, -g.depth / 2, g.depth / 2};
  // Has to follow the end screens, because the rate-us panel whose buttons it supplies is made
  // there.
  BuildLevelPromotion(world, gui_obj);
}

}  // namespace ws
