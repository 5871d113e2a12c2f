#include "scenes/SceneLooks.h"

#include <algorithm>
#include <cctype>
#include <map>

#include <fmt/format.h>

#include "hud/InGameGUI.h"
#include "hud/show_values.h"
#include "localization/languageBG.h"
#include "menus/LevelStars.h"
#include "platform/ContentDir.h"
#include "level/AirStrikeJet.h"
#include "level/SoldierUniform.h"
#include "platform/kit/Explosion.h"
#include "platform/kit/GunLook.h"
#include "platform/kit/ShotFeedback.h"
#include "platform/kit/SoldierFigure.h"
#include "platform/render/ShapeAlpha.h"
#include "platform/physics/Collider.h"
#include "promotion/rate_us_check.h"
#include "scene/sprite_switch.h"
#include "scenes/LoadingPanel.h"

namespace ws::scene_looks {

namespace {
constexpr Color kSoldier{0.72f, 0.2f, 0.16f, 1};  // red on green, grey and sand grounds
constexpr Color kSleeve{0.6f, 0.16f, 0.13f, 1};
constexpr Color kTrousers{0.3f, 0.12f, 0.1f, 1};
constexpr Color kSkin{0.86f, 0.68f, 0.52f, 1};
constexpr Color kVisor{0.12f, 0.12f, 0.14f, 1};
constexpr Color kFlash{1.0f, 0.85f, 0.35f, 1};
constexpr Color kTracer{1.0f, 0.93f, 0.6f, 0.9f};
constexpr Color kSpark{1.0f, 0.7f, 0.25f, 1};
constexpr Color kHurt{0.85f, 0.05f, 0.05f, 0};
constexpr Color kGunMetal{0.16f, 0.17f, 0.19f, 1};
constexpr Color kJet{0.55f, 0.58f, 0.63f, 1};
constexpr Color kBlood{0.45f, 0.05f, 0.05f, 1};
constexpr float kGroundThickness = 0.1f;
constexpr float kJetAltitude = 24;  // metres above the strike's own line
std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}
// What a picture-less widget shows in the palette's place: a dim slate, never white.
constexpr Color kNoPicture{0.35f, 0.4f, 0.48f, 0.6f};
}  // namespace

GameObject& ShapeObject(World& world, std::string name, GameObject* parent, Shape shape, Vector3 size, Color color,
                        Vector3 local) {
  GameObject& o = world.CreateObject(std::move(name), parent);
  o.transform().set_localPosition(local);
  auto& r = o.AddComponent<ShapeRenderer>();
  r.shape = shape;
  r.size = size;
  r.color = color;
  return o;
}

// Ten skies, one for each run of three levels (the maps take turns level by level), so that
// no two levels look alike: the horizon's colour (and the fog's), the zenith's, the sun and
// how thick the air is.
RenderSettings LevelSky(int level) {
  struct Sky {
    Color horizon, zenith;
    Vector3 sun;
    float fog_start, fog_end, density;
  };
  static const Sky kSkies[] = {
      {{0.86f, 0.80f, 0.70f, 1}, {0.35f, 0.55f, 0.85f, 1}, {-0.8f, -0.45f, 0.2f}, 45, 260, 0.7f},   // morning
      {{0.62f, 0.76f, 0.90f, 1}, {0.24f, 0.46f, 0.80f, 1}, {-0.4f, -1.0f, 0.3f}, 60, 300, 0.6f},    // noon
      {{0.78f, 0.80f, 0.78f, 1}, {0.50f, 0.62f, 0.75f, 1}, {-0.3f, -1.0f, 0.5f}, 25, 180, 0.8f},    // haze
      {{0.92f, 0.76f, 0.55f, 1}, {0.40f, 0.52f, 0.78f, 1}, {0.7f, -0.5f, -0.3f}, 45, 260, 0.7f},    // late afternoon
      {{0.85f, 0.55f, 0.40f, 1}, {0.20f, 0.22f, 0.45f, 1}, {0.8f, -0.3f, 0.2f}, 35, 220, 0.75f},    // dusk
      {{0.66f, 0.68f, 0.70f, 1}, {0.48f, 0.52f, 0.58f, 1}, {-0.2f, -1.0f, -0.2f}, 35, 200, 0.75f},  // overcast
      {{0.75f, 0.85f, 0.95f, 1}, {0.15f, 0.35f, 0.75f, 1}, {-0.5f, -0.8f, -0.4f}, 70, 320, 0.55f},  // cold and clear
      {{0.80f, 0.68f, 0.50f, 1}, {0.62f, 0.55f, 0.45f, 1}, {0.4f, -0.8f, 0.4f}, 15, 140, 0.85f},    // dust
      {{0.70f, 0.50f, 0.55f, 1}, {0.18f, 0.18f, 0.38f, 1}, {0.9f, -0.25f, -0.1f}, 35, 220, 0.75f},  // evening
      {{0.45f, 0.48f, 0.52f, 1}, {0.25f, 0.28f, 0.33f, 1}, {-0.1f, -1.0f, 0.1f}, 25, 170, 0.8f},    // storm
  };
  const Sky& k = kSkies[static_cast<size_t>(std::max(level - 1, 0) / 3) % std::size(kSkies)];
  RenderSettings r;
  r.horizon = k.horizon;
  r.zenith = k.zenith;
  r.lightDirection = k.sun;
  r.fogStart = k.fog_start;
  r.fogEnd = k.fog_end;
  r.fogDensity = k.density;
  return r;
}

