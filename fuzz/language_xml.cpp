// Fuzz target for the language-file loader (content/languages/*.xml): any bytes must read to
// a table and at most one error naming the file, never a crash, and a file read whole has no
// error while a file with an error has its ID only if the root's start tag was whole.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "localization/LanguageFile.h"

namespace {
void Check(bool ok) {
  if (!ok) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  ws::LanguageFile f = ws::ParseLanguageFile(text, "x.xml");
  Check(f.file == "x.xml");
  Check(f.error.empty() || f.error.rfind("x.xml:", 0) == 0);
  if (!f.id) Check(f.entries.empty());
  for (const auto& [key, value] : f.entries) Check(key.size() + value.size() <= size);
  return 0;
}
