#pragma once
// The loading panel every later scene carries (built inactive), and the few widget builders
// the start-up scenes share.
#include <string>

#include "platform/World.h"
#include "platform/ui/Widgets.h"

namespace ws {

// "LoadingPanel" with its own canvas above everything else, or under `parent` when given:
// children "Background", "Dots", "Percentage", "BarBackground", "Bar". Carries loading_text;
// a scene adds the objects to hide while it loads to its objs.
GameObject& BuildLoadingPanel(World& world, GameObject* parent = nullptr);

namespace scene_ui {
GameObject& Element(World& world, std::string name, GameObject* parent);  // with a RectTransform
// A label of fixed text: it carries Langauge_Changer_UI_Text, so it shows its text in the
// player's language (every language file must translate `text`).
Text& Label(World& world, std::string name, GameObject* parent, std::string text);
// A label that code writes at run time (a count, a price, a name from content): never translated.
Text& ValueLabel(World& world, std::string name, GameObject* parent, std::string text);
Image& Picture(World& world, std::string name, GameObject* parent, float fill = 1.0f);
enum class Caption { Fixed, Value };  // as Label or as ValueLabel
Button& MakeButton(World& world, std::string name, GameObject* parent, std::string caption,
                   Caption kind = Caption::Fixed);
// "Main Camera", tagged "MainCamera", with a Camera and the effects player that button and
// event sounds are sent to.
GameObject& MainCamera(World& world, GameObject* parent = nullptr);
// The holders of the process-wide debug-log and audio switches and the language manager,
// first in a scene so that what wakes after them already follows the switches and finds the
// texts of the player's language.
void SceneSwitches(World& world);
}  // namespace scene_ui

}  // namespace ws