CoverLook CoverLookOf(const BoxData& b) {
  const float wide = std::max(b.size.x, b.size.z), narrow = std::min(b.size.x, b.size.z), high = b.size.y;
  if (wide <= 0.8f) return {Shape::Mesh, "barrel", "metal", 0.85f};
  if (high >= 4) return {Shape::Box, "", "concrete", 4};  // a building's block
  if (wide >= 3 * narrow) {
    if (wide >= 8 && high < 4) return {Shape::Mesh, "container", "metal", 2.6f};
    if (high > 1.5f) return {Shape::Mesh, "concrete_block", "concrete", 3};
    if (narrow >= 0.7f) return {Shape::Mesh, "sandbags", "sacking", 0.5f};
    return {Shape::Mesh, "concrete_block", "concrete", 1.6f};
  }
  if (wide >= 8) return {Shape::Mesh, "container", "metal", 2.6f};
  return {Shape::Mesh, "crate", "wood", 1.2f};
}

std::string GroundTexture(const std::string& map) {
  if (map == "streets") return "asphalt";
  if (map == "depot") return "dirt";
  return "grass";
}

GameObject& BuildMapGeometry(World& world, const LevelData& level) {
  world.set_service(std::make_shared<RenderSettings>(LevelSky(level.number)));
  GameObject& map = world.CreateObject("Map");
  const GroundData& g = level.ground;
  GameObject& ground = ShapeObject(world, "Ground", &map, Shape::Plane, {g.width, 1, g.depth}, g.color);
  auto* ground_look = ground.GetComponent<ShapeRenderer>();
  ground_look->texture = GroundTexture(level.map);
  ground_look->textureScale = 3;
  auto& floor = ground.AddComponent<Collider>(ColliderShape::Box);
  floor.center = {0, -kGroundThickness / 2, 0};
  floor.size = {g.width, kGroundThickness, g.depth};

  GameObject& cover = world.CreateObject("Cover", &map);
  for (size_t i = 0; i < level.cover.size(); ++i) {
    const BoxData& b = level.cover[i];
    GameObject& box = ShapeObject(world, fmt::format("Cover{}", i), &cover, Shape::Box, b.size, b.color, b.center);
    box.transform().set_localEulerAngles({0, b.yaw, 0});
    box.AddComponent<Collider>(ColliderShape::Box).size = b.size;
    const CoverLook look = CoverLookOf(b);
    auto* shape = box.GetComponent<ShapeRenderer>();
    shape->shape = look.shape;
    shape->mesh = look.mesh;
    shape->texture = look.texture;
    shape->textureScale = look.textureScale;
  }
  return map;
}

