/*
 * Checks how a language file's text becomes an ID, a language name and a set of entries, and how a
 * folder becomes a list of paths by language number. Most tests hand text straight to the parser;
 * the rest write temporary files to reach the disk reader and the folder listing. A fault never
 * throws away what was read before it: the result carries the error message and the entries side
 * by side, so the tests check both.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "localization/LanguageFile.h"

namespace ws::test {
namespace {

// An ordered copy lets a whole set of entries be compared in one check, with a readable printout
// when it fails.
std::map<std::string, std::string> Sorted(const LanguageFile& f) { return {f.entries.begin(), f.entries.end()}; }

// Covers the forms an entry may take: any element name, nested markup whose text is joined
// ("Note", "-", "nous"), escaped characters in both key and value, CDATA, and spaces kept as
// written. An empty value and an empty key are both valid.
TEST(LanguageFile, ReadsEveryChildOfTheRootAsAnEntryWithAllItsText) {
  LanguageFile f = ParseLanguageFile(R"(<?xml version="1.0" encoding="UTF-8"?>
<Language ID="2" LANG="French">
  <!-- any element name will do -->
  <text key="Play">Jouer</text>
  <word key="Rate us">Note<b>-</b>nous</word>
  <text key="&lt;">&lt;</text>
  <text key="Two words"> deux  mots </text>
  <text key="Raw"><![CDATA[a < b]]></text>
  <text key="Empty"></text>
  <text key="">blank</text>
</Language>
)",
                                     "2-french.xml");
  EXPECT_EQ(f.error, "");
  EXPECT_EQ(f.id, 2);
  EXPECT_EQ(f.lang, "French");
  EXPECT_EQ(Sorted(f), (std::map<std::string, std::string>{{"Play", "Jouer"},
                                                            {"Rate us", "Note-nous"},
                                                            {"<", "<"},
                                                            {"Two words", " deux  mots "},
                                                            {"Raw", "a < b"},
                                                            {"Empty", ""},
                                                            {"", "blank"}}));
}

// Each fault stops the reading where it is met: the error names the file and that line, and
// what came before it stays.
TEST(LanguageFile, StopsAtTheFirstFaultKeepingWhatCameBefore) {
  const std::string head = "<Language ID=\"1\" LANG=\"English\">\n<t key=\"a\">A</t>\n";
  struct Case {
    const char* name;
    std::string text;
    std::string error;  // the start of the message
    std::map<std::string, std::string> kept;
    // Most cases start with the head and so keep its ID of 1. The cases with a faulty root expect
    // no ID.
    std::optional<int> id = 1;
  };
  // An entry counts only once its end tag is read: cut inside the text of "b" only "a" stays, cut
  // after "</t>" both stay. A bad ID stops the reading before any entry, so "a" is not kept there.
  // With a repeated key the first value stays, and "c" after it is never reached.
  const Case cases[] = {
      {"cut inside an entry's text", head + "<t key=\"b\">Hal", "x.xml:3: not well-formed XML", {{"a", "A"}}},
      {"cut inside an entry's key", head + "<t key=\"b", "x.xml:3: not well-formed XML", {{"a", "A"}}},
      {"cut after a whole entry", head + "<t key=\"b\">B</t>\n", "x.xml:3: not well-formed XML", {{"a", "A"}, {"b", "B"}}},
      {"cut inside a nested element", head + "<t key=\"b\">B<i>bold", "x.xml:3: not well-formed XML", {{"a", "A"}}},
      {"stray markup after an entry", head + "<t key=\"b\">B</t>\n<<\n</Language>", "x.xml:4: not well-formed XML",
       {{"a", "A"}, {"b", "B"}}},
      {"entry without a key", head + "<t name=\"b\">B</t>\n<t key=\"c\">C</t></Language>",
       "x.xml:3: <t> has no \"key\" attribute", {{"a", "A"}}},
      {"a key given twice", head + "<t key=\"b\">B</t>\n<t key=\"a\">again</t>\n<t key=\"c\">C</t></Language>",
       "x.xml:4: the key \"a\" is given twice", {{"a", "A"}, {"b", "B"}}},
      {"no ID", "<Language LANG=\"English\">\n<t key=\"a\">A</t></Language>", "x.xml:1: <Language> has no \"ID\"", {},
       std::nullopt},
      {"ID not a number", "\n<Language ID=\"one\"><t key=\"a\">A</t></Language>", "x.xml:2: \"ID\" is \"one\", not a whole number",
       {}, std::nullopt},
      {"ID with trailing text", "<Language ID=\"1x\"></Language>", "x.xml:1: \"ID\" is \"1x\"", {}, std::nullopt},
      {"ID too large", "<Language ID=\"99999999999\"></Language>", "x.xml:1: \"ID\" is \"99999999999\"", {}, std::nullopt},
      {"ID cut short", "<Language ID=\"12", "x.xml:1: not well-formed XML", {}, std::nullopt},
      {"another root", "<Strings ID=\"1\"></Strings>", "x.xml:1: the root element is <Strings>, not <Language>", {},
       std::nullopt},
      {"empty", "", "x.xml:1: not well-formed XML", {}, std::nullopt},
      {"only a comment", "<!-- -->", "x.xml:1: not well-formed XML", {}, std::nullopt},
      {"not XML", "\x01\x02 hello", "x.xml:1: not well-formed XML", {}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LanguageFile f = ParseLanguageFile(c.text, "x.xml");
    // Only the start of the message is compared, so a case can leave out the tail; the full
    // message is printed on failure.
    EXPECT_EQ(f.error.substr(0, c.error.size()), c.error) << f.error;
    EXPECT_EQ(Sorted(f), c.kept);
    EXPECT_EQ(f.id, c.id);
  }
}

TEST(LanguageFile, ADeeplyNestedEntryIsReadWithoutRecursion) {
  // Deep enough that a reader calling itself once per level would risk running out of stack.
  constexpr int kDepth = 100000;
  std::string text = "<Language ID=\"0\"><t key=\"deep\">";
  for (int i = 0; i < kDepth; ++i) text += "<i>";
  text += "x";
  for (int i = 0; i < kDepth; ++i) text += "</i>";
  text += "</t></Language>";
  LanguageFile f = ParseLanguageFile(text, "deep.xml");
  EXPECT_EQ(f.error, "");
  // The single "x" sits inside all the nested elements and still ends up as the entry's whole
  // text.
  EXPECT_EQ(Sorted(f), (std::map<std::string, std::string>{{"deep", "x"}}));
}

TEST(LanguageFile, AFileOverTheLimitIsReadUpToTheLimit) {
  // Entries are added until the text passes the limit, so at least the last one cannot be read
  // whole.
  std::string text = "<Language ID=\"3\">\n";
  int n = 0;
  while (text.size() <= kMaxLanguageFileBytes) text += "<t key=\"k" + std::to_string(n++) + "\">some words</t>\n";
  text += "</Language>";
  LanguageFile f = ParseLanguageFile(text, "big.xml");
  EXPECT_NE(f.error.find("big.xml:"), std::string::npos);
  EXPECT_NE(f.error.find("the file is larger than 1048576 bytes"), std::string::npos) << f.error;
  EXPECT_EQ(f.id, 3);
  // An entry takes at most 31 bytes here, so 1048576 bytes hold more than 33,000 of them. The
  // lower bound shows that reading went on to near the limit, and the upper bound that it did not
  // go past it.
  EXPECT_GT(f.entries.size(), 30000u);
  EXPECT_LT(f.entries.size(), static_cast<size_t>(n));
  EXPECT_EQ(f.entries.at("k0"), "some words");
}

// The size limit's edge, in the text handed over and in the file read from disk: a file of
// exactly the limit is read whole, one byte more is refused.
TEST(LanguageFile, AFileOfExactlyTheLimitIsReadAndOneByteMoreIsNot) {
  namespace fs = std::filesystem;
  const std::string head = "<Language ID=\"3\"><t key=\"k\">v</t></Language>";
  // Spaces after the root element are legal XML, so the padding changes the size and nothing else.
  auto padded = [&](size_t size) { return head + std::string(size - head.size(), ' '); };
  // The process id keeps test runs going on at the same time from writing to the same file.
  const fs::path path = fs::temp_directory_path() / ("ws_lang_limit_" + std::to_string(::getpid()) + ".xml");
  struct Case {
    const char* name;
    size_t size;
    std::string error;
  };
  const Case cases[] = {
      {"one byte under", kMaxLanguageFileBytes - 1, ""},
      {"exactly the limit", kMaxLanguageFileBytes, ""},
      {"one byte over", kMaxLanguageFileBytes + 1, "the file is larger than 1048576 bytes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string text = padded(c.size);
    // The temporary stream closes at the end of this statement, so the file is complete before it
    // is read back below.
    std::ofstream(path, std::ios::binary) << text;
    for (const LanguageFile& f : {ParseLanguageFile(text, "x.xml"), ReadLanguageFile(path.string())}) {
      // Needed besides the next check: searching for an empty string always succeeds, so that
      // check proves nothing in the cases that expect no error.
      EXPECT_EQ(f.error.empty(), c.error.empty()) << f.error;
      EXPECT_NE(f.error.find(c.error), std::string::npos) << f.error;
      // The entry sits at the front and only padding lies past the limit, so even the refused file
      // keeps it.
      EXPECT_EQ(f.entries.size(), 1u);
    }
  }
  fs::remove(path);
}

TEST(LanguageFile, AMissingFileIsAnError) {
  LanguageFile f = ReadLanguageFile("/nonexistent/9-klingon.xml");
  // The message gives the file name without its folder, and no line since nothing was read.
  EXPECT_EQ(f.error, "9-klingon.xml: cannot be opened");
  EXPECT_FALSE(f.id);
}

// Entry n is language n's file, by the number in its name, not by its place in the folder: a
// missing number leaves a gap and moves no other language.
TEST(LanguageFile, TheFolderListsItsLanguagesByTheNumberInTheirNames) {
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / ("ws_langs_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  // Numbers 1 and 3 are absent and must come back as empty paths. Of the two files numbered 2,
  // only "2-b.xml" is listed. Names without a leading number, the negative one, and the ones
  // numbered 1000 and 99999999999 are passed over, so a stray large number cannot stretch the
  // list.
  for (const char* name : {"4-x.xml", "2-b.xml", "0-a.xml", "2-later.xml", "notes.txt", "readme.xml", "x-3.xml", "-1-n.xml",
                           "1000-far.xml", "99999999999-huge.xml"})
    std::ofstream(dir / name) << "<Language ID=\"0\"/>";
  std::vector<std::string> names;
  for (const std::string& p : LanguageFilesIn(dir.string())) names.push_back(p.empty() ? "" : fs::path(p).filename().string());
  EXPECT_EQ(names, (std::vector<std::string>{"0-a.xml", "", "2-b.xml", "", "4-x.xml"}));
  fs::remove_all(dir);
}

}  // namespace
}  // namespace ws::test
