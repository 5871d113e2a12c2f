/*
 * Checks when delayed calls and coroutines run, and what ends them. Waiter records each resumption
 * in seen and each delayed call in pings, and the tests step the world by a known number of frames
 * and compare. Game time moves in steps of 1/60 s multiplied by the time scale, so a wait in
 * seconds is really a count of frames. Routines belong to a behaviour and end when its object is
 * deactivated or destroyed, which the tests follow through the world's RoutineCount.
 */
#include <gtest/gtest.h>

#include "Recorder.h"
#include "platform/TraceJson.h"

namespace ws::test {
namespace {

class Waiter : public Behaviour {
 public:
  std::vector<std::string> seen;
  int pings = 0;
  void Ping() { ++pings; }
  static void Register(Ops<Waiter>& ops) { ops.add("Ping", &Waiter::Ping); }

  Routine Seconds(double s) {
    co_await wait_seconds(s);
    seen.push_back("seconds");
  }
  Routine Frames(long n) {
    co_await wait_frames(n);
    seen.push_back("frames");
  }
  // The coroutine keeps only the pointer, so the bool must outlive the wait.
  Routine Until(const bool* flag) {
    co_await wait_until([flag] { return *flag; });
    seen.push_back("until");
  }
  // Never returns by itself, so it stays in RoutineCount until something outside ends it.
  Routine Forever() {
    for (;;) {
      co_await next_frame();
      seen.push_back("tick");
    }
  }
};

struct TimeTest : ::testing::Test {
  World world;
  Waiter& w = world.CreateObject("w").AddComponent<Waiter>();
};

TEST_F(TimeTest, GameTimeWaitsCountInFixedFramesAndLandOnTheBoundary) {
  w.StartCoroutine(w.Seconds(0.4));
  w.Invoke("Ping", 0.4);
  // 23 frames are about 0.383 s, just short of the wait. Sums of 1/60 can miss 0.4 by a rounding
  // error, and the next frame must count as the boundary all the same.
  world.StepFrames(23);
  EXPECT_TRUE(w.seen.empty());
  EXPECT_EQ(w.pings, 0);
  world.Step();  // 24 frames of 1/60 s = 0.4 s
  EXPECT_EQ(w.seen, std::vector<std::string>{"seconds"});
  EXPECT_EQ(w.pings, 1);
}

TEST_F(TimeTest, TimeScaleZeroFreezesDelayedCallsRoutineWaitsAndGameTimeButNotAudio) {
  w.StartCoroutine(w.Seconds(0.1));
  w.Invoke("Ping", 0.1);
  w.InvokeRepeating("Ping", 0.2, 0.2);
  world.SetTimeScale(0);
  double t0 = world.time();
  double audio0 = world.audioTime();
  // 120 frames are two seconds of audio time, far beyond both delays, yet no game time passes.
  world.StepFrames(120);
  EXPECT_EQ(world.time(), t0);
  EXPECT_EQ(world.deltaTime(), 0.0);
  EXPECT_NEAR(world.unscaledDeltaTime(), 1.0 / 60, 1e-12);
  EXPECT_NEAR(world.audioTime() - audio0, 2.0, 1e-9);
  EXPECT_TRUE(w.seen.empty());
  EXPECT_EQ(w.pings, 0);
  world.SetTimeScale(1);
  // The single call is due at 0.1 s and the repeats at 0.2, 0.4 and 0.6 s of game time, which
  // gives two pings here and four after the next 0.4 s.
  world.StepSeconds(0.2);
  EXPECT_EQ(w.seen, std::vector<std::string>{"seconds"});
  EXPECT_EQ(w.pings, 2);  // the single call and the first repeat
  world.StepSeconds(0.4);
  EXPECT_EQ(w.pings, 4);
  w.CancelInvoke("Ping");
  world.StepSeconds(1);
  EXPECT_EQ(w.pings, 4);
}

TEST_F(TimeTest, FrameAndConditionWaits) {
  bool flag = false;
  w.StartCoroutine(w.Frames(3));
  w.StartCoroutine(w.Until(&flag));
  world.StepFrames(2);
  EXPECT_TRUE(w.seen.empty());
  world.Step();
  EXPECT_EQ(w.seen, std::vector<std::string>{"frames"});
  flag = true;
  world.Step();
  EXPECT_EQ(w.seen, (std::vector<std::string>{"frames", "until"}));
  EXPECT_EQ(world.RoutineCount(), 0u);
}

TEST_F(TimeTest, DeactivatingTheObjectEndsItsRoutinesForGood) {
  w.StartCoroutine(w.Forever());
  world.StepFrames(2);
  EXPECT_EQ(w.seen.size(), 2u);
  w.gameObject().SetActive(false);
  // Checked without a step in between: the routine is dropped by the SetActive call itself.
  EXPECT_EQ(world.RoutineCount(), 0u);
  w.gameObject().SetActive(true);
  world.StepFrames(3);
  EXPECT_EQ(w.seen.size(), 2u) << "routines do not resume on reactivation";
}

TEST_F(TimeTest, StoppingAndDestroyingEndRoutines) {
  RoutineId id = w.StartCoroutine(w.Forever());
  w.StartCoroutine(w.Forever());
  w.StopCoroutine(id);
  EXPECT_EQ(world.RoutineCount(), 1u);
  world.Destroy(&w.gameObject());
  world.Step();
  EXPECT_EQ(world.RoutineCount(), 0u);
}

class SelfStopper : public Behaviour {
 public:
  int after = 0;
  Routine Run() {
    co_await next_frame();
    // The coroutine's own frame is still executing here, so it can be released only after the next
    // suspension. The first increment therefore runs and the second does not.
    gameObject().SetActive(false);  // ends this very routine while it runs
    ++after;
    co_await next_frame();
    ++after;
  }
};

TEST(Routines, ARoutineThatDeactivatesItsOwnObjectFinishesItsStepAndThenEnds) {
  World world;
  auto& s = world.CreateObject("s").AddComponent<SelfStopper>();
  s.StartCoroutine(s.Run());
  world.StepFrames(4);
  EXPECT_EQ(s.after, 1);
  EXPECT_EQ(world.RoutineCount(), 0u);
}

TEST(TimeScale, ChangesAreTracedAndNegativeClampsToZero) {
  World world;
  TraceCollector trace;
  world.traceSink = &trace;
  auto& events = trace.events;
  world.SetTimeScale(0);
  world.SetTimeScale(0);
  world.SetTimeScale(-3);
  world.SetTimeScale(1);
  // Only real changes are traced. The repeated 0 changes nothing, and -3 is clamped to the 0
  // already set, which leaves the steps from 1 to 0 and back.
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0]["event"], "time_scale");
  EXPECT_EQ(events[0]["value"], 0.0);
  EXPECT_EQ(events[1]["value"], 1.0);
}

}  // namespace
}  // namespace ws::test

namespace ws::test {
namespace {

TEST(Destroy, EndsTheDelayedCallsAndRoutinesOfTheDestroyedOnlyAndFreesTheirMemory) {
  World world;
  auto& gone = world.CreateObject("gone").AddComponent<Waiter>();
  auto& kept = world.CreateObject("kept").AddComponent<Waiter>();
  for (Waiter* w : {&gone, &kept}) {
    // With delay and interval both 0 the call comes once per frame, not endlessly within one.
    w->InvokeRepeating("Ping", 0, 0);
    w->StartCoroutine(w->Forever());
  }
  world.Step();
  world.Destroy(&gone.gameObject());
  world.Step();
  EXPECT_EQ(world.RoutineCount(), 1u);
  EXPECT_EQ(world.Find("gone"), nullptr);
  // Counts are taken after the destruction, so the three frames that follow must add exactly three
  // to each.
  int pings = kept.pings;
  size_t ticks = kept.seen.size();
  world.StepFrames(3);  // under ASan a call into the freed behaviour would fail here
  EXPECT_EQ(kept.pings, pings + 3);
  EXPECT_EQ(kept.seen.size(), ticks + 3);
}

}  // namespace
}  // namespace ws::test
