#pragma once
// Where the interface's widgets stand and how they are dressed, scene by scene
// (content/layout.json), so that a designer places and dresses them without compiling: the
// scene builders make the objects and their bindings, this file moves and dresses them. Each
// entry names a widget by its path from a root of the scene ("Canvas/MainMenu/Play") and sets
// any of its anchors, pivot, position, size, picture, colour, flat-colour mark, and its
// text's (or caption's) size, alignment and wrapping. Every value is checked when read; a problem is reported with the file, the scene, the
// widget and the field, and only that field is dropped. Widgets the file does not name keep the automatic layout.
// scene_ui::ApplyLayout (scenes/LoadingPanel.h) applies it to a built scene.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ContentSource.h"
#include "platform/Math.h"
#include "platform/ui/Widgets.h"

namespace ws {

struct WidgetLook {
  std::string widget;                                   // its path from a root of the scene
  std::optional<Vector2> anchor_min, anchor_max;         // "anchor" sets both, "anchors" each
  std::optional<Vector2> pivot, position, size;          // position: the anchored position
  std::optional<std::string> picture;                    // content/ui/<picture>.png
  std::optional<Color> color;                            // the widget's image (or its text)
  std::optional<bool> flat;                              // its image is a plain colour on purpose
  std::optional<int> font_size;                          // its text, or its caption's
  std::optional<TextAlign> align;                        // "left", "centre", "right"
  std::optional<TextVerticalAlign> valign;               // "top", "middle", "bottom"
  std::optional<bool> wrap;                              // its text breaks into lines
};

struct LayoutContent {
  std::string file;
  std::map<std::string, std::vector<WidgetLook>> scenes;  // by scene name
  std::vector<std::string> errors;                        // every problem found, in file order

  // The entries for a scene; empty when the file names none.
  const std::vector<WidgetLook>& Scene(const std::string& name) const;
};

LayoutContent ParseLayoutContent(std::string_view text, const std::string& file_name);
// Reads and checks the file; the default is layout.json in the content folder.
LayoutContent LoadLayoutContent(const std::string& path = {});

using LayoutContentSource = ContentSource<LayoutContent, LoadLayoutContent>;

}  // namespace ws
