// Fuzz target for the layout file (content/layout.json): any bytes must parse to entries
// whose every value lies in its checked range, with every problem reported as a message
// naming the file and nothing thrown.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "scenes/LayoutContent.h"

namespace {
void Check(bool ok) {
  if (!ok) std::abort();
}
bool Within(ws::Vector2 v, float lo, float hi) {
  return std::isfinite(v.x) && std::isfinite(v.y) && v.x >= lo && v.x <= hi && v.y >= lo && v.y <= hi;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  ws::LayoutContent c = ws::ParseLayoutContent(text, "layout.json");
  size_t entries = 0;
  for (const auto& [scene, looks] : c.scenes)
    for (const ws::WidgetLook& w : looks) {
      ++entries;
      Check(!w.widget.empty() && w.widget.front() != '/' && w.widget.back() != '/');
      Check(w.anchor_min.has_value() == w.anchor_max.has_value());
      if (w.anchor_min) Check(Within(*w.anchor_min, 0, 1) && Within(*w.anchor_max, 0, 1));
      if (w.anchor_min) Check(w.anchor_min->x <= w.anchor_max->x && w.anchor_min->y <= w.anchor_max->y);
      if (w.pivot) Check(Within(*w.pivot, 0, 1));
      if (w.position) Check(Within(*w.position, -4000, 4000));
      if (w.size) Check(Within(*w.size, -4000, 4000));
      if (w.font_size) Check(*w.font_size >= 6 && *w.font_size <= 200);
      if (w.color) Check(w.color->r >= 0 && w.color->r <= 1 && w.color->a >= 0 && w.color->a <= 1);
      if (w.picture) Check(w.picture->find('/') == std::string::npos && w.picture->find('.') == std::string::npos);
    }
  Check(entries <= 2000);
  for (auto& e : c.errors) Check(e.rfind("layout.json: ", 0) == 0);
  return 0;
}
