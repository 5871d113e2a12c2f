// The shipped language files against the shipped scenes: every file follows the format and
// translates every fixed text of every scene, and the menu's language buttons name the
// languages the files hold.
#include <gtest/gtest.h>

#include <filesystem>

#include "localization/LanguageFile.h"
#include "localization/SceneTexts.h"
#include "platform/localization/Localization.h"
#include "platform/text/ArabicFixer.h"
#include "scenes/MainMenuScene.h"

namespace ws::test {
namespace {

namespace fs = std::filesystem;

// Keeps the order of LanguageFilesIn(), where the position is the number in the file's name, so
// files[i] is language i in the tests below.
std::vector<LanguageFile> ShippedFiles() {
  std::vector<LanguageFile> out;
  for (const std::string& path : LanguageFilesIn()) out.push_back(ReadLanguageFile(path));
  return out;
}

TEST(LanguageContent, EveryFileReadsWholeWithItsPositionAsItsID) {
  const std::vector<LanguageFile> files = ShippedFiles();
  // Stops the test here if files are missing, since the checks at the end index up to 5.
  ASSERT_GE(files.size(), 6u);
  for (size_t i = 0; i < files.size(); ++i) {
    SCOPED_TRACE(files[i].file);
    EXPECT_EQ(files[i].error, "");
    EXPECT_EQ(files[i].id, static_cast<int>(i));
    EXPECT_FALSE(files[i].lang.empty());
  }
  // Numbers 0 and 1 are both English: 0 serves a first run with no saved language, and 1 is the
  // first with a menu button.
  EXPECT_EQ(files[0].lang, "English");
  EXPECT_EQ(files[1].lang, "English");
  EXPECT_EQ(files[5].lang, "Arabic");
}

TEST(LanguageContent, EveryFileTranslatesEveryFixedTextOfEveryScene) {
  const std::vector<LanguageFile> files = ShippedFiles();
  size_t texts = 0;
  for (const char* scene : kShippedScenes) {
    const std::set<std::string> fixed = FixedTextsOf(scene);
    // An empty set would let the loops below pass without checking anything; the total at the end
    // guards against the same thing. That total counts a text once for each scene it appears in.
    EXPECT_FALSE(fixed.empty()) << scene;
    texts += fixed.size();
    for (const LanguageFile& f : files)
      for (const std::string& text : fixed)
        EXPECT_TRUE(f.entries.count(text)) << f.file << " has no entry for \"" << text << "\" of scene " << scene;
  }
  EXPECT_GT(texts, 60u);
}

// Outside Arabic nothing shapes the Arabic button's own name, so the files hold it shaped.
TEST(LanguageContent, TheArabicNameIsWrittenForDisplayInTheOtherLanguages) {
  const std::vector<LanguageFile> files = ShippedFiles();
  const std::string name = "العربية";
  for (size_t i = 0; i < files.size(); ++i) {
    SCOPED_TRACE(files[i].file);
    ASSERT_TRUE(files[i].entries.count(name));
    // File 5 holds the plain name because the manager shapes texts itself when Arabic is in use.
    // In the other files the stored value must already equal the fixer's result.
    EXPECT_EQ(files[i].entries.at(name), i == 5 ? name : ArabicFixer::Fix(name, false, true));
  }
}

TEST(LanguageContent, EachLanguageButtonNamesTheLanguageOfItsFile) {
  const std::vector<LanguageFile> files = ShippedFiles();
  World world;
  RegisterScenes(world);
  world.LoadSceneNow("main_menu");
  // Buttons count from 1 and button i belongs to file i, so file 0 is not reached from a button
  // here.
  for (int i = 1; i <= main_menu_scene::kLanguageCount; ++i) {
    GameObject* button = world.Find(main_menu_scene::LanguageButton(i));
    ASSERT_TRUE(button) << i;
    auto* setter = button->GetComponent<LanguageSetter>();
    ASSERT_TRUE(setter) << i;
    // Checked before the index below, so a menu with more buttons than files fails cleanly instead
    // of reading past the end.
    ASSERT_LT(static_cast<size_t>(i), files.size());
    EXPECT_EQ(setter->language, files[static_cast<size_t>(i)].lang) << i;
  }
}

}  // namespace
}  // namespace ws::test
