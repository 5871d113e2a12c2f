/*
 * Drives read_date with a scripted HTTP answer and a stopped clock, then checks the static
 * settings it leaves behind, the warning log and the remote_config trace event. SwitchRig builds
 * the world; Fetch sets the answer, adds a switch and runs the frame in which the answer is heard.
 * The last test skips HTTP and writes the static setting itself to see which objects AdLabel and
 * can_enable leave active.
 */
#include <gtest/gtest.h>

#include "ScriptedHttp.h"
#include "ads/AdLabel.h"
#include "ads/can_enable.h"
#include "ads/read_date.h"
#include "platform/SettingsStore.h"
#include "platform/TraceJson.h"
#include "platform/World.h"
#include "platform/config/RemoteConfig.h"
#include "platform/device/Application.h"

namespace ws::test {
namespace {

constexpr int64_t kWednesday = 1766534400;  // 2025-12-24 00:00 UTC
constexpr int64_t kDay = 86400;

struct SwitchRig {
  // Declared before world, which keeps a pointer to it: members are destroyed in reverse order, so
  // the collector outlives the world.
  TraceCollector trace;
  World world;
  std::shared_ptr<ScriptedHttp> http = std::make_shared<ScriptedHttp>();
  explicit SwitchRig(int64_t now = kWednesday + 12 * 3600) {
    world.traceSink = &trace;
    world.set_service<Http>(http);
    // With a zero offset and a clock stopped at `now`, the weekday does not depend on when or
    // where the test runs.
    world.app().utcOffsetMinutes = 0;
    world.app().clock = [now] { return now; };
    world.service<RemoteConfig>().url = "http://127.0.0.1:9/config.json";
  }
  // A switch is created, asks, and hears the answer on the next frame.
  void Fetch(std::optional<HttpResponse> answer) {
    // ScriptedHttp reads `answer` when it delivers, not at the Get, so it has to be in place
    // before Step.
    http->answer = std::move(answer);
    world.CreateObject("Switch").AddComponent<read_date>();
    world.Step();
  }
};

TEST(read_date, TheRemoteSettingByDayOfTheWeek) {
  struct Case {
    const char* body;
    int64_t day;  // days after a Wednesday
    bool dev_release;
    int setting;
  };
  const Case cases[] = {
      {R"({"Priority": 1})", 0, true, 1},   // Wednesday
      {R"({"Priority": 1})", 4, true, 2},   // Sunday
      {R"({"Priority": 1})", 3, true, 2},   // Saturday
      {R"({"Priority": 1})", 2, true, 1},   // Friday
      {R"({"Priority": 1})", 5, true, 1},   // Monday
      {R"({"Priority": 3})", 1, true, 3},   // Thursday
      {R"({"Priority": 0})", 3, false, 0},  // Saturday: no weekend raise below 1
      {R"({"Priority": -4})", 4, false, -4},
      {R"({"Other": 5})", 4, false, 0},  // absent: 0
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.body) + " day +" + std::to_string(c.day));
    // Day +4 gives 1766534400 + 345600 + 43200 = 1766923200, Sunday noon UTC, where a Priority of
    // 1 must come out as 2.
    SwitchRig rig(kWednesday + c.day * kDay + 12 * 3600);
    rig.Fetch(ScriptedHttp::Body(c.body));
    EXPECT_EQ(read_date::dev_release, c.dev_release);
    EXPECT_EQ(read_date::MyAdSettingValue, c.setting);
    auto events = rig.trace.Named("remote_config");
    ASSERT_EQ(events.size(), 1u);
    // The defaults, -99 here and the opposite flag below, match no expected value, so an event
    // lacking a field fails.
    EXPECT_EQ(events[0].value("ad_setting_value", -99), c.setting);
    EXPECT_EQ(events[0].value("dev_release", !c.dev_release), c.dev_release);
  }
}

