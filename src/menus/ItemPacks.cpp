/*
 * Reads the store's packs from JSON, checking one entry at a time. The loader runs
 * ItemPacksReader, whose Read passes each element of "packs" to Entry. Entry gathers the errors of
 * its three fields and appends the pack only if all are valid and its item still has room. Of then
 * picks one item's packs in their listed order.
 */
#include "menus/ItemPacks.h"

#include <array>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/ContentDir.h"
#include "platform/ContentFile.h"

namespace ws {

namespace {

std::string DefaultItemPacksPath() { return ContentDir() + "/item_packs.json"; }

using json = nlohmann::json;

// Indexed by the StoreItem value, so the order must match the enum; Item also turns a matching
// index back into a StoreItem.
constexpr std::array<const char*, kStoreItemCount> kItemNames = {"medic_kit", "air_strike", "armour"};

class ItemPacksReader : public ContentReader<ItemPacks> {
 public:
  using ContentReader::ContentReader;

  void Read(const json& root) {
    EachEntry(root, "packs", [this](const json& e, const std::string& at) { Entry(e, at); });
  }

 private:
  void Entry(const json& e, const std::string& at) {
    if (!e.is_object()) return Error(at, "must be an object with \"item\", \"size\" and \"price\"");
    // An unknown field is reported but leaves `ok` alone, so it does not refuse the entry by
    // itself.
    for (auto& [k, v] : e.items())
      if (k != "item" && k != "size" && k != "price") Error(at + "." + k, "unknown field");
    ItemPack pack;
    bool ok = Item(e, at, pack.item);
    // The check stands before `&& ok` so that it runs even after an earlier failure, and one
    // reading reports each bad field.
    ok = Whole(e, "size", at, 1, kMaxPackSize, pack.size) && ok;
    ok = Whole(e, "price", at, 1, kMaxItemPrice, pack.price) && ok;
    if (!ok) return;
    // Counts accepted packs only, separately for each item: a seventh valid medic_kit pack is
    // refused while air_strike still has its own six places.
    int& listed = per_item_[static_cast<int>(pack.item)];
    if (listed == kMaxPacksPerItem)
      return Error(at, fmt::format("a page holds {} {} packs; this one is left out", kMaxPacksPerItem,
                                   StoreItemName(pack.item)));
    ++listed;
    c_.packs.push_back(pack);
  }

  bool Item(const json& e, const std::string& at, StoreItem& out) {
    auto it = e.find("item");
    if (it == e.end()) {
      Error(at + ".item", "missing");
      return false;
    }
    if (it->is_string())
      for (int i = 0; i < kStoreItemCount; ++i)
        if (it->get<std::string>() == kItemNames[i]) {
          out = static_cast<StoreItem>(i);
          return true;
        }
    Error(at + ".item", "must be \"medic_kit\", \"air_strike\" or \"armour\"");
    return false;
  }

  std::array<int, kStoreItemCount> per_item_{};
};

using ItemPacksLoader = ContentLoader<ItemPacks, ItemPacksReader>;

}  // namespace

ItemPacks ParseItemPacks(std::string_view text, const std::string& name) { return ItemPacksLoader::Parse(text, name); }
ItemPacks LoadItemPacks(const std::string& path) { return ItemPacksLoader::Load(path, DefaultItemPacksPath()); }

const char* StoreItemName(StoreItem item) {
  const int i = static_cast<int>(item);
  return i >= 0 && i < kStoreItemCount ? kItemNames[i] : "unknown";
}

std::vector<ItemPack> ItemPacks::Of(StoreItem item) const {
  std::vector<ItemPack> out;
  for (const ItemPack& p : packs)
    if (p.item == item) out.push_back(p);
  return out;
}

}  // namespace ws
