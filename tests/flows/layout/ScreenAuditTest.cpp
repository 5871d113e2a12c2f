// The screen audit: what it calls broken on a small screen made for the purpose, and every
// screen of the game as a player reaches it.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "app/Audit.h"
#include "localization/Langauge_Changer_UI_Text.h"
#include "platform/World.h"
#include "platform/device/Application.h"
#include "platform/ui/Widgets.h"

namespace ws::test {
namespace {

// A canvas with a widget per case, each at its own place: `rect` is x, y, width, height in
// canvas units from the bottom left.
struct Screen {
  World world;
  GameObject* canvas = nullptr;
  std::shared_ptr<const Sprite> picture;

  Screen() {
    canvas = &world.CreateObject("Canvas");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<Canvas>();
    auto texture = std::make_shared<Texture>();
    texture->width = texture->height = 1;
    texture->pixels = PixelBuffer(std::vector<unsigned char>{255, 255, 255, 255});
    auto sprite = std::make_shared<Sprite>();
    sprite->texture = texture;
    sprite->width = sprite->height = 1;
    picture = sprite;
  }
  GameObject& Widget(const std::string& name, float x, float y, float w, float h, GameObject* parent = nullptr) {
    GameObject& o = world.CreateObject(name);
    o.transform().SetParent(parent ? &parent->transform() : &canvas->transform(), false);
    auto& rt = o.AddComponent<RectTransform>();
    rt.anchorMin = rt.anchorMax = {0, 0};
    rt.pivot = {0, 0};
    rt.anchoredPosition = {x, y};
    rt.sizeDelta = {w, h};
    return o;
  }
  Button& ButtonAt(const std::string& name, float x, float y, float w, float h, GameObject* parent = nullptr) {
    GameObject& o = Widget(name, x, y, w, h, parent);
    o.AddComponent<Image>().sprite = picture;
    return o.AddComponent<Button>();
  }
  std::vector<std::string> Audit(const std::string& modal = {}) {
    TextMeasure measure;
    EXPECT_TRUE(measure.ok()) << measure.error();
    return AuditScreen(world, "s", modal, measure, {});
  }
};

std::string Joined(const std::vector<std::string>& v) {
  std::ostringstream out;
  for (const auto& s : v) out << s << "\n";
  return out.str();
}

TEST(ScreenAudit, ASoundScreenHasNoProblems) {
  Screen s;
  Button& play = s.ButtonAt("Play", 100, 100, 300, 80);
  GameObject& caption = s.Widget("Text", 0, 0, 300, 80, &play.gameObject());
  caption.AddComponent<Text>().text = "Play";
  caption.GetComponent<Text>()->fontSize = 30;
  s.ButtonAt("Icon", 10, 10, 60, 60, &play.gameObject());  // a button on its own backdrop
  s.ButtonAt("Shop", 420, 100, 300, 80);
  s.Widget("Band", 0, 300, 1280, 20).AddComponent<Image>().flat = true;
  EXPECT_EQ(Joined(s.Audit()), "");
}

// Each fault alone on an otherwise sound screen, and the one line it gives.
TEST(ScreenAudit, EachFaultIsOneLineNamingTheWidget) {
  struct Case {
    const char* what;
    void (*build)(Screen&);
    const char* modal;
    const char* line;  // the whole report, or its start when it ends in "..."
  };
  const Case cases[] = {
      {"two buttons on each other",
       [](Screen& s) {
         s.ButtonAt("A", 100, 100, 300, 80);
         s.ButtonAt("B", 350, 120, 300, 80);
       },
       "", "s: Canvas/A: overlaps Canvas/B\n"},
      {"a picture drawn over a button's middle",
       [](Screen& s) {
         s.ButtonAt("A", 100, 100, 300, 80);
         s.Widget("Square", 200, 110, 100, 60).AddComponent<Image>().sprite = s.picture;
       },
       "", "s: Canvas/A: covered at its middle by Canvas/Square\n"},
      {"a button with nothing drawn for it",
       [](Screen& s) { s.Widget("Bare", 100, 100, 200, 60).AddComponent<Button>(); }, "",
       "s: Canvas/Bare: a button with nothing drawn for it\n"},
      {"a label under a picture drawn after it",
       [](Screen& s) {
         Text& t = s.Widget("Number", 600, 330, 80, 60).AddComponent<Text>();
         t.text = "1";
         t.fontSize = 30;
         s.Widget("CrossHair", 615, 335, 50, 50).AddComponent<Image>().sprite = s.picture;
       },
       "", "s: Canvas/Number: a text covered at its middle by Canvas/CrossHair\n"},
      {"a caption running into a picture beside it",
       [](Screen& s) {
         Text& t = s.Widget("Caption", 100, 100, 200, 60).AddComponent<Text>();
         t.text = "Pause";
         t.fontSize = 30;
         s.Widget("Icon", 120, 110, 60, 40).AddComponent<Image>().sprite = s.picture;
       },
       "", "s: Canvas/Caption: \"Pause\" runs into the picture Canvas/Icon\n"},
      {"an image without a picture",
       [](Screen& s) { s.Widget("Blank", 100, 100, 100, 100).AddComponent<Image>(); }, "",
       "s: Canvas/Blank: an image without a picture\n"},
      {"a text longer than its rectangle",
       [](Screen& s) {
         Text& t = s.Widget("Label", 100, 100, 200, 40).AddComponent<Text>();
         t.text = "Unlock a level (video) now";
         t.fontSize = 30;
       },
       "", "s: Canvas/Label: \"Unlock a level (video) now\" is ..."},
      {"a text that fits by lines, wrapped, but not kept on one line",
       [](Screen& s) {
         Text& t = s.Widget("Prompt", 100, 100, 300, 120).AddComponent<Text>();
         t.text = "Share the game with your friends";
         t.fontSize = 26;
         t.wrap = false;
       },
       "", "s: Canvas/Prompt: \"Share the game with your friends\" is ..."},
      {"a wrapped text with more lines than its rectangle holds",
       [](Screen& s) {
         Text& t = s.Widget("Prompt", 100, 100, 300, 60).AddComponent<Text>();
         t.text = "Share the game with your friends";
         t.fontSize = 26;
       },
       "", "s: Canvas/Prompt: \"Share the game with your friends\" is 62 px high in a 60 px high rectangle\n"},
      {"a button off the right edge",
       [](Screen& s) { s.ButtonAt("A", 1200, 100, 200, 80); }, "", "s: Canvas/A: off the screen at 1280x720 ..."},
      {"a small touch target",
       [](Screen& s) { s.ButtonAt("A", 100, 100, 200, 40); }, "",
       "s: Canvas/A: a touch target 40 px high (at least 48)\n"},
      {"a modal without a backdrop",
       [](Screen& s) {
         GameObject& panel = s.Widget("Prompt", 400, 200, 480, 320);
         s.ButtonAt("Ok", 40, 40, 200, 80, &panel);
       },
       "Canvas/Prompt", "s: Canvas/Prompt: no full-screen dimmed backdrop behind the modal panel\n"},
      {"a modal that lets a press through",
       [](Screen& s) {
         s.ButtonAt("Behind", 20, 20, 200, 80);
         GameObject& panel = s.Widget("Prompt", 400, 200, 480, 320);
         Image& back = s.Widget("Background", 0, 0, 480, 320, &panel).AddComponent<Image>();
         back.flat = true;
         back.color = {0, 0, 0, 0.9f};  // the panel's own sheet, not the screen's
         s.ButtonAt("Ok", 40, 40, 200, 80, &panel);
       },
       "Canvas/Prompt",
       "s: Canvas/Prompt: no full-screen dimmed backdrop behind the modal panel\n"
       "s: Canvas/Behind: takes presses behind the modal panel Canvas/Prompt\n"},
  };
  for (const Case& c : cases) {
    Screen s;
    c.build(s);
    const std::string got = Joined(s.Audit(c.modal));
    const std::string want = c.line;
    if (want.size() > 3 && want.compare(want.size() - 3, 3, "...") == 0) {
      EXPECT_EQ(got.substr(0, want.size() - 3), want.substr(0, want.size() - 3)) << c.what;
    } else {
      EXPECT_EQ(got, want) << c.what;
    }
  }
}

// A modal panel with its dimmed backdrop takes every press: what is behind it is not
// reported as covered or as overlapping what the panel holds.
TEST(ScreenAudit, AModalWithABackdropCoversWhatIsBehindIt) {
  Screen s;
  s.ButtonAt("Behind", 400, 240, 300, 80);
  GameObject& panel = s.Widget("Prompt", 0, 0, 1280, 720);
  Image& back = s.Widget("Background", 0, 0, 1280, 720, &panel).AddComponent<Image>();
  back.flat = true;
  back.color = {0, 0, 0, 0.8f};
  s.ButtonAt("Ok", 450, 250, 300, 80, &panel);
  EXPECT_EQ(Joined(s.Audit("Canvas/Prompt")), "");
}

// A button added after a prompt on the prompt's own canvas shows through it and takes presses.
TEST(ScreenAudit, AButtonDrawnOverAPromptIsBehindItAllTheSame) {
  Screen s;
  GameObject& panel = s.Widget("Prompt", 0, 0, 1280, 720);
  Image& back = s.Widget("Background", 0, 0, 1280, 720, &panel).AddComponent<Image>();
  back.flat = true;
  back.color = {0, 0, 0, 0.8f};
  s.ButtonAt("Ok", 450, 250, 300, 80, &panel);
  s.ButtonAt("Double", 450, 400, 300, 80);
  EXPECT_EQ(Joined(s.Audit("Canvas/Prompt")), "s: Canvas/Double: takes presses behind the modal panel Canvas/Prompt\n");
}

// A phone held upright: the menus turn with it, the level holds the screen in landscape.
TEST(ScreenAudit, UprightIsCheckedUnlessTheScreenHoldsLandscape) {
  Screen s;
  Button& b = s.ButtonAt("Past", 0, 0, 200, 64);
  auto* r = b.gameObject().GetComponent<RectTransform>();
  r->anchorMin = r->anchorMax = {1, 1};  // beyond the top right corner on every screen
  const std::string turning = Joined(s.Audit());
  for (const char* size : {"1280x720", "1560x720", "720x1560"})
    EXPECT_NE(turning.find(std::string("off the screen at ") + size), std::string::npos) << size << ": " << turning;
  s.world.app().orientation = ScreenOrientation::LandscapeLeft;
  const std::string held = Joined(s.Audit());
  EXPECT_EQ(held.find("720x1560"), std::string::npos) << held;
  EXPECT_NE(held.find("off the screen at 1560x720"), std::string::npos) << held;
}

// Texts are measured in every language the label is shown in, each named.
TEST(ScreenAudit, ATranslationThatDoesNotFitIsNamedWithItsLanguage) {
  Screen s;
  GameObject& o = s.Widget("Label", 100, 100, 200, 40);
  Text& t = o.AddComponent<Text>();
  t.text = "Play";
  t.fontSize = 30;
  auto& label = o.AddComponent<Langauge_Changer_UI_Text>();
  label.temp = "Play";
  label.save_orignal_word = true;
  TextMeasure measure;
  const Translations languages = [](const std::string& key) {
    EXPECT_EQ(key, "Play");
    return std::vector<std::pair<std::string, std::string>>{{"0-short.xml", "Go"}, {"1-long.xml", "Start the mission"}};
  };
  const std::vector<std::string> problems = AuditScreen(s.world, "s", "", measure, languages);
  ASSERT_EQ(problems.size(), 1u) << Joined(problems);
  EXPECT_EQ(problems[0].rfind("s: Canvas/Label: \"Start the mission\" in 1-long.xml is ", 0), 0u) << problems[0];
}

// Every screen of the game, reached as a player reaches it. The audit must pass; what it finds
// is listed in full, so a screen mended or newly broken both show here.
TEST(ScreenAudit, EveryScreenOfTheGame) {
  AuditOptions options;
  options.pictures = false;
  std::ostringstream err;
  std::vector<std::string> problems = AuditScreens(options, err);
  std::vector<std::string> states;
  for (const ScreenState& s : ScreenStates()) states.push_back(s.name);
  for (const std::string& p : problems) {
    EXPECT_EQ(p.find("not reached"), std::string::npos) << p;
  }
  std::sort(problems.begin(), problems.end());
  std::vector<std::string> expected = {
#include "flows/layout/ScreenAuditKnown.inc"
  };
  std::sort(expected.begin(), expected.end());
  std::vector<std::string> fixed, fresh;
  std::set_difference(expected.begin(), expected.end(), problems.begin(), problems.end(), std::back_inserter(fixed));
  std::set_difference(problems.begin(), problems.end(), expected.begin(), expected.end(), std::back_inserter(fresh));
  EXPECT_EQ(Joined(fresh), "") << "new problems";
  EXPECT_EQ(Joined(fixed), "") << "mended: take them off the list of known problems";
  EXPECT_GE(states.size(), 20u);
}

}  // namespace
}  // namespace ws::test
