// `wavestrike play --screenshot FILE --frames N`: a PNG of frame N, then the run ends.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "platform/window/Window.h"

namespace fs = std::filesystem;

namespace {

int Wavestrike(const std::string& args) {
  std::string cmd = std::string(WAVESTRIKE_BINARY) + " " + args + " >/dev/null 2>&1";
  int rc = std::system(cmd.c_str());
  return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

TEST(Screenshot, WritesAPngOfTheFrameAndExits) {
  std::string why;
  if (!ws::Window::DisplayAvailable(why)) GTEST_SKIP() << why;
  fs::path dir = fs::temp_directory_path() / ("ws_shot_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  fs::path png = dir / "frame.png";
  int rc = Wavestrike("play --screenshot " + png.string() + " --frames 20 --consent yes --data-dir " + (dir / "saves").string());
  if (rc == 1 && !fs::exists(png)) GTEST_SKIP() << "no window could be opened";
  ASSERT_EQ(rc, 0);
  int w = 0, h = 0, n = 0;
  ASSERT_TRUE(stbi_info(png.string().c_str(), &w, &h, &n)) << "not a picture";
  EXPECT_EQ(w, 1280);
  EXPECT_EQ(h, 720);
  // A screenshot needs a window: asking for one headless is a usage error.
  EXPECT_EQ(Wavestrike("play --headless --screenshot " + png.string()), 2);
  fs::remove_all(dir);
}

// Without a display the game says so in one line and plays headless.
TEST(Screenshot, NoDisplayPlaysHeadlessAndSaysSo) {
  fs::path dir = fs::temp_directory_path() / ("ws_nodisplay_" + std::to_string(::getpid()));
  std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " + std::string(WAVESTRIKE_BINARY) +
                    " play --frames 3 --data-dir " + dir.string() + " 2>&1 >/dev/null";
  FILE* p = popen(cmd.c_str(), "r");
  ASSERT_NE(p, nullptr);
  std::string err;
  char buf[256];
  while (fgets(buf, sizeof buf, p)) err += buf;
  int rc = pclose(p);
  EXPECT_EQ(WEXITSTATUS(rc), 0);
  EXPECT_NE(err.find("wavestrike: no window (no display"), std::string::npos) << err;
  EXPECT_NE(err.find("playing headless"), std::string::npos) << err;
  fs::remove_all(dir);
  // A screenshot cannot be taken that way.
  cmd = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " + std::string(WAVESTRIKE_BINARY) +
        " play --screenshot " + (dir / "x.png").string() + " --data-dir " + dir.string() + " >/dev/null 2>&1";
  rc = std::system(cmd.c_str());
  EXPECT_EQ(WEXITSTATUS(rc), 1);
  EXPECT_FALSE(fs::exists(dir / "x.png"));
  fs::remove_all(dir);
}

}  // namespace
