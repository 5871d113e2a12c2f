/*
 * Checks the input state a game reads in each frame against what a feeder put in between frames.
 * Keys, buttons, axes and touches are fed through calls such as PressKey and MoveTouch and read
 * back through the getters; EndFrame then closes the frame, dropping one-frame edges, bringing out
 * a release that was held back and letting touches rest or leave. Tests that span several frames
 * therefore keep to the order feed, check, EndFrame. The last test goes another way: it sends
 * pointer events straight to a game object and checks which of its behaviours hear them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/World.h"
#include "platform/input/Input.h"

namespace ws {
namespace {

TEST(Input, KeysAndButtonsShowTheirEdgesForOneFrame) {
  World w;
  Input& in = w.input();
  in.PressKey(KeyCode::LeftAlt);
  in.PressMouseButton(1);
  EXPECT_TRUE(in.GetKeyDown(KeyCode::LeftAlt));
  EXPECT_TRUE(in.GetKey(KeyCode::LeftAlt));
  EXPECT_TRUE(in.GetMouseButtonDown(1));
  EXPECT_TRUE(in.GetKey(KeyCode::Mouse1)) << "mouse buttons are keys too";
  EXPECT_FALSE(in.GetMouseButton(0));
  w.Step();
  in.EndFrame();

  EXPECT_FALSE(in.GetKeyDown(KeyCode::LeftAlt)) << "down lasts one frame";
  EXPECT_TRUE(in.GetKey(KeyCode::LeftAlt)) << "held lasts until released";
  in.PressKey(KeyCode::LeftAlt);
  EXPECT_FALSE(in.GetKeyDown(KeyCode::LeftAlt)) << "pressing a held key again is not a new press";
  in.ReleaseMouseButton(1);
  EXPECT_TRUE(in.GetMouseButtonUp(1));
  EXPECT_FALSE(in.GetMouseButton(1));
  in.EndFrame();
  in.EndFrame();  // twice is harmless
  EXPECT_FALSE(in.GetMouseButtonUp(1));
  // Alt was never released, so it is still held after three EndFrame calls, while the button's up
  // edge is gone.
  EXPECT_TRUE(in.GetKey(KeyCode::LeftAlt));

  EXPECT_FALSE(in.GetMouseButton(7)) << "no such button";
  // Mouse buttons are read as keys too, so a button number out of range must be dropped and not
  // mark some other key as held.
  in.PressMouseButton(-1);
  EXPECT_FALSE(in.GetKey(KeyCode::None));
}

// Presses and releases fed between two frames, as the window feeds a quick click or an input
// tool's tap: each frame shows what the game must see, nothing is lost and nothing sticks.
TEST(Input, PressesAndReleasesBetweenTwoFramesAreAllSeen) {
  // What the three getters must return in one frame. They do not exclude each other: a held key
  // that is released and pressed again between frames reads held, down and up together.
  struct Frame {
    bool held, down, up;
  };
  struct Case {
    const char* name;
    bool held_before;          // held through the frame before
    std::vector<bool> events;  // true: press, false: release, all before frame 1
    std::vector<Frame> frames;
  } cases[] = {
      {"a click", false, {true, false}, {{true, true, false}, {false, false, true}, {false, false, false}}},
      {"a double click", false, {true, false, true, false}, {{true, true, false}, {false, false, true}, {false, false, false}}},
      {"pressed, released, pressed again", false, {true, false, true}, {{true, true, false}, {true, false, false}}},
      {"a held key released and pressed again", true, {false, true}, {{true, true, true}, {true, false, false}}},
      {"a held key released", true, {false}, {{false, false, true}, {false, false, false}}},
      {"a press", false, {true}, {{true, true, false}, {true, false, false}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Input in;
    // EndFrame uses up the down edge here, so the key enters frame 1 held but not newly pressed.
    if (c.held_before) {
      in.PressKey(KeyCode::Space);
      in.PressMouseButton(0);
      in.EndFrame();
    }
    // Space and mouse button 0 get the same events, so one table covers both kinds of input.
    for (bool press : c.events) {
      if (press) {
        in.PressKey(KeyCode::Space);
        in.PressMouseButton(0);
      } else {
        in.ReleaseKey(KeyCode::Space);
        in.ReleaseMouseButton(0);
      }
    }
    // A release that follows its press within the same frame is shown one frame later: a click
    // reads held and down in frame 1, up in frame 2 and nothing in frame 3. A double click reads
    // exactly the same, so its second press is merged into the first. If the last event is a
    // press, as in press, release, press, the key stays held and no up edge appears.
    for (size_t f = 0; f < c.frames.size(); ++f) {
      SCOPED_TRACE(testing::Message() << "frame " << f + 1);
      const Frame& want = c.frames[f];
      EXPECT_EQ(in.GetKey(KeyCode::Space), want.held);
      EXPECT_EQ(in.GetKeyDown(KeyCode::Space), want.down);
      EXPECT_EQ(in.GetKeyUp(KeyCode::Space), want.up);
      EXPECT_EQ(in.GetMouseButton(0), want.held);
      EXPECT_EQ(in.GetMouseButtonDown(0), want.down);
      EXPECT_EQ(in.GetMouseButtonUp(0), want.up);
      in.EndFrame();
    }
  }
}

TEST(Input, PointerPositionAndAxes) {
  Input in;
  in.SetMousePosition({320, 200});
  // The position is set with two coordinates and read back with three, z being 0.
  EXPECT_EQ(in.mousePosition(), (Vector3{320, 200, 0}));
  EXPECT_EQ(in.GetAxis("Horizontal"), 0) << "never set";
  in.SetAxis("Horizontal", -0.5f);
  in.SetAxis("Vertical", 1);
  in.EndFrame();
  EXPECT_EQ(in.GetAxis("Horizontal"), -0.5f) << "an axis holds until the feeder changes it";
  EXPECT_EQ(in.GetAxis("Vertical"), 1);
  EXPECT_EQ(in.GetAxis("vertical"), 0) << "names are case-sensitive";
}

// One frame of a touch script: feed makes the calls of that frame, and expect is the touch list as
// read before EndFrame. As feed is a plain function pointer, the lambdas in the table cannot
// capture anything.
struct TouchStep {
  const char* what;
  void (*feed)(Input&);
  std::vector<std::pair<int, TouchPhase>> expect;  // finger, phase, in list order
};

TEST(Input, TouchPhasesFrameByFrame) {
  const TouchStep steps[] = {
      {"two fingers down", [](Input& in) { in.BeginTouch(3, {100, 400}); in.BeginTouch(5, {900, 100}); },
       {{3, TouchPhase::Began}, {5, TouchPhase::Began}}},
      {"nothing fed: both rest", [](Input&) {}, {{3, TouchPhase::Stationary}, {5, TouchPhase::Stationary}}},
      {"finger 3 drags", [](Input& in) { in.MoveTouch(3, {100, 200}); },
       {{3, TouchPhase::Moved}, {5, TouchPhase::Stationary}}},
      {"moved to where it was: stationary", [](Input& in) { in.MoveTouch(3, {100, 200}); },
       {{3, TouchPhase::Stationary}, {5, TouchPhase::Stationary}}},
      {"3 lifts, 5 is cancelled", [](Input& in) { in.EndTouch(3); in.CancelTouch(5); },
       {{3, TouchPhase::Ended}, {5, TouchPhase::Canceled}}},
      {"gone", [](Input&) {}, {}},
      {"a tap inside one frame", [](Input& in) { in.BeginTouch(1, {5, 5}); in.EndTouch(1); },
       {{1, TouchPhase::Began}}},
      {"the tap ends in the next frame", [](Input&) {}, {{1, TouchPhase::Ended}}},
      {"unknown fingers are ignored", [](Input& in) { in.MoveTouch(9, {1, 1}); in.EndTouch(9); }, {}},
  };
  // One Input lives through all the steps, so each step starts from the touches the previous one
  // left, and the rows cannot be reordered.
  Input in;
  for (const TouchStep& s : steps) {
    s.feed(in);
    // This has to be an ASSERT: the loop below indexes up to the expected size, and a shorter list
    // would put GetTouch out of range.
    ASSERT_EQ(in.touchCount(), static_cast<int>(s.expect.size())) << s.what;
    // The index is a place in the list and not a finger id; finger 3 comes before finger 5 because
    // it touched down first.
    for (size_t i = 0; i < s.expect.size(); ++i) {
      EXPECT_EQ(in.GetTouch(static_cast<int>(i)).fingerId, s.expect[i].first) << s.what;
      EXPECT_EQ(in.GetTouch(static_cast<int>(i)).phase, s.expect[i].second) << s.what;
    }
    // Here touches that began or moved come to rest and ended or cancelled ones leave the list. A
    // tap that began and ended in one frame reads Began first, stays for one more frame as Ended,
    // and only then goes.
    in.EndFrame();
  }
}

TEST(Input, TouchDeltaAddsUpWithinAFrame) {
  Input in;
  in.BeginTouch(0, {400, 400});
  in.MoveTouch(0, {400, 380});
  // The finger has already moved by 20 here, yet Began wins over Moved, so the game cannot miss
  // the start of a touch.
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Began) << "a touch that began this frame reads Began";
  in.EndFrame();
  in.MoveTouch(0, {410, 350});
  in.MoveTouch(0, {420, 300});
  // The delta runs from where the frame started: (400, 380) to (410, 350) to (420, 300) adds up to
  // (20, -80), not just the last move's (10, -50).
  EXPECT_EQ(in.GetTouch(0).deltaPosition, (Vector2{20, 80 - 160}));
  EXPECT_EQ(in.GetTouch(0).position, (Vector2{420, 300}));
  in.EndFrame();
  EXPECT_EQ(in.GetTouch(0).deltaPosition, (Vector2{}));
}

// Writes each pointer event it hears into a journal as label.kind@x, for example a.down@42.
// Several behaviours can share one journal, which then also shows the order in which they were
// called.
class PointerLog : public Behaviour {
 public:
  explicit PointerLog(std::shared_ptr<std::vector<std::string>> j, std::string n)
      : journal(std::move(j)), label(std::move(n)) {}
  std::shared_ptr<std::vector<std::string>> journal;
  std::string label;
  void OnPointerDown(const PointerEventData& e) override { note("down", e); }
  void OnPointerUp(const PointerEventData& e) override { note("up", e); }
  void OnDrag(const PointerEventData& e) override { note("drag", e); }
  void OnPointerEnter(const PointerEventData& e) override { note("enter", e); }
  void OnPointerExit(const PointerEventData& e) override { note("exit", e); }
  void note(const char* what, const PointerEventData& e) {
    journal->push_back(label + "." + what + "@" + std::to_string(static_cast<int>(e.position.x)));
  }
};

TEST(Input, PointerEventsReachEveryEnabledBehaviourOfAnActiveObject) {
  World w;
  auto journal = std::make_shared<std::vector<std::string>>();
  auto& knob = w.CreateObject("knob");
  auto& a = knob.AddComponent<PointerLog>(journal, "a");
  knob.AddComponent<PointerLog>(journal, "b");
  PointerEventData at{0, {42, 7}, {}, 0};

  const std::pair<PointerEvent, const char*> kinds[] = {{PointerEvent::Down, "down"},
                                                        {PointerEvent::Up, "up"},
                                                        {PointerEvent::Drag, "drag"},
                                                        {PointerEvent::Enter, "enter"},
                                                        {PointerEvent::Exit, "exit"}};
  // Both behaviours hear every kind of event, in the order in which they were added to the object.
  for (auto [kind, name] : kinds) {
    journal->clear();
    SendPointerEvent(knob, kind, at);
    EXPECT_EQ(*journal, (std::vector<std::string>{std::string("a.") + name + "@42",
                                                  std::string("b.") + name + "@42"}));
  }
  journal->clear();
  // Disabling works per behaviour: b sits on the same object and still hears the event.
  a.set_enabled(false);
  SendPointerEvent(knob, PointerEvent::Down, at);
  EXPECT_EQ(*journal, (std::vector<std::string>{"b.down@42"})) << "a disabled behaviour hears nothing";
  journal->clear();
  // Here b is itself still enabled; the inactive object alone is enough to silence it.
  knob.SetActive(false);
  SendPointerEvent(knob, PointerEvent::Down, at);
  EXPECT_TRUE(journal->empty()) << "an inactive object hears nothing";
}

}  // namespace
}  // namespace ws
