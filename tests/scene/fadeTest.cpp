/*
 * Checks a component that cross-fades an object's Animation to a clip chosen by name, and that
 * does nothing on an object without one.
 */
#include <gtest/gtest.h>

#include "platform/Binding.h"
#include "scene/fade.h"

namespace ws::test {
namespace {

TEST(fade, FadeInCrossFadesToTheNamedClipAndNothingHappensWithoutAnimation) {
  World world;
  GameObject& o = world.CreateObject("Title");
  Animation& anim = o.AddComponent<Animation>();
  anim.AddClip("idle", 1, true);
  anim.AddClip("glow", 0.5f);
  anim.Play("idle");
  fade& f = o.AddComponent<fade>();
  f.anim_name = "glow";
  // Still idle after this step: starting the component must not begin the fade by itself.
  world.Step();
  EXPECT_EQ(anim.current(), "idle");
  o.SendMessage("fade_in");
  EXPECT_EQ(anim.current(), "glow");
  EXPECT_GT(anim.fadeLength(), 0) << "a cross-fade, not a cut";

  GameObject& bare = world.CreateObject("Bare");
  fade& g = bare.AddComponent<fade>();
  g.anim_name = "glow";
  world.Step();
  g.fade_in();
  EXPECT_FALSE(g.anim);
}

}  // namespace
}  // namespace ws::test
