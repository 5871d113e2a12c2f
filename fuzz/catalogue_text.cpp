// Fuzz target for the promotion catalogue text (content/promotion/catalogue.txt and the
// downloaded compaign.html): any bytes split into trimmed entries, and read into the slots
// only when there are enough of them.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "promotion/Catalogue.h"

namespace {
void Check(bool ok) {
  if (!ok) std::abort();
}
bool Blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto entries = ws::catalogue::Split(text);
  size_t commas = 0;
  for (char c : text) commas += c == ',';
  Check(entries.size() <= commas + 1);
  for (const auto& e : entries) {
    Check(e.find(',') == std::string::npos);
    if (!e.empty()) Check(!Blank(e.front()) && !Blank(e.back()));
  }
  ws::catalogue::Text t;
  std::string error;
  const bool ok = ws::catalogue::Read(text, "market://details?id=", t, error);
  Check(ok == (entries.size() >= static_cast<size_t>(ws::catalogue::kMinEntries)));
  Check(ok == error.empty());
  if (ok) {
    Check(t.links[0] == t.links[1] && t.names[0] == t.names[1] && t.inst_links[0] == t.inst_links[1]);
    Check(t.names[16] == entries[31]);
    Check(t.inst_links[5] == "market://details?id=" + entries.back());
  }
  return 0;
}
