#include "menus/ItemPacks.h"

#include <array>
#include <fstream>
#include <sstream>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/ContentDir.h"
#include "platform/Log.h"

namespace ws {

namespace {

using json = nlohmann::json;

constexpr std::array<const char*, kStoreItemCount> kItemNames = {"medic_kit", "air_strike", "armour"};

class Reader {
 public:
  explicit Reader(ItemPacks& p) : p_(p) {}

  void Error(const std::string& where, const std::string& what) {
    p_.errors.push_back(fmt::format("{}: {}: {}", p_.file, where, what));
  }

  void Read(const json& root) {
    if (!root.is_object()) return Error("(file)", "must be an object with a \"packs\" list");
    for (auto& [k, v] : root.items())
      if (k != "packs") Error(k, "unknown field");
    auto list = root.find("packs");
    if (list == root.end() || !list->is_array()) return Error("packs", "must be a list of packs");
    for (size_t i = 0; i < list->size(); ++i) Entry((*list)[i], fmt::format("packs[{}]", i));
  }

 private:
  void Entry(const json& e, const std::string& at) {
    if (!e.is_object()) return Error(at, "must be an object with \"item\", \"size\" and \"price\"");
    for (auto& [k, v] : e.items())
      if (k != "item" && k != "size" && k != "price") Error(at + "." + k, "unknown field");
    ItemPack pack;
    bool ok = Item(e, at, pack.item);
    ok = Whole(e, "size", at, 1, kMaxPackSize, pack.size) && ok;
    ok = Whole(e, "price", at, 1, kMaxItemPrice, pack.price) && ok;
    if (!ok) return;
    int& listed = per_item_[static_cast<int>(pack.item)];
    if (listed == kMaxPacksPerItem)
      return Error(at, fmt::format("a page holds {} {} packs; this one is left out", kMaxPacksPerItem,
                                   StoreItemName(pack.item)));
    ++listed;
    p_.packs.push_back(pack);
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

  bool Whole(const json& e, const char* key, const std::string& at, int lo, int hi, int& out) {
    auto it = e.find(key);
    std::string where = at + "." + key;
    if (it == e.end()) {
      Error(where, "missing");
      return false;
    }
    if (!it->is_number_integer() || it->get<long long>() < lo || it->get<long long>() > hi) {
      Error(where, fmt::format("must be a whole number from {} to {}", lo, hi));
      return false;
    }
    out = static_cast<int>(it->get<long long>());
    return true;
  }

  ItemPacks& p_;
  std::array<int, kStoreItemCount> per_item_{};
};

}  // namespace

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

std::string DefaultItemPacksPath() { return ContentDir() + "/item_packs.json"; }

ItemPacks ParseItemPacks(std::string_view text, const std::string& file_name) {
  ItemPacks p;
  p.file = file_name;
  // A number too large for a double makes the parser throw even in no-exception mode.
  json root;
  try {
    root = json::parse(text, nullptr, false);
  } catch (const json::exception&) {
    root = json(json::value_t::discarded);
  }
  if (root.is_discarded())
    Reader(p).Error("(file)", "is not valid JSON");
  else
    Reader(p).Read(root);
  return p;
}

ItemPacks LoadItemPacks(const std::string& path) {
  std::string file = path.empty() ? DefaultItemPacksPath() : path;
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    ItemPacks p;
    p.file = file;
    Reader(p).Error("(file)", "cannot be read");
    return p;
  }
  std::ostringstream s;
  s << in.rdbuf();
  return ParseItemPacks(s.str(), file);
}

const ItemPacks& ItemPackSource::Get(Log& log) {
  if (!packs_) packs_ = LoadItemPacks(path);
  if (!logged_) {
    logged_ = true;
    for (auto& e : packs_->errors) log.Error(e);
  }
  return *packs_;
}

}  // namespace ws
