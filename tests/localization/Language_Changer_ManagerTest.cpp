/*
 * Follows a text from the language files on disk to what the player sees. The manager reads the
 * saved language number when it wakes, loads that one file and answers lookups from it. Labels and
 * language buttons ask it when they are enabled. A change of language therefore takes three steps
 * in order: save the number, tell the manager, then enable the labels again. The fixture writes a
 * fresh set of files for each test, and each World brings its own prefs.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "localization/Fix3dTextCS.h"
#include "localization/Langauge_Changer_UI_Text.h"
#include "localization/LanguageFile.h"
#include "localization/Language_Changer_Manager.h"
#include "localization/languageBG.h"
#include "platform/SettingsStore.h"
#include "platform/World.h"
#include "platform/device/Application.h"
#include "platform/localization/Localization.h"
#include "platform/text/ArabicFixer.h"
#include "platform/ui/TextMesh.h"
#include "platform/ui/Widgets.h"
#include "startup/SavedKeys.h"

namespace ws::test {
namespace {

namespace fs = std::filesystem;

// Six small language files: 3 breaks off after its first entry, 4 says it is language 7.
class Texts : public ::testing::Test {
 protected:
  // The folder name holds the process id and the test's name, so tests running side by side do not
  // share files.
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("ws_texts_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
    // Write() appends to files_, and the position there is the language number, so these calls
    // must stay in the order 0 to 5.
    Write("0-english.xml", R"(<Language ID="0" LANG="English"><t key="Play">Play0</t></Language>)");
    // "Jouer" is here to catch a label that looks up its translated text instead of its own.
    Write("1-english.xml", R"(<Language ID="1" LANG="English"><t key="Play">Play1</t><t key="Jouer">wrong key</t></Language>)");
    Write("2-french.xml", R"(<Language ID="2" LANG="French"><t key="Play">Jouer</t><t key="Back">Retour</t><t key="Level 5">Niveau 5</t></Language>)");
    Write("3-broken.xml", "<Language ID=\"3\" LANG=\"Broken\">\n<t key=\"Play\">Tres</t>\n<t>no key</t>\n"
                          "<t key=\"Back\">never read</t>\n</Language>");
    Write("4-misnumbered.xml", R"(<Language ID="7" LANG="Seven"><t key="Play">Siete</t></Language>)");
    // "Peace" carries a fatha and "Level 5" a digit, so the tests can see vowel marks dropped and
    // digits changed.
    Write("5-arabic.xml", R"(<Language ID="5" LANG="Arabic"><t key="Play">العب</t><t key="Peace">سَلام</t>)"
                          R"(<t key="Level 5">المستوى 5</t></Language>)");
  }
  void TearDown() override { fs::remove_all(dir_); }

  void Write(const std::string& name, const std::string& text) {
    std::ofstream(dir_ / name) << text;
    files_.push_back((dir_ / name).string());
  }

  // A manager built as a scene would build it: its file list set before it wakes.
  Language_Changer_Manager& MakeManager(World& w, const char* name = "Texts") {
    // The build bracket holds back the wake until EndBuild(). Without it the manager could wake
    // before languageFiles is set and find no files.
    w.BeginBuild();
    auto& m = w.CreateObject(name).AddComponent<Language_Changer_Manager>();
    m.languageFiles = files_;
    w.EndBuild();
    return m;
  }

  Text& MakeLabel(World& w, const std::string& text, bool active = true) {
    GameObject& o = w.CreateObject("Label");
    o.SetActive(active);
    auto& t = o.AddComponent<Text>();
    // The text must be set before the component below is added: on an active object the component
    // translates at once and takes this text as its key.
    t.text = text;
    o.AddComponent<Langauge_Changer_UI_Text>();
    return t;
  }

  fs::path dir_;
  std::vector<std::string> files_;
};

TEST_F(Texts, GetTextAnswersInTheSavedLanguageOrFallsBack) {
  struct Case {
    // No value means the key is absent from the prefs, which is not the same as a saved 0.
    std::optional<int> saved;
    std::string key;
    std::string shown;
    bool debug = false;
    RuntimePlatform platform = RuntimePlatform::Android;
  };
  // A lookup that fails gives the key back on a device, but "Undefined" in a debug build or in the
  // editor, where a missing text should stand out. "Peace" is expected last letter first, as the
  // glyphs are drawn: meem, the lam-alef ligature, seen. The Arabic "Level 5" case has the Arabic
  // digit typed in and the fixer's digit option off, so it checks the digit change without relying
  // on the fixer for it.
  const Case cases[] = {
      {std::nullopt, "Play", "Play0"},  // a first run: file 0
      {2, "Play", "Jouer"},
      {2, "Back", "Retour"},
      {2, "Level 5", "Niveau 5"},  // only Arabic is shaped
      {2, "Missing", "Missing"},
      {2, "Missing", "Undefined", true},
      {2, "Missing", "Undefined", false, RuntimePlatform::Editor},
      {2, "Play", "Jouer", true},
      {5, "Play", ArabicFixer::Fix("العب", false, true)},
      {5, "Peace", "\uFEE1\uFEFC\uFEB3"},  // shaped, the fatha dropped
      {5, "Level 5", ArabicFixer::Fix("المستوى ٥", false, false)},
      {5, "Missing", "Missing"},
      {3, "Play", "Tres"},  // read before the fault
      {3, "Back", "Back"},  // after it
      {4, "Play", "Play"},  // the file says it is language 7
      {4, "Play", "Undefined", true},
      {9, "Play", "Play"},  // no such file
      {-1, "Play", "Undefined", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE((c.saved ? std::to_string(*c.saved) : "absent") + " " + c.key + (c.debug ? " debug" : ""));
    World w;
    // Saved before the manager is made, because the manager picks its file when it wakes.
    if (c.saved) w.prefs().SetInt(keys::kLanguageSelected, *c.saved);
    w.app().isDebugBuild = c.debug;
    w.app().platform = c.platform;
    Language_Changer_Manager& m = MakeManager(w);
    EXPECT_EQ(m.GetText(c.key), c.shown);
    // The number follows the saved value even when no file matches it, as with 9 and -1.
    EXPECT_EQ(m.Current_Language_Number, c.saved.value_or(0));
  }
}

TEST_F(Texts, LoadingKeepsOneLanguageAndReportsAFaultyFileByNameAndLine) {
  World w;
  w.prefs().SetInt(keys::kLanguageSelected, 3);
  Language_Changer_Manager& m = MakeManager(w);
  // The fault is logged, but the entry read before it is still loaded and the language still takes
  // its name from the file.
  EXPECT_TRUE(w.log().Contains(LogLevel::Error, "3-broken.xml:3: <t> has no \"key\" attribute; reading stopped there, 1 entry kept"));
  EXPECT_EQ(m.lang_dictionary, (std::map<int, std::string>{{3, "Broken"}}));
  EXPECT_EQ(m.key_text_dictionary.size(), 1u);
  EXPECT_EQ(w.service<Localization>().currentLanguage, "Broken");

  w.prefs().SetInt(keys::kLanguageSelected, 2);
  m.language_has_been_changed();
  // One pair only: the new language replaces the old one and is not added to it.
  EXPECT_EQ(m.lang_dictionary, (std::map<int, std::string>{{2, "French"}}));
  EXPECT_EQ(m.key_text_dictionary.size(), 3u);
  EXPECT_EQ(w.service<Localization>().currentLanguage, "French");

  // The list holds numbers 0 to 5, so 8 has no file. The texts of language 2 must be cleared, or
  // the game would go on showing French under another number.
  w.prefs().SetInt(keys::kLanguageSelected, 8);
  m.language_has_been_changed();
  EXPECT_TRUE(m.lang_dictionary.empty());
  EXPECT_TRUE(m.key_text_dictionary.empty());
  EXPECT_EQ(w.service<Localization>().currentLanguage, "");
  EXPECT_TRUE(w.log().Contains(LogLevel::Warning, "language 8 has no language file; texts keep their authored form"));

  // The file's own ID of 7 contradicts its place as 4, which is logged as an error, whereas a
  // missing file is only a warning.
  w.prefs().SetInt(keys::kLanguageSelected, 4);
  m.language_has_been_changed();
  EXPECT_TRUE(w.log().Contains(LogLevel::Error, "4-misnumbered.xml: \"ID\" is 7 but the file is language 4; texts keep their authored form"));
}

// The folder's files are paired with languages by the number in their names: with one file
// gone, only its language falls back, and every later one still reads its own file.
TEST_F(Texts, AMissingFileLeavesOnlyItsOwnLanguageWithoutTexts) {
  fs::remove(dir_ / "1-english.xml");
  struct Case {
    int saved;
    std::string shown;  // for "Play"
  };
  // Language 4 is left out because its misnumbered file would log an error of its own and upset
  // the count below.
  const Case cases[] = {{0, "Play0"}, {1, "Play"}, {2, "Jouer"}, {3, "Tres"}, {5, ArabicFixer::Fix("العب", false, true)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.saved);
    World w;
    w.prefs().SetInt(keys::kLanguageSelected, c.saved);
    w.BeginBuild();
    auto& m = w.CreateObject("Texts").AddComponent<Language_Changer_Manager>();
    // The folder is listed afresh instead of using files_, so the gap at 1 comes from
    // LanguageFilesIn() and keeps French at 2.
    m.languageFiles = LanguageFilesIn(dir_.string());
    w.EndBuild();
    EXPECT_EQ(m.GetText("Play"), c.shown);
    // Only 3-broken.xml has a fault; a file taken for another language would be an error too.
    EXPECT_EQ(w.log().Count(LogLevel::Error), c.saved == 3 ? 1u : 0u);
    // The gap is reported only when language 1 is the one in use; the other languages load without
    // mentioning it.
    EXPECT_EQ(w.log().Contains(LogLevel::Warning, "language 1 has no language file; texts keep their authored form"),
              c.saved == 1);
  }
}

TEST_F(Texts, AFirstRunFallsBackOnceTheMenuHasSavedOneWithoutAReload) {
  World w;
  Language_Changer_Manager& m = MakeManager(w);
  EXPECT_EQ(m.GetText("Play"), "Play0");
  w.prefs().SetInt(keys::kLanguageSelected, 1);
  // The lookup goes by the number saved now, 1, while the loaded texts still belong to 0, so it
  // finds nothing and gives the key back until the manager reloads.
  EXPECT_EQ(m.GetText("Play"), "Play");
  m.language_has_been_changed();
  EXPECT_EQ(m.GetText("Play"), "Play1");
}

TEST_F(Texts, ALabelTranslatedTwiceLooksUpItsAuthoredText) {
  World w;
  w.prefs().SetInt(keys::kLanguageSelected, 2);
  Language_Changer_Manager& m = MakeManager(w);
  Text& label = MakeLabel(w, "Play");
  // The label is translated as soon as the component is added to the active object; no frame has
  // to pass.
  EXPECT_EQ(label.text, "Jouer");

  w.prefs().SetInt(keys::kLanguageSelected, 1);
  m.language_has_been_changed();
  EXPECT_EQ(label.text, "Jouer") << "an enabled label keeps its text until it is enabled again";
  // Turning the object off and on is what makes the label ask again. It must look up "Play", not
  // the "Jouer" it now shows, which file 1 would answer with "wrong key".
  label.gameObject().SetActive(false);
  label.gameObject().SetActive(true);
  EXPECT_EQ(label.text, "Play1");
  auto* component = label.gameObject().GetComponent<Langauge_Changer_UI_Text>();
  // The authored text is kept here from the first translation on, and the flag says that it has
  // been taken.
  EXPECT_EQ(component->temp, "Play");
  EXPECT_TRUE(component->save_orignal_word);
}

TEST_F(Texts, ALabelWithoutAManagerKeepsItsTextAndTakesItsKeyLater) {
  World w;
  w.prefs().SetInt(keys::kLanguageSelected, 2);
  Text& label = MakeLabel(w, "Play");
  auto* component = label.gameObject().GetComponent<Langauge_Changer_UI_Text>();
  EXPECT_EQ(label.text, "Play");
  // With no manager to ask, the key is not taken yet, so the label can still take it at a later
  // enable.
  EXPECT_FALSE(component->save_orignal_word);
  // Making the manager does not reach back to labels already enabled, so the label is switched off
  // and on below.
  MakeManager(w);
  label.gameObject().SetActive(false);
  label.gameObject().SetActive(true);
  EXPECT_EQ(label.text, "Jouer");
  EXPECT_EQ(component->temp, "Play");
}

TEST_F(Texts, ASecondManagerRemovesItselfAndTheFirstKeepsServing) {
  World w;
  w.prefs().SetInt(keys::kLanguageSelected, 2);
  const std::vector<std::string> files = files_;
  // Both scenes bring their own manager, as two real scenes might, and differ only in the label.
  // The text is captured as a pointer, which stays valid because the callers pass string literals.
  auto scene = [&](const char* label_text) {
    return [this, label_text](World& world) {
      MakeManager(world);
      world.CreateObject("Label").AddComponent<Text>().text = label_text;
      world.Find("Label")->AddComponent<Langauge_Changer_UI_Text>();
    };
  };
  w.RegisterScene("one", 0, scene("Play"));
  w.RegisterScene("two", 1, scene("Back"));
  w.LoadSceneNow("one");
  w.Step();
  Language_Changer_Manager* first = Language_Changer_Manager::Instance();
  ASSERT_TRUE(first);
  EXPECT_TRUE(Language_Changer_Manager::objCreated);
  // A reference that tests false once its object is destroyed, so it can be checked after the
  // scene change when a plain pointer could not.
  ObjectRef first_object = first->gameObject();

  w.LoadScene("two");
  w.Step();  // the switch
  w.Step();  // the second manager's frame ends
  EXPECT_EQ(Language_Changer_Manager::Instance(), first);
  EXPECT_TRUE(first_object) << "kept across the scene load";
  int managers = 0;
  // Objects already marked as destroyed are skipped, so only a manager still in service counts.
  for (GameObject* root : w.Roots())
    if (root->GetComponent<Language_Changer_Manager>() && !root->destroyed()) ++managers;
  EXPECT_EQ(managers, 1);
  EXPECT_EQ(first->key_text_dictionary.size(), 3u);
  // The second scene's label was translated although its own manager removed itself, so the
  // surviving one answered it.
  EXPECT_EQ(w.Find("Label")->GetComponent<Text>()->text, "Retour");
}

TEST_F(Texts, ALanguageButtonShowsWhetherItsLanguageIsTheOneInUse) {
  World w;
  w.prefs().SetInt(keys::kLanguageSelected, 2);
  Language_Changer_Manager& m = MakeManager(w);
  auto selected = std::make_shared<Sprite>(Sprite{"on", nullptr});
  auto unselected = std::make_shared<Sprite>(Sprite{"off", nullptr});
  // The object stays inactive until the language and both sprites are set, because the background
  // picks its sprite when it is enabled. Built active, it would choose before it had anything to
  // choose from.
  auto button = [&](const char* language) -> Image& {
    GameObject& o = w.CreateObject(language);
    o.SetActive(false);
    auto& image = o.AddComponent<Image>();
    o.AddComponent<LanguageSetter>().language = language;
    auto& bg = o.AddComponent<languageBG>();
    bg.selected = selected;
    bg.UnSelected = unselected;
    o.SetActive(true);
    return image;
  };
  Image& french = button("French");
  Image& english = button("English");
  // Sprites are compared as shared pointers, so this asks for the very same object and not one
  // with an equal name.
  EXPECT_EQ(french.sprite, selected);
  EXPECT_EQ(english.sprite, unselected);

  w.prefs().SetInt(keys::kLanguageSelected, 1);
  m.language_has_been_changed();
  // The buttons choose again only when enabled, so each is switched off and on after the language
  // changes.
  for (Image* img : {&french, &english}) {
    img->gameObject().SetActive(false);
    img->gameObject().SetActive(true);
  }
  EXPECT_EQ(french.sprite, unselected);
  EXPECT_EQ(english.sprite, selected);
}

TEST_F(Texts, Fix3dTextShowsItsTextShapedWhenItStarts) {
  struct Case {
    bool tashkeel, hindu;
  };
  for (Case c : {Case{true, true}, Case{false, true}, Case{true, false}, Case{false, false}}) {
    SCOPED_TRACE(std::to_string(c.tashkeel) + std::to_string(c.hindu));
    World w;
    GameObject& o = w.CreateObject("Sign");
    auto& mesh = o.AddComponent<TextMesh>();
    auto& fix = o.AddComponent<Fix3dTextCS>();
    // The text holds both a fatha and a digit, so each of the two options leaves a trace that can
    // be checked on its own.
    fix.text = "سَلام 5";
    fix.tashkeel = c.tashkeel;
    fix.hinduNumbers = c.hindu;
    // The first step runs the component's start, which writes the shaped text into the mesh.
    w.Step();
    EXPECT_EQ(mesh.text, ArabicFixer::Fix("سَلام 5", c.tashkeel, c.hindu));
    // U+0665 is the Arabic-Indic digit five. It must appear with the number option on, and the
    // plain 5 with it off.
    EXPECT_NE(mesh.text.find(c.hindu ? "\u0665" : "5"), std::string::npos);
    // U+064E is the fatha, which stays in the shown text only when tashkeel is on.
    EXPECT_EQ(mesh.text.find("\u064E") != std::string::npos, c.tashkeel);
  }
  // A component outside any world is enough to read the defaults: both options start switched on.
  Fix3dTextCS defaults;
  EXPECT_TRUE(defaults.tashkeel);
  EXPECT_TRUE(defaults.hinduNumbers);
}

}  // namespace
}  // namespace ws::test
