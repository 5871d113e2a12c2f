// The interface's pictures on the widgets of the menu and the level: each from its file in
// the build's content/ui, and a flat colour (with one warning naming the file) where a file
// is missing, never a blank white square.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "hud/MakeCrossHairRed.h"
#include "level/GameManager.h"
#include "platform/World.h"
#include "platform/ui/PictureLibrary.h"
#include "platform/ui/Widgets.h"
#include "platform/window/UiLayout.h"
#include "scene/sprite_switch.h"
#include "scenes/LoadingPanel.h"
#include "scenes/Scenes.h"

namespace ws::test {
namespace {

void Visit(GameObject& o, const std::string& path, const std::function<void(GameObject&, const std::string&)>& f) {
  f(o, path);
  for (size_t i = 0; i < o.childCount(); ++i)
    if (GameObject* c = o.child(i)) Visit(*c, path + "/" + c->name, f);
}

// The name of the picture an image shows, "" for none, "(blank)" for a named one never read.
std::string Shown(GameObject* o) {
  if (!o) return "(no object)";
  auto* img = o->GetComponent<Image>();
  if (!img || !img->sprite) return "";
  return img->sprite->texture ? img->sprite->name : "(blank)";
}

// The images a player would see as a white square: white, opaque enough, with no pixels.
std::vector<std::string> WhiteSquares(World& world) {
  std::vector<std::string> out;
  for (GameObject* root : world.Roots())
    Visit(*root, root->name, [&](GameObject& o, const std::string& path) {
      auto* img = o.GetComponent<Image>();
      if (!img || !img->enabled() || img->color.a < 0.3f) return;
      const bool white = img->color.r > 0.8f && img->color.g > 0.8f && img->color.b > 0.8f;
      if (white && !(img->sprite && img->sprite->texture)) out.push_back(path);
    });
  return out;
}

struct Case {
  const char* scene;
  const char* object;
  const char* picture;
};

TEST(InterfacePictures, TheMenuAndTheLevelShowTheirPicturesAndNoWhiteSquare) {
  const Case cases[] = {
      {"main_menu", "Canvas/MainMenu/Play", "button"},
      {"main_menu", "Canvas/MainMenu/Rate", "button_rate"},
      {"main_menu", "Canvas/MainMenu/Background", "panel"},
      {"main_menu", "Canvas/MainMenu/Title/Art", "title"},
      {"main_menu", "Canvas/LevelSelection/Level1", "level_button"},
      {"main_menu", "Canvas/LevelSelection/Locked2", "level_locked"},
      {"main_menu", "Canvas/MainMenu/Coins/Icon", "coin"},
      {"1", "InGameGUI/GamePLayUiCanvas/CrossHair", "crosshair"},
      {"1", "InGameGUI/GamePlayCanvas/JoyStick/Knob", "stick_knob"},
      {"1", "InGameGUI/GamePlayCanvas/FireButton", "button_round"},
      {"1", "InGameGUI/GamePlayCanvas/AutoShootButton", "button_auto_off"},
      {"1", "InGameGUI/InGamePanel/MedicKitButton", "button_medic_kit"},
  };
  for (const char* scene : {"main_menu", "1"}) {
    World world;
    RegisterScenes(world);
    GameManager::level_no = 3;
    world.LoadSceneNow(scene);
    for (const Case& c : cases) {
      if (std::string(c.scene) == scene) {
        EXPECT_EQ(Shown(world.Find(c.object)), c.picture) << c.object;
      }
    }
    EXPECT_EQ(WhiteSquares(world), std::vector<std::string>{}) << scene;
    EXPECT_TRUE(world.service<PictureLibrary>().missing().empty()) << scene;
    if (std::string(scene) == "main_menu") {
      auto* music = world.Find("Canvas/MainMenu/Music")->GetComponent<sprite_switch>();
      ASSERT_TRUE(music->image_1 && music->image_2 && music->image_2->texture);
      EXPECT_EQ(music->image_1->name, "button_music_on");
      EXPECT_EQ(music->image_2->name, "button_music_off");
      // The prompt beside the rate button shows one of its two pictures, whichever is due.
      const std::string prompt = Shown(world.Find("Canvas/MainMenu/RateOrMore/Icon"));
      EXPECT_TRUE(prompt == "rate_us" || prompt == "more_games") << prompt;
    }
  }
}

// A plate that carries its icon at its left end (10 px in, up to 48 wide) leaves its caption
// the rest of the button: the words never run over the icon.
TEST(InterfacePictures, CaptionsStartPastTheIconTheirPlateDrawsAtItsLeft) {
  const Case buttons[] = {
      {"1", "InGameGUI/GamePlayCanvas/PauseButton", "button_pause"},
      {"1", "InGameGUI/GamePlayCanvas/ZoomButton", "button_zoom"},
      {"main_menu", "Canvas/MainMenu/Language", "button_language"},
      {"main_menu", "Canvas/MainMenu/Share", "button_share"},
  };
  for (const char* scene : {"main_menu", "1"}) {
    World world;
    RegisterScenes(world);
    GameManager::level_no = 3;
    world.LoadSceneNow(scene);
    for (const Case& c : buttons) {
      if (std::string(c.scene) != scene) continue;
      GameObject* b = world.Find(c.object);
      ASSERT_NE(b, nullptr) << c.object;
      ASSERT_EQ(Shown(b), c.picture);
      // The plate is stretched over the button, so its icon ends at the same share of it.
      const Sprite& art = *b->GetComponent<Image>()->sprite;
      const ScreenRect plate{0, 0, 200, 60};
      const auto& r = *b->FindChild("Text")->GetComponent<RectTransform>();
      const ScreenRect caption = ResolveRect(plate, r.anchorMin, r.anchorMax, r.pivot, r.anchoredPosition, r.sizeDelta);
      EXPECT_GE(caption.x, plate.width * 58 / static_cast<float>(art.width)) << c.object;
      EXPECT_NEAR(caption.x + caption.width, plate.width, 0.5f) << c.object << ": to the right end";
    }
  }
}

TEST(InterfacePictures, WithoutTheFilesWidgetsKeepAFlatColourAndEachFileIsNamedOnce) {
  const auto empty = std::filesystem::temp_directory_path() / "ws_no_pictures";
  std::filesystem::create_directories(empty);
  World world;
  world.service<PictureLibrary>().folder = empty.string();
  RegisterScenes(world);
  GameManager::level_no = 3;
  world.LoadSceneNow("1");
  EXPECT_EQ(WhiteSquares(world), std::vector<std::string>{});
  GameObject* cross = world.Find("InGameGUI/GamePLayUiCanvas/CrossHair");
  ASSERT_NE(cross, nullptr);
  EXPECT_EQ(cross->GetComponent<Image>()->sprite, nullptr);
  EXPECT_EQ(world.Find("InGameGUI/GamePlayCanvas/FireButton")->GetComponent<Image>()->color, scene_ui::kButtonColor);
  size_t named = 0;
  for (const LogEntry& e : world.log().entries())
    if (e.level == LogLevel::Warning && e.text.find((empty / "button.png").string()) != std::string::npos) ++named;
  EXPECT_EQ(named, 1u) << "one warning for the plate every button asks for";
  std::filesystem::remove_all(empty);
}

}  // namespace
}  // namespace ws::test
