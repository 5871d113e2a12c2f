// Finding behaviours by type: the answers are dynamic_cast's, however often they are asked,
// through a second base class too.
#include <gtest/gtest.h>

#include "platform/World.h"

namespace ws::test {
namespace {

struct Named {
  virtual ~Named() = default;
  int tag = 7;
};
class Walker : public Behaviour {
 public:
  static void Register(Ops<Walker>&) {}
};
class Runner : public Walker {
 public:
  static void Register(Ops<Runner>&) {}
};
// A second base after Behaviour: its part of the object sits at an offset.
class Singer : public Behaviour, public Named {
 public:
  int voice = 3;
  static void Register(Ops<Singer>&) {}
};

TEST(GetComponent, AnswersAsDynamicCastDoesEveryTimeAndThroughEveryBase) {
  World world;
  GameObject& a = world.CreateObject("a");
  GameObject& b = world.CreateObject("b");
  Singer& singer = a.AddComponent<Singer>();
  Runner& runner = a.AddComponent<Runner>();
  Walker& walker = b.AddComponent<Walker>();
  for (int round = 0; round < 20; ++round) {
    SCOPED_TRACE(round);
    EXPECT_EQ(a.GetComponent<Singer>(), &singer);
    EXPECT_EQ(a.GetComponent<Walker>(), static_cast<Walker*>(&runner)) << "a runner is a walker";
    EXPECT_EQ(a.GetComponent<Runner>(), &runner);
    Named* named = a.GetComponent<Named>();
    ASSERT_EQ(named, static_cast<Named*>(&singer));
    EXPECT_EQ(named->tag, 7);
    EXPECT_EQ(b.GetComponent<Walker>(), &walker);
    EXPECT_EQ(b.GetComponent<Runner>(), nullptr) << "a walker is no runner";
    EXPECT_EQ(b.GetComponent<Singer>(), nullptr);
    EXPECT_EQ(b.GetComponent<Named>(), nullptr);
    EXPECT_EQ(a.GetComponents<Walker>().size(), 1u);
    EXPECT_EQ(a.GetComponents<Behaviour>().size(), 2u);
  }
  // Many other types asked in between push the remembered answers out; they come back right.
  GameObject& c = world.CreateObject("c");
  c.AddComponent<Runner>();
  for (int round = 0; round < 3; ++round) {
    EXPECT_NE(c.GetComponent<Walker>(), nullptr);
    EXPECT_EQ(c.GetComponent<Singer>(), nullptr);
    EXPECT_EQ(a.GetComponent<Named>(), static_cast<Named*>(&singer));
  }
}

}  // namespace
}  // namespace ws::test
