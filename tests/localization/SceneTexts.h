#pragma once
// The fixed texts of the shipped scenes: each scene is built in a World of its own and every
// label carrying Langauge_Changer_UI_Text, shown or hidden, gives its authored text.
#include <set>
#include <string>
#include <vector>

#include "level/GameManager.h"
#include "localization/Langauge_Changer_UI_Text.h"
#include "platform/World.h"
#include "platform/ui/Widgets.h"
#include "scenes/Scenes.h"

namespace ws::test {

inline void CollectTexts(GameObject& o, std::set<std::string>& out) {
  if (auto* label = o.GetComponent<Langauge_Changer_UI_Text>()) {
    if (label->save_orignal_word)
      out.insert(label->temp);
    else if (auto* text = o.GetComponent<Text>())
      out.insert(text->text);
  }
  for (size_t i = 0; i < o.childCount(); ++i) CollectTexts(*o.child(i), out);
}

inline constexpr const char* kShippedScenes[] = {"first", "main_menu", "1"};

inline std::set<std::string> FixedTextsOf(const char* scene) {
  World world;
  RegisterScenes(world);
  GameManager::level_no = 1;
  world.LoadSceneNow(scene);
  std::set<std::string> out;
  for (GameObject* root : world.Roots()) CollectTexts(*root, out);
  return out;
}

}  // namespace ws::test
