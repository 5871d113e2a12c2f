#pragma once
// What the level's objects look like in a window: the map's ground and cover, the soldiers,
// the player's guns, the jet and the effects, each a plain shape in a colour that reads on
// the ground it stands on. Headless runs carry the same shapes as data. And the interface's
// pictures: the PNGs the build makes from art/ui/ into content/ui/, given to the widgets
// by name once a scene is laid out.
#include <string>
#include <string_view>

#include "level/LevelContent.h"
#include "platform/World.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/ShapeRenderer.h"
#include "platform/ui/PictureLibrary.h"
#include "platform/ui/Widgets.h"

namespace ws::scene_looks {

// A child of `parent` (a root when null) at `local` carrying one shape.
GameObject& ShapeObject(World& world, std::string name, GameObject* parent, Shape shape, Vector3 size, Color color,
                        Vector3 local = {});

// The sky, sun and air of a level (one of ten, in turn every three levels).
RenderSettings LevelSky(int level);
// What a piece of cover is drawn as, by its shape: drums for narrow ones, sandbags or concrete
// barriers for low long ones, concrete walls, crates, containers and buildings; each with its
// baked mesh (content/world/) and texture. The collider stays the box whatever it looks like.
struct CoverLook {
  Shape shape = Shape::Box;
  std::string mesh;
  std::string texture;
  float textureScale = 1;
};
CoverLook CoverLookOf(const BoxData& box);
// The texture of a map's ground by the map's name (grass, asphalt or dirt).
std::string GroundTexture(const std::string& map);

// "Map" with "Ground" (a plane under a thin box collider, its top at height 0) and "Cover"
// holding "Cover0", "Cover1", ...: a box with a box collider each, so shots stop at cover.
// The world's RenderSettings become the level's sky.
GameObject& BuildMapGeometry(World& world, const LevelData& level);

// A soldier's "Figure" from the feet up to its hit box's top: torso, head with a visor
// showing where it looks, legs and arms on hip and shoulder joints ("LegL", "LegR", "ArmL",
// "ArmR"), a gun in the right hand with its muzzle flash, and the SoldierFigure that poses it.
void DressSoldier(GameObject& root);
// The player's shot effects: a muzzle flash under the guns' holder, a tracer and hit sparks
// as roots, all hidden, and the ShotFeedback on the camera that shows them (and `hit_marker`,
// hidden until a shot hits a soldier).
void DressShotEffects(GameObject& camera, GameObject& guns, Image* hit_marker);
// A gun's "Model" held low and to the right of the camera, longer for the long guns.
void DressGun(GameObject& gun, std::string_view name);
// The jet drawn high above its line of flight, and its strike's `blast`: DressExplosion.
void DressJet(GameObject& root);
// A blast: flash, fireball and smoke (Explosion), gone once the smoke has cleared.
void DressExplosion(GameObject& root);
// The mark a fallen soldier leaves on the ground.
void DressDeathEffect(GameObject& root);

// The world's picture library, pointed at content/ui unless something chose another folder.
PictureLibrary& UiPictures(World& world);
// content/ui/<name>.png as a sprite; null (and one warning naming the file) when it is missing.
std::shared_ptr<const Sprite> UiPicture(World& world, std::string_view name);

// Gives every widget of the scene its picture: panels their sheet, buttons their plate (with
// its icon where the button has one: share, rate, language, coins, music, sound, pause, zoom,
// auto-shoot, the items), the switches both their pictures, the level buttons their tiles,
// the coin and star counters their icons, the crosshair, the stick's knob, the fire button
// and the title. A widget whose picture is missing keeps a flat colour of the palette, never
// a blank white square. Called once a scene is laid out; positions are left as they are.
void DressInterface(World& world);

// "Level7" is numbered as "Level"; "Level" and "LevelSelection" are not.
bool NumberedAs(const std::string& name, std::string_view head);

}  // namespace ws::scene_looks
