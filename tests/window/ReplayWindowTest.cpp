// A run played in the window with keys, the mouse and fingers (SDL events pushed as the
// desktop sends them), recorded, then replayed headless and in a window: the traces are the
// same bytes.
#include <gtest/gtest.h>

#include <SDL.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "GameProcess.h"

#include "app/Runner.h"
#include "platform/World.h"
#include "platform/device/Application.h"
#include "platform/window/UiLayout.h"
#include "platform/window/Window.h"
#include "scenes/LevelScene.h"
#include "scenes/MainMenuScene.h"

namespace ws {
namespace {

namespace fs = std::filesystem;

using test::Slurp;

// The player's hands: a script of presses on what the screen shows, by frame.
class Hands {
 public:
  // What it clicks, one after the other, each once it shows and again (every 20 frames) until it
  // has gone, as a player taps a button that is still sliding in: a path, whether a finger taps
  // it, and whether one tap is all.
  struct Press {
    std::string path;
    bool finger = false;
    bool once = false;
  };
  std::vector<Press> presses = {{main_menu_scene::LanguageButton(1)},
                                {main_menu_scene::kPlayButton},
                                {main_menu_scene::LevelButton(1), true},
                                {level_scene::kStartButton}};
  void operator()(World& world) {
    const long f = world.frameCount();
    h_ = world.app().screenHeight;
    // Clicks through the menu as they show: the language, Play, then level 1 with a finger.
    if (pressed_ < presses.size()) {
      const Press& p = presses[pressed_];
      GameObject* o = world.Find(p.path);
      const bool shown = o && o->activeInHierarchy();
      if (tapped_ && (!shown || p.once)) {
        ++pressed_;
        tapped_ = false;
      } else if (f >= next_ && Tap(world, p.path, p.finger)) {
        tapped_ = true;
        next_ = f + 20;
      }
    }
    // The level counts from the frame its start button has gone.
    if (!in_level_ && pressed_ == presses.size() && world.ActiveScene().name == "1") in_level_ = f;
    if (!in_level_) return;
    // In the level: walk forward, look around with the right button held, fire off the UI,
    // and drag a finger across the screen.
    const long t = f - in_level_;
    const int w = world.app().screenWidth;
    // First a finger on the fire button, held a few frames, at the soldier straight ahead.
    if (t >= 40 && t <= 80 && t % 10 == 0) FireTap(world, t % 20 == 0);
    if (t == 90) Key(SDL_KEYDOWN, SDL_SCANCODE_W);
    if (t == 130) Key(SDL_KEYUP, SDL_SCANCODE_W);
    if (t == 100) Key(SDL_KEYDOWN, SDL_SCANCODE_D);
    if (t == 112) Key(SDL_KEYUP, SDL_SCANCODE_D);
    if (t >= 100 && t < 110) Motion(w / 2 + static_cast<int>(t - 100) * 7, h_ / 3, 7, 0, SDL_BUTTON_RMASK);
    if (t == 120) Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, w / 2, h_ / 3);
    if (t == 126) Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, w / 2, h_ / 3);
    if (t == 135) Finger(SDL_FINGERDOWN, 7, 0.30f, 0.40f);
    if (t > 135 && t < 145) Finger(SDL_FINGERMOTION, 7, 0.30f + 0.01f * static_cast<float>(t - 135), 0.40f);
    if (t == 145) Finger(SDL_FINGERUP, 7, 0.39f, 0.40f);

  }
  long levelFrame() const { return in_level_; }

  void FireTap(World& world, bool down) {
    GameObject* o = world.Find(level_scene::kFireButton);
    ScreenRect r;
    if (!o || !FindUiRect(world, *o, world.app().screenWidth, h_, r)) return;
    const float fx = (r.x + r.width / 2) / static_cast<float>(world.app().screenWidth);
    const float fy = 1 - (r.y + r.height / 2) / static_cast<float>(h_);
    Finger(down ? SDL_FINGERDOWN : SDL_FINGERUP, 9, fx, fy);
  }

