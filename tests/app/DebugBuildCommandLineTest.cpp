// --debug-build, and only it, makes a run a debug build: a text that the language lacks shows
// "Undefined" instead of its authored form.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

std::string Output(const std::string& cmd) {
  FILE* p = popen(cmd.c_str(), "r");
  std::string out;
  if (!p) return out;
  std::array<char, 4096> buf;
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), n);
  pclose(p);
  return out;
}

TEST(DebugBuildCommandLine, OnlyTheFlagTurnsMissingTextsIntoUndefined) {
  struct Case {
    const char* language;  // saved beforehand; nullptr: a first run
    const char* flag;
    const char* shown;
  };
  const Case cases[] = {
      {"9", "", "Yes"},  // no file for language 9: the authored text
      {"9", "--debug-build", "Undefined"},
      {nullptr, "--debug-build", "Yes"},  // a first run reads file 0, which has it
      {"2", "--debug-build", "Oui"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.language ? c.language : "-") + " " + c.flag);
    std::string dir = (std::filesystem::temp_directory_path() / "ws-debug-XXXXXX").string();
    ASSERT_TRUE(mkdtemp(dir.data()));
    const std::string bin = WAVESTRIKE_BINARY;
    if (c.language) {
      ASSERT_EQ(std::system((bin + " prefs set language_selected " + c.language + " --type int --data-dir " + dir).c_str()), 0);
    }
    std::string out = Output("printf 'step 1\\ntext Canvas/ConsentDialog/Yes/Text\\n' | " + bin +
                          " play --headless --console --data-dir " + dir + " " + c.flag + " 2>/dev/null");
    EXPECT_EQ(out, std::string("frame 1\n") + c.shown + "\n");
    std::filesystem::remove_all(dir);
  }
}

}  // namespace
