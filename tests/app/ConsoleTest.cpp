#include <gtest/gtest.h>

#include "app/Console.h"
#include "platform/SettingsStore.h"
#include "platform/ui/Widgets.h"

namespace ws {
namespace {

class Door : public Behaviour {
 public:
  int opened = 0;
  std::string said;
  void Open() { ++opened; }
  void Say(std::string s) { said = s; }
  void Take(int n) { opened += n; }
  static void Register(Ops<Door>& ops) {
    ops.add("Open", &Door::Open).add("Say", &Door::Say).add("Take", &Door::Take);
  }
};

struct ConsoleTest : ::testing::Test {
  World world;
  Console console{world};
  Door* door = nullptr;
  void SetUp() override {
    world.RegisterScene("first", 0, [&](World& w) {
      auto& canvas = w.CreateObject("Canvas");
      auto& dialog = w.CreateObject("Consent Dialog", &canvas);
      auto& yes = w.CreateObject("Yes", &dialog);
      door = &yes.AddComponent<Door>();
      yes.AddComponent<Text>().text = "Agree and play";
      yes.AddComponent<Button>().onClick.persistent.push_back(Binding::Make(*door, "Open"));
      auto& hidden = w.CreateObject("Hidden", &canvas);
      hidden.SetActive(false);
      w.CreateObject("Main Camera").set_tag("MainCamera");
    });
    world.LoadSceneNow("first");
  }
};

TEST_F(ConsoleTest, AnswersEachCommandOnOneLine) {
  struct Case {
    const char* command;
    const char* answer;
  };
  const Case cases[] = {
      {"scene", "first 0"},
      {"step 3", "frame 3"},
      {"wait 0.5", "frame 33 time 0.550"},
      {"active \"Canvas/Consent Dialog/Yes\"", "true"},
      {"active Canvas/Hidden", "false"},
      {"text \"Canvas/Consent Dialog/Yes\"", "Agree and play"},
      {"press \"Canvas/Consent Dialog/Yes\"", "pressed"},
      {"send \"Canvas/Consent Dialog/Yes\" Say hello", "sent"},
      {"send \"Canvas/Consent Dialog/Yes\" Take 2", "sent"},
      {"pref coins", "absent"},
      {"timescale", "1"},
      {"tree Canvas/Hidden", R"([{"name":"Hidden","active":false}])"},
  };
  for (const Case& c : cases) EXPECT_EQ(console.Execute(c.command), c.answer) << c.command;
  EXPECT_EQ(door->opened, 3);
  EXPECT_EQ(door->said, "hello");
  world.prefs().SetFloat("music_value", 0.5f);
  EXPECT_EQ(console.Execute("pref music_value"), "float 0.5");
  EXPECT_FALSE(console.quit());
  EXPECT_EQ(console.Execute("quit"), "bye");
  EXPECT_TRUE(console.quit());
}

TEST_F(ConsoleTest, MistakesGetAOneLineErrorAndChangeNothing) {
  const char* bad[] = {
      "",
      "dance",
      "step",
      "step -1",
      "step many",
      "wait forever",
      "active Nowhere",
      "text Canvas",
      "press Canvas/Hidden",
      "press Canvas",
      "send Canvas Open",
      "send \"Canvas/Consent Dialog/Yes\" Take word",
      "tree a b",
  };
  for (const char* c : bad) {
    std::string answer = console.Execute(c);
    EXPECT_EQ(answer.rfind("error: ", 0), 0u) << c << " -> " << answer;
    EXPECT_EQ(answer.find('\n'), std::string::npos) << c;
  }
  EXPECT_EQ(door->opened, 0);
  EXPECT_EQ(world.frameCount(), 0);
}

TEST_F(ConsoleTest, WaitRefusesFrozenTime) {
  world.SetTimeScale(0);
  EXPECT_EQ(console.Execute("wait 1"), "error: game time is frozen (time scale 0)");
  EXPECT_EQ(console.Execute("timescale"), "0");
}

TEST(ConsoleWords, QuotesAndArguments) {
  EXPECT_EQ(Console::Split(R"(send "Main Camera" Click)"),
            (std::vector<std::string>{"send", "Main Camera", "Click"}));
  EXPECT_EQ(Console::Split("  step   2 "), (std::vector<std::string>{"step", "2"}));
  EXPECT_EQ(Console::Split(R"(send a b "")"), (std::vector<std::string>{"send", "a", "b", ""}));
  EXPECT_EQ(KindOf(Console::ParseArg("7")), ArgKind::Int);
  EXPECT_EQ(KindOf(Console::ParseArg("0.5")), ArgKind::Float);
  EXPECT_EQ(KindOf(Console::ParseArg("true")), ArgKind::Bool);
  EXPECT_EQ(KindOf(Console::ParseArg("main_menu")), ArgKind::String);
  EXPECT_EQ(KindOf(Console::ParseArg("99999999999")), ArgKind::Float) << "too big for an int";
}

}  // namespace
}  // namespace ws
