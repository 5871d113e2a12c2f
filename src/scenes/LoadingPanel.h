#pragma once
// The loading panel every later scene carries (built inactive), and the few widget builders
// the start-up scenes share.
#include <memory>
#include <string>
#include <string_view>

#include "platform/World.h"
#include "platform/ui/Widgets.h"

namespace ws {

// "LoadingPanel" with its own canvas above everything else, or under `parent` when given:
// children "Background", "Dots", "Percentage", "BarBackground", "Bar". Carries loading_text;
// a scene adds the objects to hide while it loads to its objs.
GameObject& BuildLoadingPanel(World& world, GameObject* parent = nullptr);

namespace scene_ui {
// The interface is laid out on a 1280 x 720 screen (a window scales it to its own size).
inline constexpr Vector2 kReferenceSize{1280, 720};
inline constexpr Color kPanelColor{0.07f, 0.09f, 0.13f, 0.94f};
inline constexpr Color kButtonColor{0.16f, 0.4f, 0.72f, 1};
inline constexpr Color kTextColor{0.96f, 0.96f, 0.94f, 1};
// Elements cover their parent; labels (420 x 44), pictures (100 x 100, a "Background" covers
// its parent in the panel colour) and buttons (260 x 64, blue, the caption covering the
// button) sit centred until a layout places them.
GameObject& Element(World& world, std::string name, GameObject* parent);  // with a RectTransform
// A label of fixed text: it carries Langauge_Changer_UI_Text, so it shows its text in the
// player's language (every language file must translate `text`).
Text& Label(World& world, std::string name, GameObject* parent, std::string text);
// A label that code writes at run time (a count, a price, a name from content): never translated.
Text& ValueLabel(World& world, std::string name, GameObject* parent, std::string text);
Image& Picture(World& world, std::string name, GameObject* parent, float fill = 1.0f);
// A sprite that names its picture only: the window's picture library gives it its pixels.
std::shared_ptr<const Sprite> NamedSprite(std::string name);
// A panel: an element covering `parent` with its "Background" picture, shown or hidden.
GameObject& Panel(World& world, const char* name, GameObject& parent, bool shown);
// The saved coin balance, a label `name` under `parent` kept fresh by every payment.
void CoinsLabel(World& world, const char* name, GameObject& parent);
enum class Caption { Fixed, Value };  // as Label or as ValueLabel
Button& MakeButton(World& world, std::string name, GameObject* parent, std::string caption,
                   Caption kind = Caption::Fixed);
// Makes a button's click call `op` on `target` (with `arg`).
void Bind(Button& button, Behaviour& target, std::string_view op, Arg arg = {});
// A button made as MakeButton makes it whose click calls `op` on `target` (with `arg`).
Button& BoundButton(World& world, std::string name, GameObject* parent, std::string caption, Behaviour& target,
                    std::string_view op, Arg arg = {});
// Makes the rectangle cover its parent.
void Stretch(RectTransform& rect);
// Anchors the object's rectangle at `anchor` of its parent (0,0 bottom left, 1,1 top right),
// its centre `position` pixels from there, `size` pixels large.
void Place(GameObject& o, Vector2 anchor, Vector2 position, Vector2 size);
// Lays out every panel of the scene: titles at the top, the other widgets of a panel in a
// centred grid, captions and figures inside their buttons, the level's controls at the
// screen's edges. Called once a scene is built; a panel that placed its widgets itself keeps
// what it set only where this pass has no rule for them.
void LayOutPanels(World& world);
// Places and dresses the scene's widgets as the layout file (scenes/LayoutContent.h) says for
// `scene`. A widget the scene does not have is warned about, naming the file, the scene and
// the path; the rest still apply. Called once the scene is laid out and given its pictures.
void ApplyLayout(World& world, const std::string& scene);
// "Main Camera", tagged "MainCamera", with a Camera and the effects player that button and
// event sounds are sent to.
GameObject& MainCamera(World& world, GameObject* parent = nullptr);
// The holders of the process-wide debug-log and audio switches and the language manager,
// first in a scene so that what wakes after them already follows the switches and finds the
// texts of the player's language.
void SceneSwitches(World& world);
}  // namespace scene_ui

}  // namespace ws
