// The layout file: what it places and dresses in the real scenes, and what it refuses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/World.h"
#include "platform/ui/Widgets.h"
#include "scenes/LayoutContent.h"
#include "scenes/Scenes.h"

namespace ws::test {
namespace {

// Parses layout JSON into per-scene widget entries plus a list of errors, then loads a real scene
// and reads the result off its widgets. Faults in the text show up in the errors at parsing, while
// a widget the scene lacks is found only on loading and goes to the World's log, so the shipped
// file is checked in both places. A test that supplies its own layout must set it on the World's
// LayoutContentSource before the scene is loaded.
TEST(LayoutContent, TheShippedFileIsCleanAndPlacesEveryWidgetItNames) {
  const LayoutContent shipped = LoadLayoutContent();
  EXPECT_EQ(shipped.errors, std::vector<std::string>{});
  // Without entries for this scene the log check below would pass with nothing placed.
  ASSERT_FALSE(shipped.Scene("main_menu").empty());
  World world;
  RegisterScenes(world);
  world.LoadSceneNow("main_menu");
  for (const LogEntry& e : world.log().entries())
    EXPECT_EQ(e.text.find("layout.json"), std::string::npos) << e.text;
}

// Each broken field is told of with the file, scene, widget and field; the entry's other
// fields still count, and so do the other entries.
TEST(LayoutContent, EachBrokenFieldIsNamedAndOnlyItIsDropped) {
  struct Case {
    const char* fields;
    const char* error;  // after "l.json: scenes.s.A/B"
  };
  // Several values sit just past a limit: 4001 against 4000, 5 against 6. The length of a colour
  // decides which message it gets: [1, 1] is told to have 3 numbers, while [1, 1, 1, 2] is taken
  // as four with the last out of range.
  const Case cases[] = {
      {R"("anchor": [0.5])", ".anchor: must be a list of 2 numbers from 0 to 1"},
      {R"("anchor": [0.5, 1.5])", ".anchor: must be a list of 2 numbers from 0 to 1"},
      {R"("anchor": [0, 0], "anchors": [0, 0, 1, 1])", ".anchors: give \"anchor\" or \"anchors\", not both"},
      {R"("anchors": [1, 0, 0, 1])", ".anchors: the lower corner [x, y] must not pass the upper one"},
      {R"("pivot": "middle")", ".pivot: must be a list of 2 numbers from 0 to 1"},
      {R"("position": [0, 4001])", ".position: must be a list of 2 numbers from -4000 to 4000"},
      {R"("position": [10, null])", ".position: must be a list of 2 numbers from -4000 to 4000"},
      {R"("picture": "../../etc/passwd")", ".picture: must be the name of a picture in ui/ (lower-case letters, digits, _ and -)"},
      {R"("color": [1, 1])", ".color: must be a list of 3 numbers from 0 to 1"},
      {R"("color": [1, 1, 1, 2])", ".color: must be a list of 4 numbers from 0 to 1"},
      {R"("font_size": 5)", ".font_size: must be a whole number from 6 to 200"},
      {R"("font_size": 20.5)", ".font_size: must be a whole number from 6 to 200"},
      {R"("flat": 1)", ".flat: must be true or false"},
      {R"("wrap": "yes")", ".wrap: must be true or false"},
      {R"("align": "center")", ".align: must be one of \"left\", \"centre\", \"right\""},
      {R"("valign": 0)", ".valign: must be one of \"top\", \"middle\", \"bottom\""},
      {R"("colour": [1, 0, 0])", ".colour: unknown field"},
  };
  for (const Case& c : cases) {
    // The broken field goes between a good size and a second good entry. With "flat": 1, A/B holds
    // "size": [30, 40], "flat": 1 and A/C holds "font_size": 12, so both neighbours can be checked
    // for survival.
    const std::string text = std::string(R"({"scenes": {"s": {"A/B": {"size": [30, 40], )") + c.fields +
                             R"(}, "A/C": {"font_size": 12}}}})";
    const LayoutContent l = ParseLayoutContent(text, "l.json");
    // Exactly one: giving both "anchor" and "anchors" is also a single complaint, not one for each
    // field.
    ASSERT_EQ(l.errors.size(), 1u) << text;
    EXPECT_EQ(l.errors[0], std::string("l.json: scenes.s.A/B") + c.error);
    // Stops the test before the indexing below could run past the end; entries are expected in the
    // order of the text, A/B and then A/C.
    ASSERT_EQ(l.Scene("s").size(), 2u) << text;
    EXPECT_EQ(l.Scene("s")[0].size, (Vector2{30, 40})) << text;
    EXPECT_EQ(l.Scene("s")[1].font_size, 12) << text;
  }
  // Whole-file faults: the automatic layout is used.
  for (const char* text : {"[]", R"({"scenes": []})", R"({"scenes": {"s": []}})", R"({"scenes": {"s": {"/A": {}}}})", "{"})
    EXPECT_FALSE(ParseLayoutContent(text, "l.json").errors.empty()) << text;
  // Empty text is an error in itself, not a layout without entries.
  EXPECT_EQ(ParseLayoutContent("", "l.json").errors.size(), 1u);
}

// In the scene: the file's fields land on the widget (its caption takes the font size), a
// widget the scene lacks is warned about once, and the rest still apply.
TEST(LayoutContent, TheFilePlacesAndDressesTheScenesWidgets) {
  World world;
  // The name given to the parser is the prefix of later warnings, so it must match the text
  // searched for in the log below.
  world.service<LayoutContentSource>().Set(ParseLayoutContent(R"({"scenes": {"main_menu": {
      "Canvas/MainMenu/Nothing": {"size": [10, 10]},
      "Canvas/MainMenu/Play": {"anchors": [0.25, 0, 0.75, 0.5], "pivot": [0, 1], "position": [7, -9],
                               "size": [-20, 30], "color": [0.5, 0.25, 0, 0.75], "flat": true, "font_size": 33,
                               "align": "right", "valign": "top", "wrap": false}}}})",
                                                                 "layout.json"));
  RegisterScenes(world);
  world.LoadSceneNow("main_menu");
  GameObject* play = world.Find("Canvas/MainMenu/Play");
  ASSERT_NE(play, nullptr);
  const auto* r = play->GetComponent<RectTransform>();
  EXPECT_EQ(r->anchorMin, (Vector2{0.25f, 0}));
  EXPECT_EQ(r->anchorMax, (Vector2{0.75f, 0.5f}));
  EXPECT_EQ(r->pivot, (Vector2{0, 1}));
  EXPECT_EQ(r->anchoredPosition, (Vector2{7, -9}));
  // A negative size is valid on stretched anchors, where it is added to the span: in a parent 1000
  // wide, 0.25 to 0.75 spans 500, and -20 leaves 480.
  EXPECT_EQ(r->sizeDelta, (Vector2{-20, 30}));
  EXPECT_EQ(play->GetComponent<Image>()->color, (Color{0.5f, 0.25f, 0, 0.75f}));
  EXPECT_TRUE(play->GetComponent<Image>()->flat);
  // One entry dresses two objects: colour and flat go to the button's own Image, the font size,
  // alignment and wrap to its "Text" child.
  const Text& caption = *play->FindChild("Text")->GetComponent<Text>();
  EXPECT_EQ(caption.fontSize, 33);
  EXPECT_EQ(caption.align, TextAlign::Right);
  EXPECT_EQ(caption.valign, TextVerticalAlign::Top);
  EXPECT_FALSE(caption.wrap);
  int told = 0;
  for (const LogEntry& e : world.log().entries())
    told += e.level == LogLevel::Warning &&
            e.text == "layout.json: scenes.main_menu.Canvas/MainMenu/Nothing: the scene has no such widget";
  EXPECT_EQ(told, 1);
}

}  // namespace
}  // namespace ws::test
