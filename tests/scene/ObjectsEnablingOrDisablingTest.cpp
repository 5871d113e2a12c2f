/*
 * Checks how a component on one panel switches other objects as the panel is shown and hidden. A
 * Group wires a single object and a list for each direction, and State turns the six active flags
 * into one string to compare. No frame is stepped, so the switching has to happen within SetActive
 * itself.
 */
#include <gtest/gtest.h>

#include "platform/World.h"
#include "scene/ObjectsEnablingOrDisabling.h"

namespace ws::test {
namespace {

// A group of objects that follow a panel: one of each kind, two in each list.
struct Group {
  World w;
  GameObject& panel = w.CreateObject("Panel");
  GameObject& on = w.CreateObject("On");
  GameObject& off = w.CreateObject("Off");
  GameObject& on1 = w.CreateObject("On1");
  GameObject& on2 = w.CreateObject("On2");
  GameObject& off1 = w.CreateObject("Off1");
  GameObject& off2 = w.CreateObject("Off2");
  ObjectsEnablingOrDisabling* g = nullptr;
  explicit Group(bool need_on_disable) {
    // Hidden while the fields are filled, so a test's first SetActive(true) is a showing with the
    // whole group wired.
    panel.SetActive(false);
    g = &panel.AddComponent<ObjectsEnablingOrDisabling>();
    g->EnableWithThis = on;
    g->DisableWithThis = off;
    // The empty reference in the middle must be skipped without keeping the element after it from
    // being switched.
    g->EnableWithThisMultiple = {on1, ObjectRef{}, on2};
    g->DisableWithThisMultiple = {off1, ObjectRef{}, off2};
    g->NeedOnDisable = need_on_disable;
    for (GameObject* o : {&on, &on1, &on2}) o->SetActive(false);
  }
  // The digits stand for on, off, on1, on2, off1, off2, so "010011" means that off, off1 and off2
  // are showing.
  std::string State() const {
    std::string s;
    for (GameObject* o : {&on, &off, &on1, &on2, &off1, &off2}) s += o->activeSelf() ? '1' : '0';
    return s;
  }
};

TEST(ObjectsEnablingOrDisabling, EnablingSwitchesTheGroupAndDisablingReversesItOnlyWhenAsked) {
  for (bool need : {false, true}) {
    SCOPED_TRACE(need);
    Group g(need);
    EXPECT_EQ(g.State(), "010011");
    g.panel.SetActive(true);
    EXPECT_EQ(g.State(), "101100");
    g.panel.SetActive(false);
    EXPECT_EQ(g.State(), need ? "010011" : "101100");
  }
}

TEST(ObjectsEnablingOrDisabling, ListElementsAlreadyInPlaceAreNotSwitchedAgain) {
  Group g(true);
  int enabled = 0;
  struct Counter : Behaviour {
    int* n;
    explicit Counter(int* count) : n(count) {}
    void OnEnable() override { ++*n; }
  };
  g.on1.SetActive(true);
  g.on1.AddComponent<Counter>(&enabled);
  const int before = enabled;
  g.panel.SetActive(true);
  EXPECT_EQ(enabled, before);  // on1 was already showing
}

}  // namespace
}  // namespace ws::test