// The joints are empty objects at the hips and shoulders, so a limb swings about its top.
void DressSoldier(GameObject& root) {
  World& w = root.world();
  // A soft dark blot on the ground under him, beside the figure so that it stays flat when
  // he falls.
  ShapeObject(w, "Shadow", &root, Shape::Capsule, {0.9f, 0.01f, 0.9f}, {0, 0, 0, 0.3f}, {0, 0.02f, 0});
  GameObject& figure = w.CreateObject("Figure", &root);
  auto joint = [&](const char* name, Vector3 at) -> GameObject& {
    GameObject& j = w.CreateObject(name, &figure);
    j.transform().set_localPosition(at);
    return j;
  };
  ShapeObject(w, "Torso", &figure, Shape::Box, {0.48f, 0.6f, 0.28f}, kSoldier, {0, 1.2f, 0});
  GameObject& head = ShapeObject(w, "Head", &figure, Shape::Box, {0.26f, 0.28f, 0.26f}, kSkin, {0, 1.66f, 0});
  ShapeObject(w, "Helmet", &head, Shape::Box, {0.3f, 0.1f, 0.3f}, kTrousers, {0, 0.12f, 0});
  ShapeObject(w, "Visor", &head, Shape::Box, {0.22f, 0.07f, 0.04f}, kVisor, {0, 0.03f, 0.13f});
  GameObject& leg_l = joint("LegL", {-0.12f, 0.9f, 0});
  GameObject& leg_r = joint("LegR", {0.12f, 0.9f, 0});
  for (GameObject* leg : {&leg_l, &leg_r})
    ShapeObject(w, "Leg", leg, Shape::Box, {0.17f, 0.88f, 0.2f}, kTrousers, {0, -0.45f, 0});
  GameObject& arm_l = joint("ArmL", {-0.31f, 1.45f, 0});
  GameObject& arm_r = joint("ArmR", {0.31f, 1.45f, 0});
  for (GameObject* arm : {&arm_l, &arm_r})
    ShapeObject(w, "Arm", arm, Shape::Box, {0.13f, 0.6f, 0.13f}, kSleeve, {0, -0.28f, 0});
  // Held in the right hand along the arm, so raising the arm raises the gun.
  GameObject& gun = ShapeObject(w, "Gun", &arm_r, Shape::Box, {0.07f, 0.55f, 0.1f}, kGunMetal, {-0.04f, -0.6f, 0.06f});
  GameObject& flash = ShapeObject(w, "MuzzleFlash", &gun, Shape::Box, {0.14f, 0.14f, 0.14f}, kFlash, {0, -0.33f, 0});
  flash.GetComponent<ShapeRenderer>()->glow = true;
  SetShapeAlpha(flash, 0);

  auto& pose = root.AddComponent<SoldierFigure>();
  pose.figure = figure;
  pose.legL = leg_l;
  pose.legR = leg_r;
  pose.armL = arm_l;
  pose.armR = arm_r;
  pose.muzzleFlash = flash;
  root.AddComponent<SoldierUniform>();
}

void DressShotEffects(GameObject& camera, GameObject& guns, Image* hit_marker) {
  World& w = camera.world();
  // A bright core with four points round it, seen end on.
  GameObject& flash = ShapeObject(w, "MuzzleFlash", &guns, Shape::Capsule, {0.045f, 0.045f, 0.045f}, kFlash);
  flash.GetComponent<ShapeRenderer>()->glow = true;
  for (float roll : {0.0f, 45.0f, 90.0f, 135.0f}) {
    GameObject& point = ShapeObject(w, "Point", &flash, Shape::Box, {0.11f, 0.015f, 0.015f}, kFlash, {0, 0, 0.02f});
    point.transform().set_localEulerAngles({0, 0, roll});
    point.GetComponent<ShapeRenderer>()->glow = true;
  }
  SetShapeAlpha(flash, 0);
  GameObject& tracer = ShapeObject(w, "Tracer", nullptr, Shape::Box, {0.012f, 0.012f, 1}, kTracer);
  tracer.GetComponent<ShapeRenderer>()->glow = true;
  SetShapeAlpha(tracer, 0);
  GameObject& sparks = w.CreateObject("HitSparks");
  // A small star of chips around the landing point, thrown back towards the shooter.
  const Vector3 ways[] = {{0.06f, 0.05f, 0.04f}, {-0.06f, 0.04f, 0.05f}, {0.02f, -0.05f, 0.06f}, {-0.03f, 0.07f, 0.02f},
                          {0.05f, -0.02f, 0.07f}};
  for (Vector3 at : ways)
    ShapeObject(w, "Spark", &sparks, Shape::Box, {0.035f, 0.035f, 0.035f}, kSpark, at).GetComponent<ShapeRenderer>()->glow =
        true;
  SetShapeAlpha(sparks, 0);
  auto& fx = camera.AddComponent<ShotFeedback>();
  fx.guns = guns;
  fx.flash = flash;
  fx.tracer = tracer;
  fx.sparks = sparks;
  if (hit_marker) {
    fx.hitMarker = *hit_marker;
    hit_marker->color.a = 0;
  }
}

