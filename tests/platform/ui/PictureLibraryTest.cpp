/*
 * Checks how a picture library turns a name into a decoded picture: the name plus ".png" is looked
 * up in the library's folder, and a missing or undecodable file gives null. Each test writes its
 * files into its own temporary PictureFolder, points a library at it and calls Get. Both sharing
 * checks compare pointers, so an equal picture decoded a second time would fail them.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include <stb_image_write.h>

#include "platform/ui/PictureLibrary.h"

namespace ws::test {
namespace {

void AppendBytes(void* c, void* d, int n) { static_cast<std::string*>(c)->append(static_cast<char*>(d), n); }

// Creates the directory on construction and removes it with its contents on destruction. The path
// joins the random seed and the running test's name, so the two tests here don't meet in one
// directory. It must be built inside a test, because current_test_info() is null outside one.
struct PictureFolder {
  std::filesystem::path dir = std::filesystem::temp_directory_path() /
                              ("ws_pictures_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
  PictureFolder() { std::filesystem::create_directories(dir); }
  ~PictureFolder() { std::filesystem::remove_all(dir); }
  void Write(const std::string& file, const std::string& bytes) const {
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // anything reads the file or sets its time.
    std::ofstream(dir / file, std::ios::binary) << bytes;
  }
};

std::string RgbaPng(int w, int h) {
  std::vector<unsigned char> px(static_cast<size_t>(w) * h * 4, 200);
  std::string out;
  stbi_write_png_to_func(&AppendBytes, &out, w, h, 4, px.data(), w * 4);
  return out;
}

// Counts instead of just searching, so that a result of 1 proves both that the warning was given
// and that it was not repeated.
size_t WarningsNaming(const Log& log, const std::string& what) {
  size_t n = 0;
  for (const LogEntry& e : log.entries())
    if (e.level == LogLevel::Warning && e.text.find(what) != std::string::npos) ++n;
  return n;
}

TEST(PictureLibrary, APictureIsTheWholeFileOnceAndAMissingOrBrokenOneIsNullWithOneWarning) {
  PictureFolder folder;
  folder.Write("coin.png", RgbaPng(12, 7));
  folder.Write("broken.png", "not a picture at all");
  PictureLibrary library;
  library.folder = folder.dir.string();
  Log log;

  auto coin = library.Get("coin", log);
  ASSERT_TRUE(coin && coin->texture);
  EXPECT_EQ(coin->name, "coin");
  EXPECT_EQ(coin->width, 12);
  EXPECT_EQ(coin->height, 7);
  EXPECT_EQ(coin->texture->width, 12);
  EXPECT_EQ(library.Get("coin", log), coin) << "decoded once, shared after";

  // The second round asks for the same two failures again; the counts below must still be one
  // each.
  for (int twice = 0; twice < 2; ++twice) {
    EXPECT_EQ(library.Get("lock", log), nullptr);
    EXPECT_EQ(library.Get("broken", log), nullptr);
  }
  EXPECT_EQ(WarningsNaming(log, (folder.dir / "lock.png").string() + " cannot be read"), 1u);
  EXPECT_EQ(WarningsNaming(log, (folder.dir / "broken.png").string() + " is not a picture"), 1u);
  EXPECT_EQ(log.Count(LogLevel::Warning), 2u);
  EXPECT_EQ(library.missing(), (std::vector<std::string>{"lock", "broken"}));
}

// Every world of the process shares a decoded file while it stays the same file; a file
// written anew (even of the same size) is decoded anew.
TEST(PictureLibrary, WorldsShareADecodedFileUntilItChanges) {
  PictureFolder folder;
  folder.Write("coin.png", RgbaPng(12, 7));
  Log log;
  // The library dies when the lambda returns, so a picture shared between two calls can't come
  // from one library's own members.
  auto in_a_world = [&] {
    PictureLibrary library;
    library.folder = folder.dir.string();
    return library.Get("coin", log);
  };
  auto first = in_a_world();
  ASSERT_TRUE(first);
  EXPECT_EQ(in_a_world(), first) << "a second world decoded the file again";

  const auto path = folder.dir / "coin.png";
  const auto before = std::filesystem::last_write_time(path);
  folder.Write("coin.png", RgbaPng(7, 12));
  // The time is moved on by hand, since two quick writes can fall within one tick of the file
  // system's clock and look like the same file.
  std::filesystem::last_write_time(path, before + std::chrono::seconds(1));
  auto changed = in_a_world();
  ASSERT_TRUE(changed);
  EXPECT_NE(changed, first);
  EXPECT_EQ(changed->width, 7);
  EXPECT_EQ(changed->height, 12);
}

}  // namespace
}  // namespace ws::test
