/*
 * Exercises the services a world offers beside its objects: random numbers, stored settings, the
 * event trace, resets of static values and the log. Random and MemoryStore are tested on their
 * own, the others through a World. Settings writes and logged errors end up in the world's trace
 * sink, so those tests attach a TraceCollector first and then read the events back. The trace test
 * compares exact bytes, including field order and number format.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "platform/Random.h"
#include "platform/SettingsStore.h"
#include "platform/Statics.h"
#include "platform/TraceJson.h"
#include "platform/World.h"

namespace ws {
namespace {

TEST(Random, RangesAreHalfOpenForIntsAndClosedForFloatsAndSeeded) {
  Random r(7);
  bool saw_low = false;
  // The values may be 3, 4 or 5. The fixed seed makes the draws repeat from run to run, so the
  // check for the low end does not depend on luck.
  for (int i = 0; i < 2000; ++i) {
    int v = r.Range(3, 6);
    ASSERT_GE(v, 3);
    ASSERT_LT(v, 6);
    saw_low |= v == 3;
    float f = r.Range(-1.0f, 1.0f);
    ASSERT_GE(f, -1.0f);
    ASSERT_LE(f, 1.0f);
  }
  EXPECT_TRUE(saw_low);
  EXPECT_EQ(r.Range(5, 5), 5) << "an empty range gives its start";
  Random a(42), b(42);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(a.Range(0, 1000), b.Range(0, 1000));
  Random q;
  // With a range of five values, 7 becomes 7 - 5 = 2 and -1 becomes -1 + 5 = 4. A plain C++
  // remainder would leave -1 negative and outside the range.
  q.QueueInts({2, 7, -1});
  EXPECT_EQ(q.Range(0, 5), 2);
  EXPECT_EQ(q.Range(0, 5), 2) << "queued draws wrap into the range";
  EXPECT_EQ(q.Range(0, 5), 4);
}

TEST(Settings, TypedValuesWithCallerDefaults) {
  MemoryStore s;
  s.SetInt("coins", 30);
  s.SetFloat("volume", 0.5f);
  s.SetString("Music", "yes");
  s.SetInt("zero", 0);
  struct Case {
    const char* key;
    int i;
    float f;
    std::string str;
  };
  const Case cases[] = {
      {"coins", 30, 0.0f, ""}, {"volume", 0, 0.5f, ""}, {"Music", 0, 0.0f, "yes"}, {"absent", 0, 0.0f, ""}};
  // Each key is read as all three types, and only the type it was stored with gives the value; the
  // others give 0 or empty text.
  for (const Case& c : cases) {
    EXPECT_EQ(s.GetInt(c.key), c.i) << c.key;
    EXPECT_EQ(s.GetFloat(c.key), c.f) << c.key;
    EXPECT_EQ(s.GetString(c.key), c.str) << c.key;
  }
  EXPECT_EQ(s.GetInt("volume", 7), 7) << "another type reads as the caller's default";
  EXPECT_EQ(s.GetString("coins", "d"), "d");
  EXPECT_EQ(s.GetFloat("absent", 2.5f), 2.5f);
  EXPECT_TRUE(s.HasKey("zero")) << "presence tells a stored 0 from an absent key";
  EXPECT_FALSE(s.HasKey("absent"));
  s.SetString("coins", "many");
  EXPECT_EQ(s.GetInt("coins", -1), -1) << "a key keeps only its last type";
  // Writing coins a second time replaced its entry, so four keys remain. Music comes first
  // although coins was written first, as in byte order, where capitals precede small letters.
  auto list = s.List();
  ASSERT_EQ(list.size(), 4u);
  EXPECT_EQ(list.front().first, "Music");
}

TEST(Settings, WritesAreTracedWithKeyTypeAndValue) {
  World world;
  TraceCollector trace;
  world.traceSink = &trace;
  auto& events = trace.events;
  world.prefs().SetFloat("music_value", 0.5f);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].dump(),
            R"({"event":"setting_written","frame":0,"key":"music_value","type":"float","value":0.5})");
}

// Every kind of field a behaviour traces, written as the runner writes it: the bytes are what
// outside tools parse.
TEST(Trace, FieldsOfEveryKindBecomeOneJsonLineInTheirOrder) {
  World world;
  std::ostringstream out;
  JsonLinesSink lines(out);
  world.traceSink = &lines;
  std::string name = "Pistol";
  std::vector<float> xs{0.5f, 2};
  std::vector<Vector3> points{{1, 2, 3}, {0, 0, -1}};
  std::vector<std::string> errors{"no waves", "bad \"band\""};
  size_t enemies = 12;
  // The float 0.1f is widened to double and shows its extra digits, whole floats keep a ".0", and
  // 5000000000 is too large for 32 bits. The text "1" must stay a quoted string.
  world.Trace("sample", {{"level", 3}, {"big", 5000000000L}, {"enemies", enemies}, {"ratio", 0.25},
                         {"volume", 0.1f}, {"won", true}, {"gun", name}, {"route", std::string_view("direct")},
                         {"scene", "1"}, {"at", Vector3{1.5f, 0, -2}}, {"xs", xs}, {"points", points},
                         {"errors", errors}, {"arg", nullptr}});
  world.Trace("empty");
  // With no sink attached, tracing does nothing, so "unseen" must be missing from the output.
  world.traceSink = nullptr;
  world.Trace("unseen", {{"level", 1}});
  EXPECT_EQ(out.str(),
            R"({"event":"sample","frame":0,"level":3,"big":5000000000,"enemies":12,"ratio":0.25,)"
            R"("volume":0.10000000149011612,"won":true,"gun":"Pistol","route":"direct","scene":"1",)"
            R"("at":[1.5,0.0,-2.0],"xs":[0.5,2.0],"points":[[1.0,2.0,3.0],[0.0,0.0,-1.0]],)"
            R"("errors":["no waves","bad \"band\""],"arg":null})"
            "\n"
            R"({"event":"empty","frame":0})"
            "\n");
}

struct Counter {
  static int value;
  static void Reset() { value = 1; }
  // Initialising this member registers Reset as a side effect; the bool itself is not read here.
  inline static const bool registered_ = StaticResets::Add(&Counter::Reset);
};
int Counter::value = 1;

TEST(Statics, EveryNewWorldStartsFromTheInitialValues) {
  { World w; Counter::value = 9; }
  // The first world is gone, but the static still holds 9. Constructing this one is what runs
  // Reset and brings back 1.
  World fresh;
  EXPECT_EQ(Counter::value, 1);
}

TEST(Log, ErrorsReachTheTraceAndTheSink) {
  World world;
  std::vector<std::string> printed;
  TraceCollector trace;
  world.traceSink = &trace;
  auto& events = trace.events;
  world.log().sink = [&](const LogEntry& e) { printed.push_back(e.text); };
  world.log().Debug("hello");
  world.log().Error("broken");
  EXPECT_EQ(printed, (std::vector<std::string>{"hello", "broken"}));
  // The log's sink gets both entries, while only the error becomes a trace event.
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0]["text"], "broken");
}

}  // namespace
}  // namespace ws