void DressGun(GameObject& gun, std::string_view name) {
  // Each weapon its own mesh, size and colour, and its own kick and flash: the
  // shotgun and the sniper throw the view up, the minigun barely moves it.
  struct Look {
    const char* weapon;
    const char* mesh;
    Vector3 size;
    Color color;
    float kick, pitch, flash;
  };
  static const Look kLooks[] = {
      {"pistol", "gun_pistol", {0.07f, 0.16f, 0.26f}, {0.26f, 0.26f, 0.28f, 1}, 0.04f, 6, 0.6f},
      {"rifle", "gun_rifle", {0.1f, 0.17f, 0.72f}, kGunMetal, 0.06f, 4.5f, 1},
      {"smg", "gun_smg", {0.09f, 0.16f, 0.44f}, {0.2f, 0.2f, 0.2f, 1}, 0.03f, 2.5f, 0.7f},
      {"shotgun", "gun_shotgun", {0.11f, 0.16f, 0.8f}, {0.26f, 0.18f, 0.11f, 1}, 0.13f, 11, 1.7f},
      {"sniper", "gun_sniper", {0.09f, 0.18f, 1.0f}, {0.22f, 0.25f, 0.17f, 1}, 0.1f, 7, 1.2f},
      {"minigun", "gun_minigun", {0.2f, 0.2f, 0.78f}, {0.3f, 0.32f, 0.36f, 1}, 0.015f, 1, 1.4f},
  };
  const std::string key = Lower(std::string(name));
  const Look* look = nullptr;
  for (const Look& l : kLooks)
    if (key == l.weapon) look = &l;
  if (!look) {  // a weapon the art does not know yet: a plain box
    ShapeObject(gun.world(), "Model", &gun, Shape::Box, {0.08f, 0.12f, 0.45f}, kGunMetal, {0.22f, -0.2f, 0.525f});
    return;
  }
  GameObject& model =
      ShapeObject(gun.world(), "Model", &gun, Shape::Mesh, look->size, look->color, {0.22f, -0.21f, 0.3f + look->size.z / 2});
  model.GetComponent<ShapeRenderer>()->mesh = look->mesh;
  auto& kick = gun.AddComponent<GunLook>();
  kick.recoilKick = look->kick;
  kick.recoilPitch = look->pitch;
  kick.flashSize = look->flash;
}

void DressJet(GameObject& root) {
  World& w = root.world();
  // The strike flies at the player's own height; the aircraft is drawn well above that, so it
  // passes overhead instead of through the ground.
  GameObject& body = w.CreateObject("Airframe", &root);
  body.transform().set_localPosition({0, kJetAltitude, 0});
  GameObject& hull = ShapeObject(w, "Fuselage", &body, Shape::Capsule, {1.6f, 12, 1.6f}, kJet);
  hull.transform().set_localEulerAngles({90, 0, 0});  // the capsule's long axis along the flight
  ShapeObject(w, "Canopy", &body, Shape::Capsule, {0.9f, 2.4f, 0.9f}, kVisor, {0, 0.7f, 3}).transform().set_localEulerAngles(
      {80, 0, 0});
  ShapeObject(w, "Wings", &body, Shape::Wedge, {11, 0.3f, 3.5f}, kJet, {0, 0, -0.5f});
  ShapeObject(w, "Tail", &body, Shape::Wedge, {0.3f, 2.2f, 1.8f}, kJet, {0, 1.2f, -5});
  ShapeObject(w, "Tailplane", &body, Shape::Box, {4, 0.2f, 1.2f}, kJet, {0, 0.2f, -5.2f});
  GameObject& burner = ShapeObject(w, "Afterburner", &body, Shape::Capsule, {0.9f, 0.9f, 1.6f}, kFlash, {0, 0, -6.3f});
  burner.GetComponent<ShapeRenderer>()->glow = true;
  if (auto* jet = root.GetComponent<AirStrikeJet>())
    jet->blast = Template{"Blast", [](GameObject& blast) { DressExplosion(blast); }};
}

