// Every named message leaves a message_sent line in the trace, receiver or not.
#include <gtest/gtest.h>

#include "platform/TraceJson.h"
#include "platform/World.h"

namespace ws {
namespace {

class Radio : public Behaviour {
 public:
  int calls = 0;
  void Ping() { ++calls; }
  void Tune(float) { ++calls; }
  void Point(ObjectRef) { ++calls; }
  static void Register(Ops<Radio>& ops) {
    ops.add("Ping", &Radio::Ping).add("Tune", &Radio::Tune).add("Point", &Radio::Point);
  }
};

// Members are built in declaration order, so the world exists before the objects made in it, and
// tower exists before it gets its Radio. Making tower a child of base is what gives the traced
// path two parts, Base/Radio Tower.
struct MessageTraceTest : ::testing::Test {
  World world;
  GameObject& base = world.CreateObject("Base");
  GameObject& tower = world.CreateObject("Radio Tower", &base);
  Radio& radio = tower.AddComponent<Radio>();
  std::vector<std::string> lines;
  // Other events are dropped here, so the test can demand exactly one line per message whatever
  // else the world traces.
  JsonTraceSink sink{[this](const auto& e) {
    if (e.value("event", "") == "message_sent") lines.push_back(e.dump());
  }};
  void SetUp() override { world.traceSink = &sink; }
};

TEST_F(MessageTraceTest, NamesTargetMessageArgumentAndDelivery) {
  struct Case {
    const char* name;
    Arg arg;
    bool active;
    const char* line;
  };
  // Five of these rows are delivered, which is the total radio.calls must reach at the end. An int
  // fits the float parameter of Tune, while a bool or a string does not, and an empty ObjectRef
  // still counts as a delivered argument.
  const Case cases[] = {
      {"Ping", {}, true, R"("target":"Base/Radio Tower","name":"Ping","arg":null,"delivered":true})"},
      {"Tune", Arg{3}, true, R"("name":"Tune","arg":3,"delivered":true})"},
      {"Tune", Arg{0.1f}, true, R"("name":"Tune","arg":0.1,"delivered":true})"},
      {"Tune", Arg{true}, true, R"("name":"Tune","arg":true,"delivered":false})"},
      {"Tune", Arg{std::string("fm")}, true, R"("name":"Tune","arg":"fm","delivered":false})"},
      {"Point", Arg{ObjectRef(base)}, true, R"("name":"Point","arg":"Base","delivered":true})"},
      {"Point", Arg{ObjectRef()}, true, R"("name":"Point","arg":null,"delivered":true})"},
      {"Jam", {}, true, R"("name":"Jam","arg":null,"delivered":false})"},
      {"Ping", {}, false, R"("name":"Ping","arg":null,"delivered":false})"},
  };
  for (const Case& c : cases) {
    lines.clear();
    tower.SetActive(c.active);
    world.SendMessage(tower, c.name, c.arg, false);
    ASSERT_EQ(lines.size(), 1u) << c.name;
    // The world is never stepped, so the frame stays 0. Searching with rfind from position 0 makes
    // this a prefix test.
    EXPECT_EQ(lines[0].rfind(R"({"event":"message_sent","frame":0,)", 0), 0u) << lines[0];
    EXPECT_NE(lines[0].find(c.line), std::string::npos) << lines[0];
  }
  EXPECT_EQ(radio.calls, 5);
}

TEST_F(MessageTraceTest, ComesBeforeWhatTheReceiverTraces) {
  class Echo : public Behaviour {
   public:
    void Shout() { world().Trace("echoed"); }
    static void Register(Ops<Echo>& ops) { ops.add("Shout", &Echo::Shout); }
  };
  tower.AddComponent<Echo>();
  std::vector<std::string> events;
  JsonTraceSink order([&](const auto& e) { events.push_back(e.value("event", "")); });
  world.traceSink = &order;
  // Radio has no Shout: the call goes through the object to the Echo beside it.
  radio.SendMessage("Shout");
  EXPECT_EQ(events, (std::vector<std::string>{"message_sent", "echoed"}));
}

}  // namespace
}  // namespace ws