TEST(read_date, ABadOrMissingAnswerKeepsTheSettingsInForceWithOneWarning) {
  struct Case {
    const char* name;
    std::optional<HttpResponse> answer;
  };
  // The last two bodies are valid JSON with a usable Priority of 1, so size or depth alone must
  // get them rejected. ScriptedHttp does not apply maxBytes, so the 100,000 characters arrive
  // whole.
  const Case cases[] = {
      {"no answer", std::nullopt},
      {"a 404", ScriptedHttp::Body("not here", 404)},
      {"not JSON", ScriptedHttp::Body("Priority=1")},
      {"not an object", ScriptedHttp::Body("[1]")},
      {"a text", ScriptedHttp::Body(R"({"Priority": "1"})")},
      {"a fraction", ScriptedHttp::Body(R"({"Priority": 1.5})")},
      {"too large for an int", ScriptedHttp::Body(R"({"Priority": 4294967296})")},
      {"huge", ScriptedHttp::Body(R"({"Priority": 1, "pad": ")" + std::string(100000, 'x') + "\"}")},
      {"nested past the bound", ScriptedHttp::Body(R"({"Priority": 1, "pad": )" + std::string(300, '[') + std::string(300, ']') + "}")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SwitchRig rig;
    rig.Fetch(c.answer);
    EXPECT_FALSE(read_date::dev_release);
    EXPECT_EQ(read_date::MyAdSettingValue, 0);
    // A setting of 0 could also come from an accepted 0; the single warning and the absent event
    // show that the answer was turned down.
    EXPECT_EQ(rig.world.log().Count(LogLevel::Warning), 1u);
    EXPECT_TRUE(rig.trace.Named("remote_config").empty());
  }
  // After a good answer, a later bad one changes nothing either.
  SwitchRig rig;
  rig.Fetch(ScriptedHttp::Body(R"({"Priority": 1})"));
  rig.Fetch(ScriptedHttp::Body(R"({"Priority": "x"})"));
  EXPECT_TRUE(read_date::dev_release);
  EXPECT_EQ(read_date::MyAdSettingValue, 1);
}

TEST(read_date, AskesTheConfiguredAddressWithASizeLimit) {
  SwitchRig rig;
  rig.Fetch(ScriptedHttp::Body(R"({"Priority": 1})"));
  ASSERT_EQ(rig.http->urls.size(), 1u);
  EXPECT_EQ(rig.http->urls[0], "http://127.0.0.1:9/config.json");
  EXPECT_LE(rig.http->options[0].maxBytes, 64u * 1024);
}

TEST(read_date, AGoneSwitchIsNotCalledAndStopsListening) {
  SwitchRig rig;
  rig.http->answer = ScriptedHttp::Body(R"({"Priority": 1})");
  GameObject& o = rig.world.CreateObject("Switch");
  o.AddComponent<read_date>();
  EXPECT_EQ(rig.world.service<RemoteConfig>().subscriberCount(), 1u);
  // Destroyed before the frame that would deliver a Priority of 1; had the switch still heard it,
  // dev_release would be true.
  rig.world.Destroy(&o);
  rig.world.Step();
  EXPECT_EQ(rig.world.service<RemoteConfig>().subscriberCount(), 0u);
  EXPECT_FALSE(read_date::dev_release);
}

TEST(AdLabelAndCanEnable, FollowTheSwitchAndAdRemoval) {
  struct Case {
    int setting;
    int remove_ads;
    bool label, remove_button, other;
  };
  // In these rows the label needs setting 2 and the other object needs 1, while the remove button
  // ignores the setting and goes away once ads are removed. Removal does not hide the label.
  for (const Case& c : {Case{0, 0, false, true, false}, Case{1, 0, false, true, true}, Case{2, 0, true, true, true},
                        Case{2, 1, true, false, true}}) {
    SCOPED_TRACE(testing::Message() << "setting " << c.setting << " removed " << c.remove_ads);
    World w;
    read_date::MyAdSettingValue = c.setting;
    w.prefs().SetInt("RemoveAds", c.remove_ads);
    GameObject& label = w.CreateObject("Label");
    label.AddComponent<AdLabel>();
    GameObject& remove = w.CreateObject("Remove");
    remove.AddComponent<can_enable>().is_remove_button = true;
    GameObject& other = w.CreateObject("Other");
    other.AddComponent<can_enable>();
    w.Step();
    EXPECT_EQ(label.activeSelf(), c.label);
    EXPECT_EQ(remove.activeSelf(), c.remove_button);
    EXPECT_EQ(other.activeSelf(), c.other);
  }
}

}  // namespace
}  // namespace ws::test
