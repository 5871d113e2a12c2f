// Whole start-up paths through the real scenes, on the player's real (SQLite) store.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "level/GameManager.h"
#include "platform/World.h"
#include "platform/TraceJson.h"
#include "platform/ads/AdNetworkRecorder.h"
#include "platform/store/SqliteStore.h"
#include "platform/ui/Widgets.h"
#include "scenes/FirstScene.h"
#include "scenes/MainMenuScene.h"
#include "scenes/Scenes.h"

namespace ws::test {
namespace {

namespace fs = std::filesystem;

class StartupFlow : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("ws_startup_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // One run of the game on the store in this test's folder, from the first scene.
  struct Run {
    Log open_log;
    std::unique_ptr<World> world;
    std::vector<nlohmann::ordered_json> events;
    JsonTraceSink sink{[this](const nlohmann::ordered_json& e) { events.push_back(e); }};
    std::shared_ptr<AdNetworkRecorder> net = std::make_shared<AdNetworkRecorder>();
    explicit Run(const fs::path& dir) {
      WorldOptions o;
      o.store = SqliteStore::Open((dir / "settings.sqlite").string(), open_log);
      world = std::make_unique<World>(std::move(o));
      world->traceSink = &sink;
      world->set_service<AdNetwork>(net);
      RegisterScenes(*world);
      world->LoadSceneNow("first");
    }
    World& w() { return *world; }
    std::string scene() { return world->ActiveScene().name; }
    // Steps until the scene is `name`; returns the frames it took, or -1.
    long StepUntil(const std::string& name, long limit = 1000) {
      for (long f = 1; f <= limit; ++f) {
        world->Step();
        if (scene() == name) return f;
      }
      return -1;
    }
    size_t Count(const std::string& event) const {
      size_t n = 0;
      for (auto& e : events) n += e.value("event", "") == event;
      return n;
    }
    const nlohmann::ordered_json* Loaded(const std::string& name) const {
      for (auto& e : events)
        if (e.value("event", "") == "scene_loaded" && e.value("name", "") == name) return &e;
      return nullptr;
    }
  };

  fs::path dir_;
};

TEST_F(StartupFlow, FirstRunAsksOnceAndEitherAnswerReachesTheMenu) {
  for (bool yes : {true, false}) {
    SCOPED_TRACE(yes ? "yes" : "no");
    fs::remove_all(dir_);
    Run run(dir_);
    EXPECT_FALSE(AnswerConsent(run.w(), yes));  // the dialog shows once the scene has started
    run.w().StepSeconds(3);
    EXPECT_EQ(run.scene(), "first");
    const long asked_at = run.w().frameCount();
    ASSERT_TRUE(AnswerConsent(run.w(), yes));
    EXPECT_FALSE(AnswerConsent(run.w(), !yes));  // answered: the dialog is gone

    long frames = run.StepUntil("main_menu");
    EXPECT_GE(frames, 300);  // the 5-second bar at 60 frames a second
    EXPECT_LE(frames, 305);
    auto* loaded = run.Loaded("main_menu");
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ((*loaded)["frame"].get<long>(), asked_at + frames);
    EXPECT_EQ((*loaded)["index"], 1);

    EXPECT_EQ(run.w().prefs().GetInt("PlayerConsent", -1), yes ? 1 : 0);
    EXPECT_EQ(run.net->Current("gdpr")->entries.at("consent"), yes ? "true" : "false");
    // 32 first-run writes (one default repeats a key already written) and the answer.
    EXPECT_EQ(run.Count("setting_written"), 33u);
  }
}

TEST_F(StartupFlow, SecondRunOnTheSameStoreHasNoDialog) {
  {
    Run first(dir_);
    first.w().Step();
    ASSERT_TRUE(AnswerConsent(first.w(), true));
    ASSERT_GT(first.StepUntil("main_menu"), 0);
    first.w().prefs().SetInt("total_coins", 75);  // spent and earned since
  }
  Run second(dir_);
  second.w().Step();
  EXPECT_FALSE(AnswerConsent(second.w(), true));
  EXPECT_FALSE(second.w().Find("Canvas/ConsentDialog")->activeSelf());
  EXPECT_GT(second.StepUntil("main_menu", 310), 0);
  EXPECT_EQ(second.w().prefs().GetInt("total_coins"), 75);
  ASSERT_EQ(second.Count("setting_written"), 1u);
  for (auto& e : second.events) {
    if (e.value("event", "") == "setting_written") {
      EXPECT_EQ(e["key"], "weapons_unlocked_1");
    }
  }
}

TEST_F(StartupFlow, MenuEntersALevelAndReloadsThroughItsLoadingPanel) {
  Run run(dir_);
  run.w().Step();
  ASSERT_TRUE(AnswerConsent(run.w(), true));
  ASSERT_GT(run.StepUntil("main_menu"), 0);

  // A reload of the menu (the restart path) builds it afresh, panel hidden again.
  GameObject* panel = run.w().Find("LoadingPanel");
  ASSERT_NE(panel, nullptr);
  EXPECT_FALSE(panel->activeSelf());
  panel->SetActive(true);
  panel->SendMessage("start_loading_loaded");
  EXPECT_FALSE(run.w().Find("Canvas/MainMenu")->activeInHierarchy());  // hidden while loading
  size_t menus_before = run.Count("scene_loaded");
  for (int f = 0; f < 40 && run.Count("scene_loaded") == menus_before; ++f) run.w().Step();
  ASSERT_EQ(run.Count("scene_loaded"), menus_before + 1);
  EXPECT_EQ(run.scene(), "main_menu");
  EXPECT_FALSE(run.w().Find("LoadingPanel")->activeSelf());
  EXPECT_TRUE(run.w().Find("Canvas/MainMenu")->activeSelf());

  // Play, then level 1's button: level number, panel, level scene.
  GameManager::level_no = 7;
  ASSERT_TRUE(run.w().Find(main_menu_scene::kPlayButton)->GetComponent<Button>()->Press());
  ASSERT_TRUE(run.w().Find(main_menu_scene::LevelButton(1))->GetComponent<Button>()->Press());
  EXPECT_EQ(GameManager::level_no, 1);
  EXPECT_TRUE(run.w().Find("LoadingPanel")->activeSelf());
  long frames = run.StepUntil("1", 60);
  // One frame's wait, four frames of progress, the 15-frame hold, then the switch.
  EXPECT_GE(frames, 20);
  EXPECT_LE(frames, 22);
  EXPECT_EQ(run.w().ActiveScene().buildIndex, 2);
}

// What the level's restart and home buttons do with the loading panel: the time scale back
// to 1 first, then the panel shown and told where to go.
void LeaveLevelThroughThePanel(World& w, const char* op, const Arg& arg = {}) {
  w.SetTimeScale(1);
  GameObject* panel = w.Find("LoadingPanel");
  ASSERT_NE(panel, nullptr);
  panel->SetActive(true);
  panel->SendMessage(op, arg);
}

TEST_F(StartupFlow, LevelRestartAndReturnHomeThroughTheLoadingPanel) {
  Run run(dir_);
  run.w().Step();
  ASSERT_TRUE(AnswerConsent(run.w(), false));
  ASSERT_GT(run.StepUntil("main_menu"), 0);
  ASSERT_TRUE(StartLevelFromMenu(run.w(), 1));
  ASSERT_GT(run.StepUntil("1", 60), 0);
  run.w().StepFrames(2);
  ASSERT_EQ(run.w().timeScale(), 0.0f);  // held behind the level's start panel

  const size_t loads = run.Count("scene_loaded");
  LeaveLevelThroughThePanel(run.w(), "start_loading_loaded");
  for (int f = 0; f < 40 && run.Count("scene_loaded") == loads; ++f) run.w().Step();
  ASSERT_EQ(run.Count("scene_loaded"), loads + 1);
  EXPECT_EQ(run.scene(), "1");
  EXPECT_EQ(GameManager::level_no, 1);
  run.w().StepFrames(2);
  EXPECT_EQ(run.w().timeScale(), 0.0f);  // the fresh level holds again

  LeaveLevelThroughThePanel(run.w(), "start_loading", std::string("main_menu"));
  EXPECT_GT(run.StepUntil("main_menu", 40), 0);
  run.w().StepFrames(5);
  EXPECT_EQ(run.w().timeScale(), 1.0f);
  EXPECT_TRUE(run.w().Find("Canvas/MainMenu")->activeSelf());
}

}  // namespace
}  // namespace ws::test
