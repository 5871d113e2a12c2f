/*
 * Checks a drag pad that turns a separate character in steps of ten degrees. Pointer events and
 * button messages go straight to the pad and the character's rotation is read right after, with no
 * frame stepped in between. The direction of a turn comes from comparing a drag with the last
 * remembered pointer place.
 */
#include <gtest/gtest.h>

#include "platform/SettingsStore.h"
#include "platform/World.h"
#include "platform/input/Input.h"
#include "scene/RotatingCharacters.h"

namespace ws::test {
namespace {

struct Turntable {
  World w;
  GameObject& character = w.CreateObject("Soldier");
  GameObject& pad = w.CreateObject("DragPad");
  RotatingCharacters& r = pad.AddComponent<RotatingCharacters>();
  Turntable() { r.Character = character; }
  // The mouse stays put: the event's own pointer is the one that counts (a finger's, say).
  static PointerEventData At(float x) {
    PointerEventData e;
    e.position = {x, 100};
    return e;
  }
  void Press(float x) { SendPointerEvent(pad, PointerEvent::Down, At(x)); }
  void Drag(float x) { SendPointerEvent(pad, PointerEvent::Drag, At(x)); }
  float Yaw() const { return character.transform().eulerAngles().y; }
};

TEST(RotatingCharacters, EveryDragEventTurnsTenDegreesTheWayThePointerWentHoweverFar) {
  // A drag to the right takes 10 degrees off, which reads back as 350; a new Turntable for each
  // case keeps the turns from adding up.
  struct Case {
    float to;
    float yaw;
  } cases[] = {{501, 350}, {600, 350}, {499, 10}, {400, 10}, {500, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.to);
    Turntable t;
    t.Press(500);
    t.Drag(c.to);
    EXPECT_NEAR(t.Yaw(), c.yaw, 0.01f);
  }
}

// If the mark stayed at the press, 505 would still count as right of 500 and the yaw would go to
// -20 instead of back to 0.
TEST(RotatingCharacters, OnlyAMoveIsRemembered) {
  Turntable t;
  t.Press(500);
  t.Drag(500);  // no move: 500 stays the mark
  t.Drag(510);  // right of it: -10
  t.Drag(505);  // left of 510: back to 0
  t.Drag(505);
  EXPECT_NEAR(t.Yaw(), 0, 0.01f);
  t.Drag(504);
  EXPECT_NEAR(t.Yaw(), 10, 0.01f);
}

TEST(RotatingCharacters, ButtonsTurnAboutTheCharactersOwnUpAndAnEmptyCharacterIsSkipped) {
  Turntable t;
  // Tilted so that the character's own up differs from the world's; the turn multiplied on the
  // right below is one about its own axis.
  t.character.transform().set_rotation(Quaternion::Euler({0, 0, 90}));
  t.pad.SendMessage("RotateRight");
  EXPECT_NEAR(Quaternion::Angle(t.character.transform().rotation(),
                                Quaternion::Euler({0, 0, 90}) * Quaternion::AngleAxis(10, {0, 1, 0})),
              0.0f, 0.05f);
  t.w.Destroy(&t.character);
  t.pad.SendMessage("RotateLeft");  // nothing to turn
}

}  // namespace
}  // namespace ws::test