void DressExplosion(GameObject& root) {
  World& w = root.world();
  // The smoke first: see-through shapes are drawn in order, so the fire glows over it.
  GameObject& smoke = ShapeObject(w, "Smoke", &root, Shape::Capsule, {1, 1, 1}, {0.16f, 0.15f, 0.14f, 0});
  ShapeObject(w, "Puff", &smoke, Shape::Capsule, {0.7f, 0.6f, 0.7f}, {0.24f, 0.22f, 0.2f, 0}, {0.35f, 0.3f, 0.1f});
  ShapeObject(w, "Puff", &smoke, Shape::Capsule, {0.6f, 0.5f, 0.6f}, {0.2f, 0.19f, 0.18f, 0}, {-0.3f, 0.25f, -0.2f});
  // A scorch on the ground that stays as long as the smoke.
  ShapeObject(w, "Scorch", &smoke, Shape::Plane, {0.8f, 1, 0.8f}, {0.08f, 0.07f, 0.06f, 0}, {0, -0.3f, 0});
  GameObject& fire = ShapeObject(w, "Fireball", &root, Shape::Capsule, {1, 1, 1}, {0.95f, 0.42f, 0.1f, 1}, {0, 1.2f, 0});
  // Lobes round a hot core, so it billows rather than being one ball.
  const Vector3 lobes[] = {{0.35f, 0.2f, 0}, {-0.3f, 0.1f, 0.25f}, {0, 0.35f, -0.3f}, {0.1f, -0.15f, 0.35f}};
  for (Vector3 at : lobes) ShapeObject(w, "Lobe", &fire, Shape::Capsule, {0.6f, 0.55f, 0.6f}, {1.0f, 0.58f, 0.16f, 1}, at);
  ShapeObject(w, "Core", &fire, Shape::Capsule, {0.55f, 0.5f, 0.55f}, {1.0f, 0.92f, 0.55f, 1});
  GameObject& flash = ShapeObject(w, "Flash", &root, Shape::Capsule, {6, 4, 6}, {1, 0.97f, 0.85f, 1}, {0, 1.5f, 0});
  for (GameObject* o : {&flash, &fire}) {
    o->GetComponent<ShapeRenderer>()->glow = true;
    for (size_t i = 0; i < o->childCount(); ++i) o->child(i)->GetComponent<ShapeRenderer>()->glow = true;
  }
  auto& blast = root.AddComponent<Explosion>();
  blast.flash = flash;
  blast.fireball = fire;
  blast.smoke = smoke;
  blast.fireballSize = 4.5f;
  blast.smokeSize = 7;
}

void DressDeathEffect(GameObject& root) {
  // A hair above the ground so the two planes do not fight over the same depth.
  ShapeObject(root.world(), "Mark", &root, Shape::Plane, {1.4f, 1, 1.4f}, kBlood, {0, 0.02f, 0});
}

PictureLibrary& UiPictures(World& world) {
  PictureLibrary& library = world.service<PictureLibrary>();
  if (library.folder.empty()) library.folder = ContentDir() + "/ui";
  return library;
}

std::shared_ptr<const Sprite> UiPicture(World& world, std::string_view name) {
  return UiPictures(world).Get(name, world.log());
}

