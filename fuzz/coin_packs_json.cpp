// Feeds any bytes to the coin-pack loader as if they were content/coin_packs.json. Beyond not
// crashing, the loader must keep its promises to the purchase handler: a pack on sale pays a
// bounded, positive number of coins under a short one-line price label; a file that puts any
// pack off sale says why, naming the file; numbers outside 1 to 5 are never on sale.
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "ads/CoinPacks.h"

namespace {

constexpr const char* kFile = "coin_packs.json";

[[noreturn]] void Broken(const char* what, int pack) {
  std::fprintf(stderr, "coin_packs_json: %s (pack %d)\n", what, pack);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const ws::CoinPacks packs = ws::ParseCoinPacks(text, kFile);

  const std::string prefix = std::string(kFile) + ": ";
  for (const auto& e : packs.errors)
    if (e.compare(0, prefix.size(), prefix) != 0) Broken("an error does not name the file", 0);

  for (int n = 1; n <= ws::kCoinPackCount; ++n) {
    const ws::CoinPack* p = packs.Pack(n);
    if (!p) {
      if (packs.errors.empty()) Broken("a pack is off sale and no error says why", n);
      continue;
    }
    if (p->coins < 1 || p->coins > ws::kMaxPackCoins) Broken("a pack on sale pays out of bounds", n);
    if (p->price.empty() || p->price.size() > ws::kMaxPriceLength) Broken("a price label of bad length", n);
    for (unsigned char c : p->price)
      if (c < 0x20 || c == 0x7f) Broken("a price label with a control character", n);
  }
  for (int n : {INT_MIN, -1, 0, ws::kCoinPackCount + 1, INT_MAX})
    if (packs.Pack(n)) Broken("a pack outside the table is on sale", n);
  return 0;
}