 private:
  // A press on the object's centre when it is shown: the mouse, or a finger.
  bool Tap(World& world, const std::string& path, bool finger) {
    GameObject* o = world.Find(path);
    ScreenRect r;
    if (!o || !o->activeInHierarchy() ||
        !FindUiRect(world, *o, world.app().screenWidth, world.app().screenHeight, r))
      return false;
    const float x = r.x + r.width / 2, y = r.y + r.height / 2;
    if (finger) {
      const float fx = x / static_cast<float>(world.app().screenWidth), fy = 1 - y / static_cast<float>(h_);
      Finger(SDL_FINGERDOWN, 3, fx, fy);
      Finger(SDL_FINGERUP, 3, fx, fy);
    } else {
      const int wx = static_cast<int>(x), wy = h_ - 1 - static_cast<int>(y);
      Motion(wx, wy, 0, 0, 0);
      Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, wx, wy);
      Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, wx, wy);
    }
    return true;
  }
  static void Push(SDL_Event& e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
  void Key(Uint32 type, SDL_Scancode code) {
    SDL_Event e{};
    e.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = code;
    e.key.keysym.sym = SDL_GetKeyFromScancode(code);
    Push(e);
  }
  void Motion(int x, int y, int dx, int dy, Uint32 state) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.xrel = dx;
    e.motion.yrel = dy;
    e.motion.state = state;
    Push(e);
  }
  void Button(Uint32 type, Uint8 button, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = x;
    e.button.y = y;
    Push(e);
  }
  void Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    Push(e);
  }

  long next_ = 0;
  long in_level_ = 0;
  int h_ = 720;
  size_t pressed_ = 0;
  bool tapped_ = false;
};

