// Fuzz target for the HUD content loader (content/hud.json): any bytes must parse to content
// whose every value lies in its checked range, with every problem reported as a message and
// nothing thrown.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "hud/HudContent.h"

namespace {
void Check(bool ok) {
  if (!ok) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  ws::HudContent c = ws::ParseHudContent(text, "hud.json");
  Check(c.medic_kit_heal >= 1 && c.medic_kit_heal <= 100);
  Check(c.jet.speed >= 0.1f && c.jet.speed <= 1000);
  Check(c.jet.strike_radius >= 0 && c.jet.strike_radius <= 1000);
  Check(c.jet.strike_damage >= 0 && c.jet.strike_damage <= 1e6f);
  Check(c.jet.seconds >= 0.1f && c.jet.seconds <= 60);
  Check(c.countdown_seconds.size() <= 1001);
  for (float s : c.countdown_seconds) Check(s == 0 || (s >= 1 && s <= 86400));
  for (auto& e : c.errors) Check(e.rfind("hud.json: ", 0) == 0);
  return 0;
}