namespace {

// The plates of the buttons that carry an icon, by the button's name.
const std::map<std::string, std::string, std::less<>>& ButtonPlates() {
  static const std::map<std::string, std::string, std::less<>> plates = {
      {"Share", "button_share"},          {"Rate", "button_rate"},
      {"Language", "button_language"},    {"GetCoins", "button_coins"},
      {"PauseButton", "button_pause"},    {"ZoomButton", "button_zoom"},
      {"MedicKitButton", "button_medic_kit"}, {"AirStrikeButton", "button_air_strike"},
      {"MedicTab", "button_medic_tab"},   {"AirStrikeTab", "button_air_tab"},
      {"ArmourTab", "button_armour"},     {"FireButton", "button_round"},
      {"AutoShootButton", "button_auto_off"}, {"Music", "button_music_on"},
      {"Sound", "button_sound_on"},
  };
  return plates;
}

// The plates whose icon stands at their left end (art/ui/button_*.svg: 10 px in, up to 48
// wide): their caption starts after it. The items' plates carry theirs under the caption.
constexpr float kIconBand = 62;  // plate pixels from the left edge to past the icon
bool IconAtLeft(const std::string& plate) {
  return plate.rfind("button_", 0) == 0 && plate != "button_round" && plate != "button_medic_kit" &&
         plate != "button_air_strike";
}

std::string PlateOf(const GameObject& o) {
  if (NumberedAs(o.name, "Level")) return "level_button";
  if (NumberedAs(o.name, "Locked")) return "level_locked";
  if (auto it = ButtonPlates().find(o.name); it != ButtonPlates().end()) return it->second;
  return "button";
}

const char* CounterIcon(value_type type) {
  switch (type) {
    case value_type::coins: return "coin";
    case value_type::stars: return "star";
    case value_type::medic: return "medic_kit";
    case value_type::airstrike: return "air_strike";
  }
  return "coin";
}

// The picture `name` on `img` in its own colours (keeping the image's see-through), or the
// flat `fallback` when the file is missing.
void Show(World& world, Image& img, std::string_view name, Color fallback) {
  img.sprite = UiPicture(world, name);
  img.color = img.sprite ? Color{1, 1, 1, img.color.a} : fallback;
}

// A small picture placed `at` from `anchor` of `parent`: a weapon's picture over its name,
// the icon before a counter's figure.
void AddIcon(World& world, GameObject& parent, std::string_view name, Vector2 at, Vector2 size,
             Vector2 anchor = {0.5f, 0.5f}) {
  GameObject& icon = scene_ui::Element(world, "Icon", &parent);
  scene_ui::Place(icon, anchor, at, size);
  Show(world, icon.AddComponent<Image>(), name, kNoPicture);
}

void Dress(World& world, GameObject& o) {
  const size_t children = o.childCount();  // icons added below are not dressed again
  auto* img = o.GetComponent<Image>();
  if (o.GetComponent<Button>() && img && !img->sprite && img->color == scene_ui::kButtonColor) {
    const std::string plate = PlateOf(o);
    img->sprite = UiPicture(world, plate);
    if (img->sprite) img->color = {1, 1, 1, 1};  // a missing plate stays the flat button blue
    if (img->sprite && img->sprite->width > 0 && IconAtLeft(plate))
      if (GameObject* caption = o.FindChild("Text"))
        if (auto* r = caption->GetComponent<RectTransform>(); r && r->anchorMin.x < r->anchorMax.x)
          r->anchorMin.x = std::max(r->anchorMin.x, kIconBand / static_cast<float>(img->sprite->width));
  } else if (img && o.name == "Background" && img->color == scene_ui::kPanelColor) {
    if ((img->sprite = UiPicture(world, "panel"))) img->color = {1, 1, 1, scene_ui::kPanelColor.a};
  } else if (img && o.name == "CrossHair") {
    Show(world, *img, "crosshair", kNoPicture);
  } else if (img && o.name == "HitMarker") {
    Show(world, *img, "hit_marker", kNoPicture);
  } else if (img && o.name == "HurtFlash") {
    Show(world, *img, "hurt_edge", kHurt);
  } else if (img && o.name == "Knob" && o.parent() && o.parent()->name == "JoyStick") {
    Show(world, *img, "stick_knob", kNoPicture);
  } else if (img && o.name == "Box") {
    Show(world, *img, "crate", kNoPicture);
  } else if (img && o.name == "Wheel") {
    Show(world, *img, "wheel", kNoPicture);
  } else if (img && o.name == "ZoomSlider") {
    Show(world, *img, "zoom_arc", kNoPicture);
  } else if (img && o.name == "Knob" && o.parent() && o.parent()->name == "ZoomSlider") {
    Show(world, *img, "dial_knob", kNoPicture);
  } else if (img && NumberedAs(o.name, "Blip")) {
    Show(world, *img, "blip", kNoPicture);
  } else if (img && (NumberedAs(o.name, "Bullet") || o.name == "FiredBullet")) {
    Show(world, *img, "bullet", kNoPicture);
  } else if (img && NumberedAs(o.name, "Marker")) {
    Show(world, *img, "marker", kNoPicture);
  }
  if (auto* pictures = o.GetComponent<sprite_switch>()) {
    pictures->image_1 = UiPicture(world, "button_" + Lower(o.name) + "_on");
    pictures->image_2 = UiPicture(world, "button_" + Lower(o.name) + "_off");
  }
  if (auto* background = o.GetComponent<languageBG>()) {
    background->selected = UiPicture(world, "language_selected");
    background->UnSelected = UiPicture(world, "language_unselected");
  }
  if (auto* level = o.GetComponent<LevelStars>()) {
    level->earned = UiPicture(world, "star");
    level->empty = UiPicture(world, "star_empty");
    for (const Ref<Image>& star : level->stars)
      if (Image* img = star.get()) Show(world, *img, "star_empty", kNoPicture);
  }
  if (auto* gui = o.GetComponent<InGameGUI>()) {
    gui->OnAutoShootSprite = UiPicture(world, "button_auto_on");
    gui->OffAutoShootSprite = UiPicture(world, "button_auto_off");
  }
  if (auto* check = o.GetComponent<rate_us_check>()) {
    check->rate_us = UiPicture(world, "rate_us");
    check->more_Games = UiPicture(world, "more_games");
    if (Image* icon = check->icon.get()) {
      icon->sprite = check->rate_us;
      icon->color = icon->sprite ? Color{1, 1, 1, 1} : kNoPicture;
    }
  }
  // A counter reads as its icon followed by its figure: the figure starts at the label's left
  // edge, the icon just before it.
  if (auto* counter = o.GetComponent<show_values>(); counter && o.GetComponent<Text>()) {
    AddIcon(world, o, CounterIcon(counter->type), {-28, 0}, {40, 40}, {0, 0.5f});
    o.GetComponent<Text>()->align = TextAlign::Left;
  }
  if (o.name == "Title" && o.parent() && o.parent()->name == "MainMenu")
    if (auto* text = o.GetComponent<Text>()) {
      GameObject& art = scene_ui::Element(world, "Art", &o);
      scene_ui::Place(art, {0.5f, 0.5f}, {0, 0}, {520, 96});
      Image& title = art.AddComponent<Image>();
      Show(world, title, "title", Color{0, 0, 0, 0});
      if (title.sprite) text->color.a = 0;  // the picture spells the name; without it the text does
    }
  // A weapon's name in the shop carries the weapon's picture above it.
  if (o.name == "Name" && o.parent() && (NumberedAs(o.parent()->name, "Weapon") || NumberedAs(o.parent()->name, "View")))
    if (auto* text = o.GetComponent<Text>(); text && !text->text.empty())
      AddIcon(world, o, "weapon_" + Lower(text->text), {0, 70}, {240, 90});
  for (size_t i = 0; i < children; ++i)
    if (GameObject* c = o.child(i)) Dress(world, *c);
}

}  // namespace

bool NumberedAs(const std::string& name, std::string_view head) {
  return name.size() > head.size() && name.compare(0, head.size(), head) == 0 &&
         std::isdigit(static_cast<unsigned char>(name[head.size()]));
}

void DressInterface(World& world) {
  for (GameObject* root : world.Roots())
    if (root) Dress(world, *root);
}

}  // namespace ws::scene_looks
