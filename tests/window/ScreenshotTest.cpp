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

}  // namespace
