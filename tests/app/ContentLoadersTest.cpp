// Every content loader reads through the one bounded reader: a file past the size bound, a
// device with no end and a document nested past the nesting bound each give that loader one
// error naming the file and the bound, and the game goes on with its defaults.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "ads/CoinPacks.h"
#include "hud/HudContent.h"
#include "hud/RewardContent.h"
#include "level/LevelContent.h"
#include "menus/ItemPacks.h"
#include "menus/WeaponsContent.h"
#include "platform/ContentFile.h"
#include "promotion/BuildSettings.h"

namespace ws::test {
namespace {

namespace fs = std::filesystem;

using Errors = std::vector<std::string>;
struct Loader {
  const char* name;
  std::function<Errors(const std::string& path)> load;
  std::function<Errors(std::string_view text)> parse;  // as a file named "x.json"
};
const Loader kLoaders[] = {
    {"levels", [](auto& p) { return LoadLevelContent(p).errors; }, [](auto t) { return ParseLevelContent(t, "x.json").errors; }},
    {"hud", [](auto& p) { return LoadHudContent(p).errors; }, [](auto t) { return ParseHudContent(t, "x.json").errors; }},
    {"rewards", [](auto& p) { return LoadRewardContent(p).errors; }, [](auto t) { return ParseRewardContent(t, "x.json").errors; }},
    {"weapons", [](auto& p) { return LoadWeaponsContent(p).errors; }, [](auto t) { return ParseWeaponsContent(t, "x.json").errors; }},
    {"item packs", [](auto& p) { return LoadItemPacks(p).errors; }, [](auto t) { return ParseItemPacks(t, "x.json").errors; }},
    {"coin packs", [](auto& p) { return LoadCoinPacks(p).errors; }, [](auto t) { return ParseCoinPacks(t, "x.json").errors; }},
    {"build settings", [](auto& p) { return LoadBuildSettings(p).errors; }, [](auto t) { return ParseBuildSettings(t, "x.json").errors; }},
};

TEST(ContentLoaders, EachRefusesAnOversizedEndlessOrTooDeepFileWithOneError) {
  const fs::path dir = fs::temp_directory_path() / ("ws_loaders_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const std::string big = (dir / "big.json").string();
  std::ofstream(big).close();
  fs::resize_file(big, size_t(50) << 20);  // the 50 MB content file, sparse
  const std::string tooLarge = ": (file): is larger than 4194304 bytes, the limit for this file";
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  for (const Loader& l : kLoaders) {
    SCOPED_TRACE(l.name);
    for (const std::string& path : {std::string("/dev/zero"), big}) {
      Errors e = l.load(path);
      ASSERT_EQ(e.size(), 1u) << testing::PrintToString(e);
      EXPECT_EQ(e[0].rfind(path + tooLarge, 0), 0u) << e[0];
    }
    Errors e = l.parse(deep);
    ASSERT_EQ(e.size(), 1u) << testing::PrintToString(e);
    EXPECT_EQ(e[0].rfind("x.json: (file): is nested more than 256 levels deep", 0), 0u) << e[0];
  }
  fs::remove_all(dir);
}

}  // namespace
}  // namespace ws::test
