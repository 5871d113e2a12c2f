#pragma once
// The battle-item packs the item store sells (content/item_packs.json): which item, how many
// in the pack and its price in coins. Each entry is checked on its own; a refused entry is
// left out of the store and the others still sell.
#include <string>
#include <string_view>
#include <vector>

#include "platform/ContentSource.h"

namespace ws {

// The store's tabs, in page order.
enum class StoreItem { medic_kit = 0, air_strike = 1, armour = 2 };
inline constexpr int kStoreItemCount = 3;
const char* StoreItemName(StoreItem item);  // "medic_kit", "air_strike", "armour"

inline constexpr int kMaxPackSize = 999;
inline constexpr int kMaxItemPrice = 1'000'000;
inline constexpr int kMaxPacksPerItem = 6;  // what one page of the store holds

struct ItemPack {
  StoreItem item = StoreItem::medic_kit;
  int size = 0;
  int price = 0;
};

struct ItemPacks {
  std::string file;
  std::vector<ItemPack> packs;      // the accepted entries, in file order
  std::vector<std::string> errors;  // "file: where: what", in file order

  std::vector<ItemPack> Of(StoreItem item) const;
};

ItemPacks ParseItemPacks(std::string_view text, const std::string& file_name);
ItemPacks LoadItemPacks(const std::string& path = {});

// The packs a world sells: read on first use from `path` (the shipped file when empty), unless
// a test or tool hands in packs of its own. Every error is logged once.
using ItemPackSource = ContentSource<ItemPacks, LoadItemPacks>;

}  // namespace ws