TEST(ReplayWindow, ARunWithKeysMouseAndFingersReplaysHeadlessAndInAWindowToTheSameTrace) {
  {
    std::string why;
    WindowOptions o;
    o.hidden = true;
    if (!Window::Open(o, why)) GTEST_SKIP() << "no window can be opened here: " << why;
  }
  const fs::path dir = fs::temp_directory_path() / ("wavestrike-replay-window-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  setenv("SDL_AUDIODRIVER", "dummy", 1);

  // The window's run goes at the machine's pace: on a busy machine the finger on the fire
  // button can land when the soldier is not in the sights. The run is made again (up to three
  // times) until it shows the head shot, so that the replay has a touch that changed the game.
  std::istringstream in;
  for (int attempt = 1;; ++attempt) {
    fs::remove_all(dir / "saves");
    Hands hands;
    PlayOptions rec;
    rec.data_dir = (dir / "saves").string();
    rec.consent = true;
    rec.frames = 580;
    rec.events = (dir / "recorded.jsonl").string();
    rec.record = (dir / "run.replay").string();
    rec.link_opener.clear();
    rec.beforeFrame = [&](World& w) { hands(w); };
    std::ostringstream out, err;
    ASSERT_EQ(RunPlay(rec, in, out, err), 0) << err.str();
    ASSERT_GT(hands.levelFrame(), 0) << "the presses did not reach the level";
    if (Slurp(dir / "recorded.jsonl").find("\"event\":\"head_shot\"") != std::string::npos || attempt == 3) break;
  }

  const std::string file = Slurp(dir / "run.replay");
  EXPECT_NE(file.find("\"kind\":\"picture\""), std::string::npos) << "no picture hand-over was recorded";
  for (const char* type : {"key", "mouse_button", "mouse_position", "axis", "touch_begin", "touch_move", "touch_end",
                           "pointer_down", "pointer_up"})
    EXPECT_NE(file.find(std::string("\"type\":\"") + type + "\""), std::string::npos) << type << " was not recorded";

  PlayOptions play;
  play.headless = true;
  play.replay = (dir / "run.replay").string();
  play.events = (dir / "replayed.jsonl").string();
  std::ostringstream out2, err2;
  ASSERT_EQ(RunPlay(play, in, out2, err2), 0) << err2.str();
  const std::string recorded = Slurp(dir / "recorded.jsonl");
  ASSERT_NE(recorded.find("\"name\":\"1\""), std::string::npos);
  ASSERT_NE(recorded.find("\"event\":\"head_shot\""), std::string::npos) << "the finger on the fire button did not hit";
  EXPECT_TRUE(Slurp(dir / "replayed.jsonl") == recorded) << "the headless replay traced otherwise";
  // Watched in a window, the replay takes none of the window's input and traces the same.
  {
    PlayOptions watch = play;
    watch.headless = false;
    watch.events = (dir / "watched.jsonl").string();
    std::ostringstream o, e;
    ASSERT_EQ(RunPlay(watch, in, o, e), 0) << e.str();
    EXPECT_TRUE(Slurp(dir / "watched.jsonl") == recorded) << "the replay in a window traced otherwise";
  }

  // The comparison sees a lost kind of input: without the releases the menu, the level's start
  // and the fire button are never pressed; without the axes the player never walks (footsteps).
  for (const std::string type : {"pointer_up", "axis"}) {
    std::istringstream lines(file);
    const fs::path dropped = dir / ("no-" + type + ".replay");
    std::ofstream o(dropped, std::ios::binary);
    for (std::string l; std::getline(lines, l);)
      if (l.find("\"type\":\"" + type + "\"") == std::string::npos) o << l << "\n";
    o.close();
    play.replay = dropped.string();
    play.events = (dir / ("no-" + type + ".jsonl")).string();
    std::ostringstream out3, err3;
    RunPlay(play, in, out3, err3);
    EXPECT_FALSE(Slurp(play.events) == recorded) << "the replay without " << type << " lines traced the same";
  }
  if (!::testing::Test::HasFailure()) fs::remove_all(dir);  // kept to be looked at when it failed  // kept to be looked at when it failed
}

// Whether the desktop's link handler started, and what it said when it ended, are answers
// from outside too: the menu's rate button, clicked in the window, opens the store link with a
// handler that finds nothing to open it with (a warning some frames later).
TEST(ReplayWindow, TheLinkHandlersAnswersReplay) {
  {
    std::string why;
    WindowOptions o;
    o.hidden = true;
    if (!Window::Open(o, why)) GTEST_SKIP() << "no window can be opened here: " << why;
  }
  const fs::path dir = fs::temp_directory_path() / ("wavestrike-replay-links-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  const fs::path handler = dir / "handler";
  {
    std::ofstream f(handler);
    f << "#!/bin/sh\nexit 3\n";  // what xdg-open answers when no browser or store is there
  }
  fs::permissions(handler, fs::perms::owner_all);

  Hands hands;
  hands.presses = {{main_menu_scene::LanguageButton(1)}, {"Canvas/MainMenu/Rate", false, true}};
  PlayOptions rec;
  rec.data_dir = (dir / "saves").string();
  rec.consent = true;
  rec.frames = 420;
  rec.events = (dir / "recorded.jsonl").string();
  rec.record = (dir / "run.replay").string();
  rec.link_opener = handler.string();
  rec.beforeFrame = [&](World& w) { hands(w); };
  std::istringstream in;
  std::ostringstream out, err;
  ASSERT_EQ(RunPlay(rec, in, out, err), 0) << err.str();
  const std::string recorded = Slurp(dir / "recorded.jsonl");
  ASSERT_NE(recorded.find("\"event\":\"link_opened\""), std::string::npos) << "the rate button was not clicked";
  ASSERT_NE(recorded.find("Nothing could open"), std::string::npos) << "the handler's failure was not heard";
  const std::string file = Slurp(dir / "run.replay");
  EXPECT_NE(file.find("\"kind\":\"link\""), std::string::npos);
  EXPECT_NE(file.find("\"kind\":\"log\""), std::string::npos);

  fs::remove(handler);  // the replay starts nothing
  PlayOptions play;
  play.headless = true;
  play.replay = (dir / "run.replay").string();
  play.events = (dir / "replayed.jsonl").string();
  std::ostringstream out2, err2;
  ASSERT_EQ(RunPlay(play, in, out2, err2), 0) << err2.str();
  EXPECT_TRUE(Slurp(dir / "replayed.jsonl") == recorded) << "the replay traced otherwise";
  if (!::testing::Test::HasFailure()) fs::remove_all(dir);
}

}  // namespace
}  // namespace ws
