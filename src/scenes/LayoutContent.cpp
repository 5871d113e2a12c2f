/*
 * Turns layout text into the per-scene lists of widget looks that the game asks for by scene name.
 * The loader hands the parsed JSON to the reader, which walks down from the scenes to their
 * widgets and then to the fields of one widget. The field helpers report a bad value themselves
 * and hand back nothing, so its optional stays unset while the rest of the entry is still read. An
 * unset optional therefore means the field was either not given or refused, and the error list
 * tells which.
 */
#include "scenes/LayoutContent.h"

#include <cmath>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/ContentDir.h"
#include "platform/ContentFile.h"

namespace ws {

namespace {

std::string DefaultLayoutContentPath() { return ContentDir() + "/layout.json"; }

using json = nlohmann::json;

// Limits positions and sizes on both sides of zero, so a negative size is accepted too.
constexpr float kFarthest = 4000;  // reference pixels: well past any screen's edge
// Counted over the whole file, with the scenes taken together.
constexpr size_t kMostEntries = 2000;

// The name becomes part of a file path, so dots, slashes and capitals are refused: "play_button-2"
// passes, "Play.png" and "../play" do not. A name of exactly 64 characters still passes.
bool PictureName(const std::string& s) {
  if (s.empty() || s.size() > 64) return false;
  for (char ch : s)
    if (!((ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') || ch == '_' || ch == '-')) return false;
  return true;
}

class LayoutContentReader : public ContentReader<LayoutContent> {
 public:
  using ContentReader::ContentReader;

  void Unreadable(const std::string& why) { Error("(file)", why + "; the automatic layout is used"); }

  // `n` numbers, each from lo to hi, into `out`; false (with the error) otherwise.
  bool Numbers(const json& v, const std::string& at, size_t n, float lo, float hi, float* out) {
    // The length must match exactly, and the loop stops at the first bad number. By then `out` may
    // be partly written, so callers use it only after a true result.
    bool ok = v.is_array() && v.size() == n;
    for (size_t i = 0; ok && i < n; ++i) {
      ok = v[i].is_number();
      if (ok) {
        // The range is tested on the double, before rounding to float can pull a value back onto
        // the limit: 1.00000001 fails a limit of 1, though as a float it would be exactly 1.
        const double d = v[i].get<double>();
        ok = std::isfinite(d) && d >= lo && d <= hi;
        out[i] = static_cast<float>(d);
      }
    }
    if (!ok) Error(at, fmt::format("must be a list of {} numbers from {} to {}", n, lo, hi));
    return ok;
  }

  std::optional<Vector2> Pair(const json& v, const std::string& at, float lo, float hi) {
    float p[2];
    if (!Numbers(v, at, 2, lo, hi, p)) return std::nullopt;
    return Vector2{p[0], p[1]};
  }

  // Takes JSON true and false alone; 0, 1 and "true" are errors.
  std::optional<bool> Flag(const json& v, const std::string& at) {
    if (v.is_boolean()) return v.get<bool>();
    Error(at, "must be true or false");
    return std::nullopt;
  }

  // Matches the whole word, case included, and returns the value paired with it. On failure the
  // message is built from the same pairs, so a choice added at the call shows up in the error text
  // as well.
  template <class E>
  std::optional<E> OneOf(const json& v, const std::string& at, std::initializer_list<std::pair<const char*, E>> names) {
    if (v.is_string())
      for (const auto& [name, value] : names)
        if (v.get<std::string>() == name) return value;
    std::string list;
    for (const auto& [name, value] : names) list += std::string(list.empty() ? "" : ", ") + "\"" + name + "\"";
    Error(at, "must be one of " + list);
    return std::nullopt;
  }

  // A bad path or a value that is not an object loses the whole entry. Past those two checks the
  // entry is kept, whatever its fields turn out to be.
  void Entry(const std::string& scene, const std::string& widget, const json& v, std::vector<WidgetLook>& out) {
    const std::string at = fmt::format("scenes.{}.{}", scene, widget);
    // The empty test has to come first, since front() and back() are undefined on an empty string.
    // "Canvas/Play" passes; "/Canvas", "Canvas/" and "Canvas//Play" are refused.
    if (widget.empty() || widget.front() == '/' || widget.back() == '/' || widget.find("//") != std::string::npos) {
      Error(at, "must be a widget's path from a root of the scene, names joined by \"/\"");
      return;
    }
    if (!v.is_object()) {
      Error(at, "must be an object of the widget's fields");
      return;
    }
    // These are the keys read below; a new field has to be added in both places.
    Fields(v, {"anchor", "anchors", "pivot", "position", "size", "picture", "color", "flat", "font_size", "align",
               "valign", "wrap"},
           at);
    WidgetLook look;
    look.widget = widget;
    // With both keys present neither is applied, and reading goes on with the pivot.
    if (v.contains("anchor") && v.contains("anchors")) {
      Error(at + ".anchors", "give \"anchor\" or \"anchors\", not both");
    } else if (auto it = v.find("anchor"); it != v.end()) {
      // One point serves as both corners: [0.5, 1] sets the lower and the upper anchor to (0.5,
      // 1).
      if (auto a = Pair(*it, at + ".anchor", 0, 1)) look.anchor_min = look.anchor_max = a;
    } else if (auto it2 = v.find("anchors"); it2 != v.end()) {
      float a[4];
      if (Numbers(*it2, at + ".anchors", 4, 0, 1, a)) {
        // Equal corners are allowed. [0.2, 0, 0.8, 1] gives (0.2, 0) and (0.8, 1), while [0.8, 0,
        // 0.2, 1] is refused because 0.8 is past 0.2.
        if (a[0] > a[2] || a[1] > a[3]) {
          Error(at + ".anchors", "the lower corner [x, y] must not pass the upper one");
        } else {
          look.anchor_min = Vector2{a[0], a[1]};
          look.anchor_max = Vector2{a[2], a[3]};
        }
      }
    }
    if (auto it = v.find("pivot"); it != v.end()) look.pivot = Pair(*it, at + ".pivot", 0, 1);
    if (auto it = v.find("position"); it != v.end()) look.position = Pair(*it, at + ".position", -kFarthest, kFarthest);
    if (auto it = v.find("size"); it != v.end()) look.size = Pair(*it, at + ".size", -kFarthest, kFarthest);
    if (auto it = v.find("picture"); it != v.end()) {
      if (it->is_string() && PictureName(it->get<std::string>()))
        look.picture = it->get<std::string>();
      else
        Error(at + ".picture", "must be the name of a picture in ui/ (lower-case letters, digits, _ and -)");
    }
    if (auto it = v.find("color"); it != v.end()) {
      // Alpha starts at 1, so a list of three numbers gives an opaque colour. Any length other
      // than four is checked against three.
      float c[4] = {0, 0, 0, 1};
      const bool alpha = it->is_array() && it->size() == 4;
      if (Numbers(*it, at + ".color", alpha ? 4 : 3, 0, 1, c)) look.color = Color{c[0], c[1], c[2], c[3]};
    }
    if (auto it = v.find("flat"); it != v.end()) look.flat = Flag(*it, at + ".flat");
    if (auto it = v.find("wrap"); it != v.end()) look.wrap = Flag(*it, at + ".wrap");
    if (auto it = v.find("align"); it != v.end())
      look.align = OneOf<TextAlign>(*it, at + ".align", {{"left", TextAlign::Left}, {"centre", TextAlign::Centre},
                                                           {"right", TextAlign::Right}});
    if (auto it = v.find("valign"); it != v.end())
      look.valign = OneOf<TextVerticalAlign>(*it, at + ".valign",
                                             {{"top", TextVerticalAlign::Top},
                                              {"middle", TextVerticalAlign::Middle},
                                              {"bottom", TextVerticalAlign::Bottom}});
    if (v.contains("font_size")) {
      int size = 0;
      if (Whole(v, "font_size", at, 6, 200, size)) look.font_size = size;
    }
    out.push_back(std::move(look));
  }

  void Read(const json& root) {
    if (!root.is_object()) {
      Error("(top)", "must be an object with \"scenes\"");
      return;
    }
    Fields(root, {"scenes"}, "");
    const json* scenes = Section(root, "scenes");
    if (!scenes) return;
    size_t entries = 0;
    for (auto& [scene, widgets] : scenes->items()) {
      if (!widgets.is_object()) {
        Error("scenes." + scene, "must be an object of widgets by their paths");
        continue;
      }
      // The scene gets its list here, even if it ends up empty because its entries are refused.
      auto& list = c_.scenes[scene];
      for (auto& [widget, fields] : widgets.items()) {
        // Counted before the entry is checked, so refused entries count as well. Number 2000 is
        // still read; number 2001 ends the reading for this scene and the ones after it.
        if (++entries > kMostEntries) {
          Error("scenes." + scene, fmt::format("more than {} widgets in the file; the rest are left out", kMostEntries));
          return;
        }
        Entry(scene, widget, fields, list);
      }
    }
  }
};

using LayoutContentLoader = ContentLoader<LayoutContent, LayoutContentReader>;

}  // namespace

LayoutContent ParseLayoutContent(std::string_view text, const std::string& name) { return LayoutContentLoader::Parse(text, name); }
LayoutContent LoadLayoutContent(const std::string& path) { return LayoutContentLoader::Load(path, DefaultLayoutContentPath()); }

const std::vector<WidgetLook>& LayoutContent::Scene(const std::string& name) const {
  // Static, so that the reference returned for an unknown scene outlives the call.
  static const std::vector<WidgetLook> none;
  auto it = scenes.find(name);
  return it == scenes.end() ? none : it->second;
}

}  // namespace ws
