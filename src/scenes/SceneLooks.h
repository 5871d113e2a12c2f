#pragma once
// What the level's objects look like in a window: the map's ground and cover, the soldiers,
// the player's guns, the jet and the effects, each a plain shape in a colour that reads on
// the ground it stands on. Headless runs carry the same shapes as data.
#include <string>
#include <string_view>

#include "level/LevelContent.h"
#include "platform/World.h"
#include "platform/render/ShapeRenderer.h"

namespace ws::scene_looks {

// A child of `parent` (a root when null) at `local` carrying one shape.
GameObject& ShapeObject(World& world, std::string name, GameObject* parent, Shape shape, Vector3 size, Color color,
                        Vector3 local = {});

// "Map" with "Ground" (a plane under a thin box collider, its top at height 0) and "Cover"
// holding "Cover0", "Cover1", ...: a box with a box collider each, so shots stop at cover.
GameObject& BuildMapGeometry(World& world, const LevelData& level);

// A soldier's "Body": a capsule from the feet up to its hit box's top, with a visor showing
// where it looks.
void DressSoldier(GameObject& root);
// A gun's "Model" held low and to the right of the camera, longer for the long guns.
void DressGun(GameObject& gun, std::string_view name);
void DressJet(GameObject& root);
// The mark a fallen soldier leaves on the ground.
void DressDeathEffect(GameObject& root);

}  // namespace ws::scene_looks
