// The menu's language panel on a first run: picking Arabic turns the whole main panel into
// shaped Arabic, and picking English again brings English back on every panel shown anew.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "localization/LanguageFile.h"
#include "localization/Langauge_Changer_UI_Text.h"
#include "localization/languageBG.h"
#include "platform/Fields.h"
#include "platform/SettingsStore.h"
#include "platform/World.h"
#include "platform/text/ArabicFixer.h"
#include "platform/ui/Widgets.h"
#include "scenes/MainMenuScene.h"
#include "scenes/Scenes.h"

namespace ws::test {
namespace {

using namespace main_menu_scene;

// Decodes UTF-8: the lead byte gives the length of the sequence, and each following byte adds six
// bits. The input must be well formed, as the following bytes are taken without a check.
std::u32string CodePoints(const std::string& s) {
  std::u32string out;
  for (size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    int n = b < 0x80 ? 1 : (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : 4;
    // The mask strips the length bits from the lead byte. For the bytes D8 A7, n is 2 and D8
    // leaves 0x18; shifted by six that is 0x600, and A7 adds 0x27, which makes U+0627.
    char32_t cp = n == 1 ? b : n == 2 ? (b & 0x1F) : n == 3 ? (b & 0x0F) : (b & 0x07);
    for (int k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    out += cp;
    i += n;
  }
  return out;
}

// Arabic ready for display: joined presentation forms, no letter left in its plain form.
bool ShapedArabic(const std::string& s) {
  // Stays false for text without any joined form, so an empty string or a bare number does not
  // pass as shaped Arabic.
  bool forms = false;
  for (char32_t c : CodePoints(s)) {
    // The Arabic-Indic digits U+0660 to U+0669 are let through, as digits have no joined forms.
    if (c >= 0x0600 && c <= 0x06FF && !(c >= 0x0660 && c <= 0x0669)) return false;
    if ((c >= 0xFB50 && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFC)) forms = true;
    // A Latin letter means that a text was left untranslated; ASCII digits, spaces and punctuation
    // may stay.
    if (c < 0x80 && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return false;
  }
  return forms;
}

// Pairs the text on screen with its component, whose temp is both the key into the language file
// and the English wording.
struct Label {
  Text* text;
  Langauge_Changer_UI_Text* component;
};

// Goes through the whole tree, parents before children, and takes inactive objects too, so callers
// have to pass over hidden labels themselves.
void LabelsUnder(GameObject& o, std::vector<Label>& out) {
  if (auto* c = o.GetComponent<Langauge_Changer_UI_Text>()) out.push_back({o.GetComponent<Text>(), c});
  for (size_t i = 0; i < o.childCount(); ++i) LabelsUnder(*o.child(i), out);
}

class LanguageFlow : public ::testing::Test {
 protected:
  void SetUp() override {
    // Set before the scene loads, so that the menu has a known count to show. No language is
    // saved, which makes this a first run.
    world.prefs().SetInt("total_coins", 30);
    RegisterScenes(world);
    world.LoadSceneNow("main_menu");
    world.Step();
  }
  bool Shown(const std::string& path) {
    GameObject* o = world.Find(path);
    return o && o->activeInHierarchy();
  }
  bool Press(const std::string& path) {
    GameObject* o = world.Find(path);
    auto* b = o ? o->GetComponent<Button>() : nullptr;
    return b && b->Press();
  }
  std::vector<Label> Labels(const char* panel) {
    std::vector<Label> out;
    LabelsUnder(*world.Find(panel), out);
    return out;
  }
  World world;
};

TEST_F(LanguageFlow, AFirstRunPicksArabicThenEnglishAgain) {
  // The expected wording comes from the language file itself, so a changed translation does not
  // break the test. Number 5 is Arabic here and for LanguageButton alike.
  const LanguageFile arabic = ReadLanguageFile(LanguageFilesIn().at(5));
  ASSERT_EQ(arabic.error, "");
  ASSERT_TRUE(Shown(kLanguagesPanel)) << "a first run asks for the language";
  ASSERT_TRUE(Press(LanguageButton(5)));
  ASSERT_TRUE(Shown(kMainPanel));

  const std::vector<Label> main = Labels(kMainPanel);
  ASSERT_GE(main.size(), 14u);
  for (const Label& l : main) {
    // A hidden label (a rewarded button with no video ready) translates when it is first shown.
    if (!l.text->gameObject().activeInHierarchy()) continue;
    SCOPED_TRACE(PathOf(l.text->gameObject()) + ": " + l.component->temp);
    ASSERT_TRUE(arabic.entries.count(l.component->temp));
    EXPECT_EQ(l.text->text, ArabicFixer::Fix(arabic.entries.at(l.component->temp), false, true));
    // Checked apart from the comparison above, which would also hold if the fixer handed back
    // unshaped text on both sides.
    EXPECT_TRUE(ShapedArabic(l.text->text)) << l.text->text;
  }
  EXPECT_EQ(world.Find("Canvas/MainMenu/Coins")->GetComponent<Text>()->text, "30")
      << "a count is written by code, not translated";

  // The panels shown later come up in Arabic too; the language buttons mark Arabic.
  ASSERT_TRUE(Press(kSettingsButton));
  EXPECT_EQ(world.Find("Canvas/Settings/Back/Text")->GetComponent<Text>()->text, ArabicFixer::Fix("رجوع", false, true));
  ASSERT_TRUE(Press(kSettingsBack));
  ASSERT_TRUE(Press("Canvas/MainMenu/Language"));
  auto sprite = [&](int i) { return world.Find(LanguageButton(i))->GetComponent<Image>()->sprite->name; };
  EXPECT_EQ(sprite(5), "language_selected");
  EXPECT_EQ(sprite(1), "language_unselected");

  ASSERT_TRUE(Press(LanguageButton(1)));
  ASSERT_TRUE(Shown(kMainPanel));
  for (const Label& l : Labels(kMainPanel))
    if (l.text->gameObject().activeInHierarchy()) { EXPECT_EQ(l.text->text, l.component->temp); }
  EXPECT_EQ(world.Find("Canvas/MainMenu/Play/Text")->GetComponent<Text>()->text, "Play");
  ASSERT_TRUE(Press(kSettingsButton));
  // This same label read Arabic earlier in the test, so the panel has to be translated again when
  // it is next shown.
  EXPECT_EQ(world.Find("Canvas/Settings/Back/Text")->GetComponent<Text>()->text, "Back");
}

}  // namespace
}  // namespace ws::test
