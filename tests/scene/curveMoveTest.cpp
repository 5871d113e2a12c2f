/*
 * Runs the two slide components frame by frame and checks when they jump aside, glide home, switch
 * on their follow-ups and hold still. Rig is a template, so one set-up and one timing check serve
 * both. The tests read incrementStep as the progress: follow-ups are due at about 0.4 and rest at
 * 1. The interstitial flag is static and so shared by all worlds, which means a test that sets it
 * affects each rig at once.
 */
#include <gtest/gtest.h>

#include "EffectFixture.h"
#include "platform/ExpectVector.h"
#include "promotion/Custom_Interstitial.h"
#include "scene/CurveMoveNew.h"
#include "scene/curveMove.h"

namespace ws::test {
namespace {

// Counts the level interface's completion calls.
class GuiProbe : public Behaviour {
 public:
  int completed = 0;
  void success_effect_completed() { ++completed; }
  // The method is registered under a string, so the string and the method name have to change
  // together.
  static void Register(Ops<GuiProbe>& ops) { ops.add("success_effect_completed", &GuiProbe::success_effect_completed); }
};

template <class Slide>
struct Rig {
  World world;
  GameObject& panel;
  Slide& slide;
  Followers next{world, 2};
  // The initialisers rely on declaration order: the world exists before the panel, and the panel
  // before the slide that Add puts on it. The follow-ups are built last, which is why Wire hands
  // them over in a later call.
  Rig() : panel(world.CreateObject("Panel")), slide(Add(panel)) {}
  Slide& Add(GameObject& o) {
    // Placed before the component is added: CurveMoveNew already holds the object's place as its
    // target right after AddComponent, and the timing check expects both slides to end here.
    o.transform().set_position({10, 20, 30});
    Slide& s = o.AddComponent<Slide>();
    s.curve = Straight();
    return s;
  }
  void Wire() {
    slide.next_obj = next.refs;
  }
};

// No field uses Slide; it lets CheckTiming deduce from the case which component to build.
template <class Slide>
struct SlideTiming {
  float speed;
  float time_scale;
  int follow_up_frame;  // the frame in which the follow-ups come on
  int moving_frames;    // frames from the first until the object rests
};

template <class Slide>
void CheckTiming(const SlideTiming<Slide>& c) {
  Rig<Slide> rig;
  rig.Wire();
  rig.slide.speed = c.speed;
  rig.world.SetTimeScale(c.time_scale);
  int on = FramesUntil(rig.world, [&] { return rig.next.all(true); });
  EXPECT_NEAR(on, c.follow_up_frame, 1);
  // The glide has stopped once its progress no longer changes.
  int moved = on + FramesMoving(rig.world, [&] { return rig.slide.incrementStep; });
  // Both helpers step the same world, so their counts add up: in the first case about 25 frames to
  // the follow-ups and 35 more until progress stops, 60 in all.
  EXPECT_NEAR(moved, c.moving_frames, 1);
  ExpectNear(rig.panel.transform().position(), {10, 20, 30}, "home", 0.5f);
}

TEST(Slides, FollowUpPointAndRestComeWithProgressOrThePausedStep) {
  // Progress grows by speed per second (0.4 at 24 frames of 1/60 s, 1 at 60), or by 0.025 a
  // frame when paused (0.4 at 16 frames, 1 at 40); at time scale 0.1 the two add up.
  for (auto c : {SlideTiming<curveMove>{1, 1, 25, 60}, SlideTiming<curveMove>{1, 0, 17, 40},
                 SlideTiming<curveMove>{1, 0.1f, 16, 38}}) {
    // At time scale 0.1 a frame adds 0.1/60 + 0.025, about 0.0267, so 0.4 takes 15 frames and 1
    // takes 38.
    SCOPED_TRACE(testing::Message() << "curveMove speed " << c.speed << " time scale " << c.time_scale);
    CheckTiming(c);
  }
  // Speed 2 halves the running times, to 12 frames for 0.4 and 30 for 1. The paused times match
  // those of curveMove at speed 1, as the paused step does not depend on speed.
  for (auto c : {SlideTiming<CurveMoveNew>{2, 1, 13, 30}, SlideTiming<CurveMoveNew>{2, 0, 17, 40}}) {
    SCOPED_TRACE(testing::Message() << "CurveMoveNew speed " << c.speed << " time scale " << c.time_scale);
    CheckTiming(c);
  }
  EXPECT_EQ(CurveMoveNew().speed, 2) << "the default halves both times";
  EXPECT_EQ(curveMove().speed, 1);
}

TEST(Slides, TheFirstShowingJumpsOnceAlongTheObjectsOwnAxesAndFollowUpsWait) {
  Rig<curveMove> rig;
  rig.Wire();
  // Turned after the component was added, yet the expected jump follows the turn: the axes have to
  // be read when the jump is made, in the first step.
  rig.panel.transform().set_eulerAngles({0, 90, 0});
  rig.slide.curve = AnimationCurve::Linear(0, 0, 1, 0);  // holds the object where the jump left it
  rig.world.Step();
  // (-200, 0, 0) along the object's axes, turned a quarter about y, is +200 on world z.
  ExpectNear(rig.panel.transform().position(), {10, 20, 230}, "", 0.01f);
  EXPECT_TRUE(rig.next.all(false));
  EXPECT_NEAR(rig.slide.incrementStep, 1.0f / 60, 1e-5f);
}

TEST(Slides, EachLaterShowingRestartsAndAQuickSlideOffShowingOnlyResetsFollowUps) {
  Rig<curveMove> rig;
  rig.Wire();
  FramesUntil(rig.world, [&] { return rig.slide.incrementStep >= 1; });
  ASSERT_TRUE(rig.next.all(true));
  // Hidden and shown with no step between, so the reset and the new jump, from x 10 to -190, must
  // happen within the enabling.
  rig.panel.SetActive(false);
  rig.panel.SetActive(true);
  EXPECT_TRUE(rig.next.all(false));
  EXPECT_EQ(rig.slide.incrementStep, 0);
  EXPECT_FALSE(rig.slide.once);
  ExpectNear(rig.panel.transform().position(), {-190, 20, 30}, "", 0.5f);

  // Without the quick slide, progress stays at 1 or more, already past the follow-up point. The
  // showing still switches the follow-ups off, so they are off for just the time until the next
  // step.
  rig.slide.QuickSlideOnEnable = false;
  FramesUntil(rig.world, [&] { return rig.slide.incrementStep >= 1; });
  rig.panel.SetActive(false);
  rig.panel.SetActive(true);
  EXPECT_TRUE(rig.next.all(false));
  EXPECT_GE(rig.slide.incrementStep, 1) << "no quick slide: progress is kept";
  rig.world.Step();
  EXPECT_TRUE(rig.next.all(true)) << "and the follow-ups come straight back";
}

TEST(Slides, BothSlidesFreezeWhileTheHouseInterstitialShows) {
  Rig<curveMove> a;
  Rig<CurveMoveNew> b;
  // A few frames first, so that both slides are stopped in mid-glide and not at an end where they
  // would rest anyway.
  a.world.StepFrames(5);
  b.world.StepFrames(5);
  Custom_Interstitial::custom_ins_started = true;
  const float sa = a.slide.incrementStep, sb = b.slide.incrementStep;
  const Vector3 pa = a.panel.transform().position(), pb = b.panel.transform().position();
  a.world.StepFrames(30);
  b.world.StepFrames(30);
  EXPECT_EQ(a.slide.incrementStep, sa);
  EXPECT_EQ(b.slide.incrementStep, sb);
  EXPECT_EQ(a.panel.transform().position(), pa);
  EXPECT_EQ(b.panel.transform().position(), pb);
  // The flag is static and outlives these worlds; left on, it would freeze the slides of later
  // tests in the same process.
  Custom_Interstitial::custom_ins_started = false;
  a.world.Step();
  EXPECT_GT(a.slide.incrementStep, sa);
}

TEST(curveMove, WaitsForTheRateWindowAndForGiftsUntilTheyAreFirstSeenClosed) {
  Rig<curveMove> rig;
  GameObject& rate = rig.world.CreateObject("RateUs");
  GameObject& gift1 = rig.world.CreateObject("Gift1");
  GameObject& gift2 = rig.world.CreateObject("Gift2");
  rig.slide.rateUs = rate;
  rig.slide.gifts = {gift1, gift2};
  // One gift is closed from the start, to show that a single closed gift does not end the wait
  // while the other is open.
  gift1.SetActive(false);
  rig.world.StepFrames(10);
  EXPECT_EQ(rig.slide.incrementStep, 0) << "the rate window is showing";
  rate.SetActive(false);
  rig.world.StepFrames(10);
  EXPECT_EQ(rig.slide.incrementStep, 0) << "one gift is still showing";
  gift2.SetActive(false);
  rig.world.Step();
  EXPECT_GT(rig.slide.incrementStep, 0);
  // The list is emptied once all its gifts are seen closed, which is why showing gift1 again below
  // holds nothing back.
  EXPECT_TRUE(rig.slide.gifts.empty());
  gift1.SetActive(true);
  const float s = rig.slide.incrementStep;
  rig.world.Step();
  EXPECT_GT(rig.slide.incrementStep, s) << "gifts are not waited on again";
  // With the reference empty, the rate window no longer counts even though it is showing. The last
  // step has no check of its own; it passes by running through.
  rig.slide.rateUs = ObjectRef();
  rate.SetActive(true);
  rig.world.Step();
}

TEST(curveMove, AShowingBehindAPromptKeepsItsPlaceAndJumpsWhenThePromptCloses) {
  // The won panel comes on behind the gift prompt: it must not wait half off the screen.
  Rig<curveMove> rig;
  GameObject& gift = rig.world.CreateObject("Gift");
  rig.slide.gifts = {gift};
  rig.world.StepFrames(10);
  // Had the jump been made at once, the panel would have stood at x -190 for all ten frames.
  ExpectNear(rig.panel.transform().position(), {10, 20, 30}, "held at home", 0);
  gift.SetActive(false);
  rig.slide.curve = AnimationCurve::Linear(0, 0, 1, 0);  // holds the object where the jump left it
  rig.world.Step();
  ExpectNear(rig.panel.transform().position(), {-190, 20, 30}, "jumped once the gift closed", 0.01f);
  rig.world.StepFrames(5);
  ExpectNear(rig.panel.transform().position(), {-190, 20, 30}, "and only once", 0.01f);
}

TEST(curveMove, TheFollowUpPointCallsTheLevelInterfaceOncePerRunWhenAsked) {
  for (bool asked : {false, true}) {
    Rig<curveMove> rig;
    GameObject& gui = rig.world.CreateObject("InGameGUI");
    gui.set_tag("ingamegui");
    GuiProbe& probe = gui.AddComponent<GuiProbe>();
    rig.slide.effect_completed_msg = asked;
    // After 24 frames progress is about 24/60 = 0.4, right at the follow-up point; the call is
    // expected in a frame after that.
    rig.world.StepFrames(24);
    EXPECT_EQ(probe.completed, 0) << "not before the follow-up point";
    // Runs to frame 84, well past the rest at about 60, so a call repeated each frame would show
    // up in the count.
    rig.world.StepFrames(60);
    EXPECT_EQ(probe.completed, asked ? 1 : 0);
    rig.panel.SetActive(false);
    rig.panel.SetActive(true);
    rig.world.StepFrames(60);
    EXPECT_EQ(probe.completed, asked ? 2 : 0) << "once more for the next showing";
  }
  // Nothing in this world carries the interface's tag, so the lookup must cope with finding no
  // object.
  Rig<curveMove> alone;
  alone.slide.effect_completed_msg = true;
  alone.world.StepFrames(60);
  EXPECT_EQ(alone.world.log().Count(LogLevel::Error), 0u) << "no interface in the scene is no fault";
}

TEST(CurveMoveNew, SlidesInLocalSpaceAndCanBePutHomeAtOnce) {
  World world;
  GameObject& parent = world.CreateObject("Canvas");
  // The offset parent keeps local and world places apart: home is x 5 locally but 1005 in the
  // world.
  parent.transform().set_position({1000, 0, 0});
  GameObject& panel = world.CreateObject("Panel", &parent);
  panel.transform().set_localPosition({5, 6, 7});
  CurveMoveNew& slide = panel.AddComponent<CurveMoveNew>();
  slide.curve = Straight();
  ExpectNear(slide.targetToReach, {5, 6, 7}, "", 0);
  world.StepFrames(3);
  EXPECT_LT(panel.transform().localPosition().x, 0) << "still on its way from the jump";
  slide.set_defined_pos();
  ExpectNear(panel.transform().localPosition(), {5, 6, 7}, "", 0);
  // Steps at least one more frame, so the check below also shows that the running slide does not
  // pull the panel away again.
  FramesMoving(world, [&] { return panel.transform().localPosition(); });
  ExpectNear(panel.transform().position(), {1005, 6, 7}, "", 0.5f);
}

}  // namespace
}  // namespace ws::test
