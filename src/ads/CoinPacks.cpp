/*
 * Reads the coin-pack file into a fixed table and looks packs up by number. The loader hands the
 * parsed JSON to CoinPacksReader, which checks each entry, collects errors and stores a pack only
 * when its fields are valid.
 */
#include "ads/CoinPacks.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/ContentDir.h"
#include "platform/ContentFile.h"

namespace ws {

namespace {

std::string DefaultCoinPacksPath() { return ContentDir() + "/coin_packs.json"; }

using json = nlohmann::json;

// A label is shown as it stands on a button: printable, one line, short.
bool PlainLabel(const std::string& s) {
  // The length is counted in bytes: a euro sign takes 3 of the 24 in UTF-8.
  if (s.empty() || s.size() > kMaxPriceLength) return false;
  // As unsigned char, the bytes of multi-byte characters are 0x80 or more and pass; as signed
  // values they would look smaller than 0x20.
  for (unsigned char c : s)
    if (c < 0x20 || c == 0x7f) return false;
  return true;
}

class CoinPacksReader : public ContentReader<CoinPacks> {
 public:
  using ContentReader::ContentReader;

  void Read(const json& root) {
    if (!EachEntry(root, "packs", [this](const json& e, const std::string& at) { Entry(e, at); })) return;
    for (int n = 1; n <= kCoinPackCount; ++n)
      if (!listed_[n - 1]) Error(fmt::format("pack {}", n), "missing");
  }

 private:
  void Entry(const json& e, const std::string& at) {
    if (!e.is_object()) return Error(at, "must be an object with \"pack\", \"coins\" and \"price\"");
    // An unknown field is reported but does not refuse the pack.
    for (auto& [k, v] : e.items())
      if (k != "pack" && k != "coins" && k != "price") Error(at + "." + k, "unknown field");
    int n = 0;
    if (!Whole(e, "pack", at, 1, kCoinPackCount, n)) return;
    if (listed_[n - 1]) return Error(at + ".pack", fmt::format("pack {} is listed twice", n));
    // Marked before the other fields are checked, so a refused pack is not reported as missing
    // too.
    listed_[n - 1] = true;
    CoinPack pack;
    // A bad coin count does not return, so the price is checked in the same pass.
    bool ok = Whole(e, "coins", at, 1, kMaxPackCoins, pack.coins);
    auto price = e.find("price");
    if (price == e.end()) {
      Error(at + ".price", "missing");
      ok = false;
    } else if (!price->is_string() || !PlainLabel(price->get<std::string>())) {
      Error(at + ".price", fmt::format("must be a one-line text of 1 to {} characters", kMaxPriceLength));
      ok = false;
    } else {
      pack.price = price->get<std::string>();
    }
    pack.on_sale = ok;
    // A refused pack keeps its default slot, where on_sale is false.
    if (ok) c_.packs[n - 1] = std::move(pack);
  }

  std::array<bool, kCoinPackCount> listed_{};
};

using CoinPacksLoader = ContentLoader<CoinPacks, CoinPacksReader>;

}  // namespace

CoinPacks ParseCoinPacks(std::string_view text, const std::string& name) { return CoinPacksLoader::Parse(text, name); }
CoinPacks LoadCoinPacks(const std::string& path) { return CoinPacksLoader::Load(path, DefaultCoinPacksPath()); }

const CoinPack* CoinPacks::Pack(int n) const {
  // The range is tested first because n = 0 would index before the array. The pointer returned
  // points into this object and is valid no longer than it.
  if (n < 1 || n > kCoinPackCount || !packs[n - 1].on_sale) return nullptr;
  return &packs[n - 1];
}

}  // namespace ws
