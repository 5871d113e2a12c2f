// Fuzz target for the promotion catalogue text (content/promotion/catalogue.txt and the
// downloaded compaign.html): any bytes split into trimmed entries, and read into the slots
// only when there are enough of them and the bytes are UTF-8 text within the size bound.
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
  const bool enough = entries.size() >= static_cast<size_t>(ws::catalogue::kMinEntries);
  Check(!ok || enough);
  Check(ok == error.empty());
  // Enough entries are refused only for bytes that are not catalogue text.
  if (!ok && enough)
    Check(text.size() > ws::catalogue::kMaxTextBytes || text.find('\0') != std::string_view::npos ||
          error.find("UTF-8") != std::string::npos);
  if (ok) {
    Check(t.links[0] == t.links[1] && t.names[0] == t.names[1] && t.inst_links[0] == t.inst_links[1]);
    Check(t.names[16] == entries[31]);
    Check(t.inst_links[5] == "market://details?id=" + entries.back());
  }
  return 0;
}
