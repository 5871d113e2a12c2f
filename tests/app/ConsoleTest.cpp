/*
 * Sends text commands to a Console over a small World and checks both the one-line answer and what
 * happened to the objects behind it. ConsoleTest builds the scene anew before each of its tests
 * and keeps pointers to the door and the slider, so what the console says can be compared with
 * what the components hold. Several tests walk a table of commands in order on one world, so a row
 * may depend on the rows above it. Splitting a line into words and typing the arguments are tested
 * apart, with no world.
 */
#include <gtest/gtest.h>

#include "app/Console.h"
#include "platform/SettingsStore.h"
#include "platform/animation/Animator.h"
#include "platform/input/Input.h"
#include "platform/ui/Widgets.h"

namespace ws {
namespace {

// Gives the console something to call and fill in: methods taking nothing, a string or an int,
// plain fields, a list, an object reference and a static field. Register ties each of these to a
// string name, and the commands and the button binding below use those names, so renaming one
// there breaks them.
class Door : public Behaviour {
 public:
  inline static int doors_built = 0;
  int opened = 0;
  std::string said;
  // Starts unsorted, so reading back [2,0,1] shows that the list keeps its stored order.
  std::vector<int> priority{2, 0, 1};
  ObjectRef leads_to;
  void Open() { ++opened; }
  void Say(std::string s) { said = s; }
  // Adds to the same counter as Open, so a single total shows whether both calls arrived.
  void Take(int n) { opened += n; }
  static void Register(Ops<Door>& ops) {
    ops.add("Open", &Door::Open).add("Say", &Door::Say).add("Take", &Door::Take);
    ops.field("opened", &Door::opened)
        .field("said", &Door::said)
        .field("priority", &Door::priority)
        .field("leads_to", &Door::leads_to)
        .staticField("doors_built", &Door::doors_built);
  }
};

struct ConsoleTest : ::testing::Test {
  World world;
  // Must stay declared after world: members are built in declaration order, and the console is
  // constructed from world.
  Console console{world};
  Door* door = nullptr;
  Slider* slider = nullptr;
  std::vector<float> heard;  // the slider's change events
  // The builder passed to RegisterScene captures the fixture and fills in door and slider, so both
  // pointers are usable only once the scene has been loaded.
  void SetUp() override {
    world.RegisterScene("first", 0, [&](World& w) {
      auto& canvas = w.CreateObject("Canvas");
      auto& dialog = w.CreateObject("Consent Dialog", &canvas);
      auto& yes = w.CreateObject("Yes", &dialog);
      door = &yes.AddComponent<Door>();
      yes.AddComponent<Text>().text = "Agree and play";
      yes.AddComponent<Button>().onClick.persistent.push_back(Binding::Make(*door, "Open"));
      // A second door on an inactive object lets the tests tell commands that reach inactive
      // objects, such as find and tree, from those that refuse them.
      auto& hidden = w.CreateObject("Hidden", &canvas);
      hidden.AddComponent<Door>();
      hidden.SetActive(false);
      auto& volume = w.CreateObject("Volume", &canvas);
      slider = &volume.AddComponent<Slider>();
      slider->onValueChanged.AddListener([this](float v) { heard.push_back(v); });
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
  // The rows share one clock. A frame lasts 1/60 s, so "wait 0.5" adds 30 frames to the 3 already
  // stepped: frame 33, and 33/60 = 0.550 s. Inserting a step or wait changes the later answer.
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
      {"tree Canvas/Hidden", R"([{"name":"Hidden","active":false,"behaviours":["Door"]}])"},
  };
  for (const Case& c : cases) EXPECT_EQ(console.Execute(c.command), c.answer) << c.command;
  // The press runs Open through the button's binding (1), then "Take 2" adds 2. A total of 3 also
  // shows that the word "2" reached Take as a number.
  EXPECT_EQ(door->opened, 3);
  EXPECT_EQ(door->said, "hello");
  world.prefs().SetFloat("music_value", 0.5f);
  EXPECT_EQ(console.Execute("pref music_value"), "float 0.5");
  EXPECT_FALSE(console.quit());
  EXPECT_EQ(console.Execute("quit"), "bye");
  EXPECT_TRUE(console.quit());
}

TEST_F(ConsoleTest, ReachesObjectsBehavioursAndFieldsByName) {
  const char yes[] = "\"Canvas/Consent Dialog/Yes\"";
  struct Case {
    std::string command;
    const char* answer;
  };
  // Order matters here: each set answers with the value now stored, and later rows read back what
  // earlier ones wrote. A "-" in place of the object path reaches a static field, which belongs to
  // no object. Slider.value is set to 0.25 before the two slide rows, and the slide to 9 is held
  // to the slider's upper end, 1.0.
  const Case cases[] = {
      {"find Door", R"(["Canvas/Consent Dialog/Yes","Canvas/Hidden"])"},  // inactive ones too
      {"find Slider", R"(["Canvas/Volume"])"},
      {"find Nothing", "[]"},
      {"tree Canvas/Volume", R"([{"name":"Volume","behaviours":["Slider"]}])"},
      {std::string("get ") + yes + " Door.priority", "[2,0,1]"},
      {std::string("set ") + yes + " Door.priority [1, 2, 0]", "[1,2,0]"},
      {std::string("set ") + yes + R"( Door.said "a b")", R"("a b")"},
      {std::string("set ") + yes + R"( Door.leads_to "Canvas/Hidden")", R"("Canvas/Hidden")"},
      {std::string("get ") + yes + " Door.leads_to", R"("Canvas/Hidden")"},
      {std::string("get ") + yes + " Text.text", R"("Agree and play")"},
      {std::string("set ") + yes + " Text.color [1, 0, 0, 1]", "[1.0,0.0,0.0,1.0]"},
      {"get - Door.doors_built", "0"},
      {"set - Door.doors_built 5", "5"},
      {"get Canvas/Volume Slider.value", "0.0"},
      {"set Canvas/Volume Slider.value 0.25", "0.25"},
      {"slide Canvas/Volume 0.75", "0.75"},
      {"slide Canvas/Volume 9", "1.0"},
      {"teleport Canvas/Volume 1 -2 3.5", "[1.0,-2.0,3.5]"},
      {"tree --transforms Canvas/Volume",
       R"([{"name":"Volume","behaviours":["Slider"],"position":[1.0,-2.0,3.5],"rotation":[0.0,0.0,0.0]}])"},
      {"deactivate Canvas/Volume", "deactivated"},
      {"active Canvas/Volume", "false"},
      {"activate Canvas/Volume", "activated"},
      {"active Canvas/Volume", "true"},
  };
  for (const Case& c : cases) EXPECT_EQ(console.Execute(c.command), c.answer) << c.command;
  EXPECT_EQ(door->priority, (std::vector<int>{1, 2, 0}));
  EXPECT_EQ(door->said, "a b");
  EXPECT_EQ(Door::doors_built, 5);
  // The 0.25 written by set is absent, and the slide to 9 is heard as the clamped 1.0, not as the
  // number typed.
  EXPECT_EQ(heard, (std::vector<float>{0.75f, 1.0f})) << "slide runs the change event, set does not";
}

// The hook must run once for every frame a command advances, whether through step or wait, and
// before the frame is counted. Two steps see counts 0 and 1; waiting 0.05 s takes three more
// frames, which see 2, 3 and 4.
TEST_F(ConsoleTest, StepsAnswerTheRunnersPerFrameWork) {
  std::vector<long> frames;
  console.before_frame = [&] { frames.push_back(world.frameCount()); };
  console.Execute("step 2");
  console.Execute("wait 0.05");
  EXPECT_EQ(frames, (std::vector<long>{0, 1, 2, 3, 4}));
}

TEST_F(ConsoleTest, ErrorsEscapeControlBytes) {
  struct Case {
    const char* command;
    const char* answer;
  };
  const Case cases[] = {
      {"active \"a\nb\"", "error: no object at a\\nb"},
      {"get \"x\ty\" Door.opened", "error: no object at x\\ty"},
      {"find \"\x01\"", "[]"},
      {"dance\x01", "error: unknown command dance\\x01; "},
      {"send Canvas \"Open\x7f\"", "error: nothing on Canvas takes Open\\x7f"},
  };
  for (const Case& c : cases) {
    std::string answer = console.Execute(c.command);
    // rfind with position 0 can match only at the start, so this is a prefix test; the unknown
    // command's answer continues after the part listed here.
    EXPECT_EQ(answer.rfind(c.answer, 0), 0u) << answer;
    // The cast matters where char is signed: a byte of 0x80 or above would otherwise be negative
    // and fail the comparison. The delete byte 0x7f passes this check, so its escaping is proved
    // only by the expected text above.
    for (char ch : answer) EXPECT_GE(static_cast<unsigned char>(ch), 0x20) << answer;
  }
  EXPECT_EQ(Console::Escape("a\tb\r\n\x02"), "a\\tb\\r\\n\\x02");
}

// Each command must fail as a whole. The list [1, "x"] starts with a good element, yet priority
// must keep its old three values, and a refused step or wait must not run a single frame. The
// checks after the loop cover all the commands together, so a stray change does not say which
// command made it.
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
      "find",
      "get Canvas Door.opened",
      "get \"Canvas/Consent Dialog/Yes\" Door",
      "get \"Canvas/Consent Dialog/Yes\" Door.missing",
      "get - Door.opened",
      "get - Nobody.level_no",
      "get Canvas/Hidden",
      "set \"Canvas/Consent Dialog/Yes\" Door.opened",
      "set \"Canvas/Consent Dialog/Yes\" Door.opened \"3\"",
      "set \"Canvas/Consent Dialog/Yes\" Door.opened three",
      "set \"Canvas/Consent Dialog/Yes\" Door.leads_to \"Nowhere\"",
      "set \"Canvas/Consent Dialog/Yes\" Door.priority [1, \"x\"]",
      "slide Canvas 0.5",
      "slide Canvas/Volume loud",
      "teleport Canvas 1 2",
      "teleport Canvas 1 2 z",
      "teleport Canvas 1 2 1e39",  // beyond a float: refused, not moved to infinity
      "activate Nowhere",
  };
  for (const char* c : bad) {
    std::string answer = console.Execute(c);
    EXPECT_EQ(answer.rfind("error: ", 0), 0u) << c << " -> " << answer;
    EXPECT_EQ(answer.find('\n'), std::string::npos) << c;
  }
  EXPECT_EQ(door->opened, 0);
  EXPECT_EQ(door->priority, (std::vector<int>{2, 0, 1}));
  EXPECT_FALSE(door->leads_to);
  EXPECT_EQ(world.frameCount(), 0);
}

// A value nested past any sane depth is refused, not followed down the stack, and the answer
// names the fault without echoing the whole of it back.
TEST_F(ConsoleTest, ADeeplyNestedValueIsRefusedInAShortAnswer) {
  const std::string deep = std::string(100000, '[');
  // Both commands that accept JSON are tried, since set takes a bare value and add takes an object
  // of fields.
  for (const std::string& c : {"set \"Canvas/Consent Dialog/Yes\" Door.priority " + deep,
                               "add Canvas Door " + deep}) {
    std::string answer = console.Execute(c);
    EXPECT_EQ(answer.rfind("error: ", 0), 0u) << answer.substr(0, 100);
    EXPECT_NE(answer.find("nested more than"), std::string::npos) << answer.substr(0, 100);
    // The input is over 100000 characters long, so an answer that quoted it could not fit in this
    // bound.
    EXPECT_LT(answer.size(), 200u);
  }
  EXPECT_EQ(door->priority, (std::vector<int>{2, 0, 1}));
}

// Switching the object off must block slide entirely: the value stays at 0 and the change event
// does not run.
TEST_F(ConsoleTest, AHiddenSliderCannotBeMoved) {
  world.Find("Canvas/Volume")->SetActive(false);
  EXPECT_EQ(console.Execute("slide Canvas/Volume 0.5"), "error: the slider at Canvas/Volume cannot be moved now");
  EXPECT_EQ(slider->value(), 0.0f);
  EXPECT_TRUE(heard.empty());
}

// With a time scale of 0 game time does not advance, so a wait for one more second could never
// end; it has to be refused up front.
TEST_F(ConsoleTest, WaitRefusesFrozenTime) {
  world.SetTimeScale(0);
  EXPECT_EQ(console.Execute("wait 1"), "error: game time is frozen (time scale 0)");
  EXPECT_EQ(console.Execute("timescale"), "0");
}

TEST(ConsoleWords, QuotesAndArguments) {
  EXPECT_EQ(Console::Split(R"(send "Main Camera" Click)"),
            (std::vector<std::string>{"send", "Main Camera", "Click"}));
  EXPECT_EQ(Console::Split("  step   2 "), (std::vector<std::string>{"step", "2"}));
  // An empty pair of quotes still counts as a word, so a command can pass an empty argument,
  // whereas extra spaces between words produce none.
  EXPECT_EQ(Console::Split(R"(send a b "")"), (std::vector<std::string>{"send", "a", "b", ""}));
  EXPECT_EQ(KindOf(Console::ParseArg("7")), ArgKind::Int);
  EXPECT_EQ(KindOf(Console::ParseArg("0.5")), ArgKind::Float);
  EXPECT_EQ(KindOf(Console::ParseArg("true")), ArgKind::Bool);
  EXPECT_EQ(KindOf(Console::ParseArg("main_menu")), ArgKind::String);
  // A 32-bit int ends at 2147483647, so this number falls through to Float instead of wrapping or
  // becoming a string.
  EXPECT_EQ(KindOf(Console::ParseArg("99999999999")), ArgKind::Float) << "too big for an int";
}


// `add` fills the fields in before the behaviour wakes: a diable_after told 0.1 s switches its
// object off after 0.1 s, not after its default 1.5 s.
TEST_F(ConsoleTest, AddsABehaviourWithItsFieldsBeforeItWakes) {
  EXPECT_EQ(console.Execute(R"(add Canvas/Volume diable_after {"disable_after": 0.1})"),
            "added diable_after to Canvas/Volume");
  EXPECT_EQ(console.Execute("get Canvas/Volume diable_after.disable_after"), "0.1");
  // Halfway to the 0.1 s limit the object must still be on. The next wait brings game time to 0.15
  // s, past 0.1 but far short of the default 1.5, so going off by then proves the given value was
  // used.
  EXPECT_EQ(console.Execute("wait 0.05"), "frame 3 time 0.050");
  EXPECT_EQ(console.Execute("active Canvas/Volume"), "true");
  console.Execute("wait 0.1");
  EXPECT_EQ(console.Execute("active Canvas/Volume"), "false");

  // A spinner added without fields turns at its defaults from the next frame.
  EXPECT_EQ(console.Execute("add Canvas rotate"), "added rotate to Canvas");
  console.Execute("step 3");
  // Three frames at the default speed turn it 30 degrees, 10 in each. The tolerance absorbs
  // rounding in the angle conversion.
  EXPECT_NEAR(world.Find("Canvas")->transform().eulerAngles().y, 30, 0.01);

  struct Case {
    const char* command;
    const char* answer;
  };
  const Case refused[] = {
      {"add Canvas Nothing", "error: no behaviour is called Nothing"},
      {R"(add Canvas rotate {"sped": 3})", "error: rotate has no field sped"},
      {R"(add Canvas rotate {"speed": "fast"})", "error: rotate.speed expects a number, was given a string"},
      {"add Canvas rotate [1]", "error: the fields go in a JSON object, {\"field\": value, ...}"},
      {"add Nowhere rotate", "error: no object at Nowhere"},
  };
  for (const Case& c : refused) EXPECT_EQ(console.Execute(c.command), c.answer) << c.command;
  // A refused add must leave nothing behind, even when the behaviour's name was valid and only its
  // fields were wrong.
  EXPECT_EQ(world.Find("Canvas")->GetComponents<Behaviour>().size(), 1u);  // only the first rotate
}

// The answer "removed" comes at once, but the removal takes effect with the frame, so a step is
// needed before looking at the result. Removing the dialog takes its child Yes along, which is why
// that path stops resolving.
TEST_F(ConsoleTest, RemovesObjectsAndBehavioursAtTheEndOfTheFrame) {
  EXPECT_EQ(console.Execute("remove Canvas/Volume Door"), "error: Canvas/Volume has no Door");
  EXPECT_EQ(console.Execute("remove \"Canvas/Consent Dialog/Yes\" Door"), "removed Door from Canvas/Consent Dialog/Yes");
  console.Execute("step 1");
  EXPECT_EQ(console.Execute("tree \"Canvas/Consent Dialog/Yes\""),
            R"([{"name":"Yes","behaviours":["Text","Button"]}])");
  EXPECT_EQ(console.Execute("remove \"Canvas/Consent Dialog\""), "removed Canvas/Consent Dialog");
  console.Execute("step 1");
  EXPECT_EQ(console.Execute("active \"Canvas/Consent Dialog/Yes\""), "error: no object at Canvas/Consent Dialog/Yes");
}

TEST_F(ConsoleTest, ReadsSwitchesAndSpriteParts) {
  auto& pic = world.CreateObject("Pic", world.Find("Canvas"));
  auto& img = pic.AddComponent<Image>();
  img.sprite = std::make_shared<Sprite>(Sprite{"icon", nullptr, 128, 256, 64, 32, {0.25f, 1}});
  auto& animator = pic.AddComponent<Animator>();
  animator.set_enabled(false);
  struct Case {
    const char* command;
    const char* answer;
  };
  // The sprite's parts are read through the Image field that holds it. The enabled switch belongs
  // to one component on one object, so asking for it with "-" is an error.
  const Case cases[] = {
      {"get Canvas/Pic Image.sprite", R"("icon")"},
      {"get Canvas/Pic Image.sprite.rect", "[128,256,64,32]"},
      {"get Canvas/Pic Image.sprite.pivot", "[0.25,1.0]"},
      {"get Canvas/Pic Image.sprite.size", "error: a sprite has rect and pivot, not size"},
      {"get Canvas/Pic Image.enabled", "true"},
      {"get Canvas/Pic Animator.enabled", "false"},
      {"set Canvas/Pic Animator.enabled true", "true"},
      {"set Canvas/Pic Image.enabled false", "false"},
      {"get - Image.enabled", "error: Image has no field enabled"},
  };
  for (const Case& c : cases) EXPECT_EQ(console.Execute(c.command), c.answer) << c.command;
  EXPECT_TRUE(animator.enabled());
  EXPECT_FALSE(img.enabled());
  // With no sprite set, asking for a part of it answers null instead of an error.
  img.sprite.reset();
  EXPECT_EQ(console.Execute("get Canvas/Pic Image.sprite.rect"), "null");
}

// A console finger reaches what a window's finger reaches: the game's touches and the
// interface's presses (here a slider dragged along its width).
TEST_F(ConsoleTest, TouchesReachTheGameAndTheInterface) {
  auto& canvas = *world.Find("Canvas");
  canvas.AddComponent<Canvas>();
  auto& volume = *world.Find("Canvas/Volume");
  auto& rect = volume.AddComponent<RectTransform>();
  // With anchors and pivot at zero, the position is the rectangle's lower-left corner: it spans x
  // 100 to 300 and y 100 to 140, so the touches at y 120 fall inside it.
  rect.anchorMin = rect.anchorMax = {0, 0};
  rect.pivot = {0, 0};
  rect.anchoredPosition = {100, 100};
  rect.sizeDelta = {200, 40};
  EXPECT_EQ(console.Execute("touch down 1 150 120"), "down on the interface");
  ASSERT_EQ(world.input().touchCount(), 1);
  EXPECT_EQ(world.input().GetTouch(0).fingerId, 1);
  EXPECT_EQ(world.input().GetTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(console.Execute("touch down 1 150 120"), "error: finger 1 is already down");
  console.Execute("step 1");
  EXPECT_EQ(console.Execute("touch move 1 250 120"), "moved");
  EXPECT_EQ(world.input().GetTouch(0).position.x, 250);
  // The finger at x 250 is (250 - 100) / 200 = 0.75 along the width. The slider follows as soon as
  // the move command returns, without a step.
  EXPECT_FLOAT_EQ(slider->value(), 0.75f);
  EXPECT_EQ(console.Execute("touch up 1 300 120"), "up");
  // A lifted finger stays listed as Ended until the next frame has run, so the game gets a chance
  // to see it; the step then drops it and the count returns to 0.
  EXPECT_EQ(world.input().GetTouch(0).phase, TouchPhase::Ended);
  console.Execute("step 1");
  EXPECT_EQ(world.input().touchCount(), 0);
  EXPECT_EQ(console.Execute("touch up 1 300 120"), "error: finger 1 is not down");
  world.Find("Canvas/Consent Dialog")->SetActive(false);  // it covered the whole screen
  EXPECT_EQ(console.Execute("touch down 0 900 600"), "down");  // nothing of the interface there
  EXPECT_EQ(console.Execute("touch tap 0 1 1"), "error: touch down, move or up, not tap");
}

}  // namespace
}  // namespace ws
