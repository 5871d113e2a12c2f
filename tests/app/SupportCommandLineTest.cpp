// The --purchases choice and the console reach the simulated store of a real run; the console
// reads and writes the link table.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

// A run on saves of its own, removed afterwards.
std::string Play(const std::string& args, const std::string& input) {
  // mkdtemp fills in the six X's in place, so dir must be a writable string and holds the real
  // folder name afterwards.
  std::string dir = (std::filesystem::temp_directory_path() / "ws-purchases-XXXXXX").string();
  if (!mkdtemp(dir.data())) return "no temporary folder";
  // The input stands inside single quotes as printf's format: the two characters \n reach printf
  // and become line breaks there, while a single quote or a percent sign in it would break the
  // command. Standard error is dropped, so the returned text is the run's standard output alone.
  std::string cmd = "printf '" + input + "' | " + WAVESTRIKE_BINARY + " play --headless --console --autoplay " +
                    "--data-dir " + dir + " " + args + " 2>/dev/null";
  FILE* p = popen(cmd.c_str(), "r");
  std::string out;
  if (!p) return out;
  std::array<char, 4096> buf;
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), n);
  // Waits for the run to end, so its saves are no longer in use when the folder is removed.
  pclose(p);
  std::filesystem::remove_all(dir);
  return out;
}

TEST(PurchasesCommandLine, TheChosenOutcomeDecidesWhatAPackPays) {
  const std::string buy = "step 1\\nsend Ads buy_cash_pack_1\\nstep 1\\npref total_coins\\npref RemoveAds\\n";
  struct Case {
    std::string args;
    std::string input;
    std::string last_lines;
  };
  // The pack pays 1000 coins and leaves RemoveAds absent. The fifth case starts with decline and
  // pays all the same, because the console's later choice replaces the one from the command line.
  const Case cases[] = {
      {"", buy, "int 1000\nabsent\n"},
      {"--purchases approve", buy, "int 1000\nabsent\n"},
      {"--purchases decline", buy, "absent\nabsent\n"},
      {"--purchases cancel", buy, "absent\nabsent\n"},
      {"--purchases decline", "send Ads set_purchase_outcome approve\\n" + buy, "int 1000\nabsent\n"},
      {"", "send Ads set_purchase_outcome cancel\\nstep 1\\nsend Ads buy_remove_ads\\nstep 1\\npref RemoveAds\\n",
       "absent\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args + " " + c.input);
    std::string out = Play("--seed 3 " + c.args, c.input);
    // A shorter output would make the subtraction below wrap round and substr throw, so the test
    // stops here and prints what it got.
    ASSERT_GE(out.size(), c.last_lines.size()) << out;
    EXPECT_EQ(out.substr(out.size() - c.last_lines.size()), c.last_lines) << out;
  }
}

TEST(SupportConsole, TheLinkTableAndThePurchaseHandlerAreReachableByName) {
  const std::string input =
      "step 1\\nget - links.rate_us_link\\nset - links.more_games_link1 \"https://m.example\"\\n"
      "get Links links.plate_form\\nget Ads PurchaseHandler.callback_object\\n";
  std::string out = Play("", input);
  // Five commands give five lines, compared whole: set answers with the value it stored, so the
  // new link needs no get of its own.
  EXPECT_EQ(out, "frame 1\n\"market://details?id=com.wavestrike.game\"\n\"https://m.example\"\n0\nnull\n") << out;
}

}  // namespace
