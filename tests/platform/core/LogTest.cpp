// Every log line says where it came from: the behaviour whose code the engine is running, or
// the subsystem that a line without one names.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/World.h"

namespace ws {
namespace {

// Logs once from each kind of call the engine makes into a behaviour.
class Talker : public Behaviour {
 public:
  void Awake() override {
    world().log().Warning("awake");
    // Later runs up to its first co_await inside this call, so its line is logged a frame
    // afterwards and not during Awake.
    StartCoroutine(Later());
  }
  void Start() override { world().log().Warning("start"); }
  void Update() override {
    // Limited to the first call, because the test runs two frames and expects a single update
    // line.
    if (updates_++ == 0) world().log().Warning("update");
  }
  void OnDisable() override { world().log().Warning("disable"); }
  void Shout() { world().log().Warning("op"); }
  Routine Later() {
    co_await next_frame();
    // Reached from the frame loop after resuming, with Awake long finished, and still expected
    // under this behaviour's name.
    world().log().Warning("routine");
  }
  static void Register(Ops<Talker>& ops) { ops.add("Shout", &Talker::Shout); }

 private:
  int updates_ = 0;
};

// Calls into another behaviour from its own frame step: the callee's name holds inside the
// call, the caller's again after it.
class Caller : public Behaviour {
 public:
  // Must be set before the first Step, since Update uses it without a check.
  GameObject* target = nullptr;
  void Update() override {
    if (done_) return;
    done_ = true;
    world().SendMessage(*target, "Shout");
    world().log().Warning("after the call");
  }

 private:
  bool done_ = false;
};

// Keeps text and source in the order logged and drops the level.
std::vector<std::pair<std::string, std::string>> Lines(const Log& log) {
  std::vector<std::pair<std::string, std::string>> out;
  for (const LogEntry& e : log.entries()) out.emplace_back(e.text, e.source);
  return out;
}

TEST(LogSource, LinesFromEveryKindOfCallCarryTheBehavioursTypeName) {
  World world;
  GameObject& o = world.CreateObject("talker");
  const std::string talker = o.AddComponent<Talker>().typeName();
  const std::string caller_type = world.CreateObject("caller").AddComponent<Caller>().typeName();
  world.Find("caller")->GetComponent<Caller>()->target = &o;
  // The talker was created first, so its update line comes before the caller's SendMessage. The
  // second Step adds only the routine's line.
  world.Step();
  world.Step();
  world.log().Warning("outside");
  {
    // Names the source until the block ends. A behaviour called meanwhile logs under its own name,
    // and a source passed to Write wins over the one set here.
    LogSource service("Http");
    world.log().Warning("in a service");
    world.SendMessage(o, "Shout");
    world.log().Write(LogLevel::Warning, "RemoteConfig", "named");
  }
  o.SetActive(false);
  // If both types had the same name, the list below could not show that the caller's name returns
  // after the call.
  ASSERT_NE(talker, caller_type);
  using L = std::vector<std::pair<std::string, std::string>>;
  EXPECT_EQ(Lines(world.log()), (L{{"awake", talker},
                                   {"start", talker},
                                   {"update", talker},
                                   {"op", talker},
                                   {"after the call", caller_type},
                                   {"routine", talker},
                                   {"outside", "engine"},
                                   {"in a service", "Http"},
                                   {"op", talker},
                                   {"named", "RemoteConfig"},
                                   {"disable", talker}}));
}

TEST(Log, LevelNamesReadBackAndLinesShowTheirSource) {
  for (LogLevel l : {LogLevel::Debug, LogLevel::Info, LogLevel::Warning, LogLevel::Error})
    EXPECT_EQ(ParseLogLevel(LogLevelName(l)), l);
  EXPECT_EQ(ParseLogLevel("verbose"), std::nullopt);
  // Names are matched by case: warning, as printed in a log line, is a level and Warning is not.
  EXPECT_EQ(ParseLogLevel("Warning"), std::nullopt);
  EXPECT_LT(LogLevel::Debug, LogLevel::Info);
  EXPECT_LT(LogLevel::Info, LogLevel::Warning);
  EXPECT_LT(LogLevel::Warning, LogLevel::Error);
  EXPECT_EQ(FormatLogLine({LogLevel::Warning, "no clip", "AudioSource"}), "warning [AudioSource]: no clip");
  // Without a source the brackets are left out as well.
  EXPECT_EQ(FormatLogLine({LogLevel::Error, "bare", ""}), "error: bare");
}

}  // namespace
}  // namespace ws
