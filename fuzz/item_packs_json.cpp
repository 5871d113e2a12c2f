// Feeds any bytes to the item-pack loader as if they were content/item_packs.json. Beyond not
// crashing, the loader must keep its promises to the item store: every pack it accepts is of a
// known item, holds a bounded, positive number of items at a bounded, positive price, no page
// gets more packs than it holds, and every refused entry is reported naming the file.
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "menus/ItemPacks.h"

namespace {

constexpr const char* kFile = "item_packs.json";

[[noreturn]] void Broken(const char* what) {
  std::fprintf(stderr, "item_packs_json: %s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const ws::ItemPacks packs = ws::ParseItemPacks(text, kFile);

  const std::string prefix = std::string(kFile) + ": ";
  for (const auto& e : packs.errors)
    if (e.compare(0, prefix.size(), prefix) != 0) Broken("an error does not name the file");

  std::array<int, ws::kStoreItemCount> per_item{};
  for (const ws::ItemPack& p : packs.packs) {
    const int item = static_cast<int>(p.item);
    if (item < 0 || item >= ws::kStoreItemCount) Broken("a pack of an unknown item");
    if (p.size < 1 || p.size > ws::kMaxPackSize) Broken("a pack size out of bounds");
    if (p.price < 1 || p.price > ws::kMaxItemPrice) Broken("a price out of bounds");
    if (++per_item[item] > ws::kMaxPacksPerItem) Broken("a page holds more packs than it can show");
  }
  size_t listed = 0;
  for (int i = 0; i < ws::kStoreItemCount; ++i) listed += packs.Of(static_cast<ws::StoreItem>(i)).size();
  if (listed != packs.packs.size()) Broken("a pack belongs to no page");
  return 0;
}
