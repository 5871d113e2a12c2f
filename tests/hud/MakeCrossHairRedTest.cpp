#include <gtest/gtest.h>

#include "hud/MakeCrossHairRed.h"
#include "platform/device/Application.h"
#include "platform/kit/WeaponSwitcher.h"
#include "platform/physics/Camera.h"
#include "platform/physics/Collider.h"

namespace ws::test {
namespace {

constexpr Color kGrey{0.5f, 0.5f, 0.5f, 1};

// The player looks down +z from the origin with one fast gun; what stands in front of it is
// up to the case.
struct AimRig {
  World world;
  MakeCrossHairRed* aim = nullptr;
  Image* cross = nullptr;
  Weapon* gun = nullptr;

  AimRig() {
    world.BeginBuild();
    auto& player = world.CreateObject("Player");
    aim = &player.AddComponent<MakeCrossHairRed>();
    auto& cam = world.CreateObject("Main Camera", &player);
    cam.set_tag("MainCamera");
    cam.AddComponent<Camera>();
    auto& switcher = cam.AddComponent<WeaponSwitcher>();
    gun = &world.CreateObject("Gun", &cam).AddComponent<Weapon>();
    gun->owned = true;
    gun->fireRate = 1000;  // ready on every frame
    gun->range = 1;        // its own shot reaches nothing: only the calls count
    switcher.weapons = {gun};
    cross = &world.CreateObject("CrossHair").AddComponent<Image>();
    cross->color = kGrey;
    aim->_CrossHairImage = cross;
  }

  // A box straight ahead at distance z, `layer`, under a root tagged `root_tag` (the box
  // itself is the root when `nested` is false).
  void Place(float z, const char* root_tag, bool nested, int layer = 0) {
    auto& root = world.CreateObject("Thing");
    root.set_tag(root_tag);
    GameObject* box_obj = nested ? &world.CreateObject("HitBox", &world.CreateObject("Body", &root)) : &root;
    box_obj->layer = layer;
    box_obj->transform().set_position({0, 0, z});
    box_obj->AddComponent<Collider>(ColliderShape::Box);
  }
};

TEST(MakeCrossHairRed, StartTakesTheScreenMiddleInWholePixels) {
  AimRig rig;
  rig.world.app().screenWidth = 1281;
  rig.world.app().screenHeight = 721;
  rig.world.EndBuild();
  rig.world.Step();
  EXPECT_EQ(rig.aim->screen_width_mid, 640);
  EXPECT_EQ(rig.aim->screen_height_mid, 360);
}

TEST(MakeCrossHairRed, WhatTheMiddleOfTheScreenMeetsSetsTheColourAndTheTrigger) {
  struct Case {
    const char* name;
    bool allowed;
    const char* tag;  // nullptr: nothing in front
    bool nested;
    int layer;
    float range;
    Color colour;
    long shots;  // over three frames
  };
  const Case cases[] = {
      {"soldier's hit box", true, "Flesh", true, 0, 50000, {1, 0, 0, 1}, 3},
      {"soldier's own body", true, "Flesh", false, 0, 50000, {1, 0, 0, 1}, 3},
      {"a wall", true, "Untagged", false, 0, 50000, {1, 1, 1, 1}, 0},
      {"nothing", true, nullptr, false, 0, 50000, kGrey, 0},
      {"soldier beyond the range", true, "Flesh", false, 0, 5, kGrey, 0},
      {"soldier on the player's layer", true, "Flesh", false, MakeCrossHairRed::kIgnoredLayer, 50000, kGrey, 0},
      {"auto-shoot off", false, "Flesh", false, 0, 50000, kGrey, 0},
  };
  for (const Case& c : cases) {
    AimRig rig;
    rig.aim->IsAutoShootAllowed = c.allowed;
    rig.aim->range = c.range;
    if (c.tag) rig.Place(10, c.tag, c.nested, c.layer);
    rig.world.EndBuild();
    rig.world.StepFrames(3);
    EXPECT_EQ(rig.cross->color, c.colour) << c.name;
    EXPECT_EQ(rig.gun->shotsFired, c.shots) << c.name;
  }
}

TEST(MakeCrossHairRed, SwitchedOffWhileRedTheCrosshairStaysRed) {
  AimRig rig;
  rig.aim->IsAutoShootAllowed = true;
  rig.Place(10, "Flesh", false);
  rig.world.EndBuild();
  rig.world.Step();
  rig.aim->IsAutoShootAllowed = false;
  long shots = rig.gun->shotsFired;
  rig.world.StepFrames(2);
  EXPECT_EQ(rig.cross->color, (Color{1, 0, 0, 1}));
  EXPECT_EQ(rig.gun->shotsFired, shots);
}

}  // namespace
}  // namespace ws::test
