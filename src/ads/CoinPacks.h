#pragma once
// The five coin packs on sale (content/coin_packs.json): how many coins each pays and the
// price label the coin-pack store shows. Each pack is checked on its own; a refused pack is
// off sale and the others still sell.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ContentSource.h"

namespace ws {

inline constexpr int kCoinPackCount = 5;
inline constexpr int kMaxPackCoins = 1'000'000;
inline constexpr size_t kMaxPriceLength = 24;

struct CoinPack {
  int coins = 0;
  std::string price;
  bool on_sale = false;
};

struct CoinPacks {
  std::string file;
  std::array<CoinPack, kCoinPackCount> packs;  // pack n at n - 1
  std::vector<std::string> errors;             // "file: where: what", in file order

  // Pack 1 to 5 when it is on sale; null otherwise.
  const CoinPack* Pack(int n) const;
};

CoinPacks ParseCoinPacks(std::string_view text, const std::string& file_name);
CoinPacks LoadCoinPacks(const std::string& path = {});

// The packs a world sells: read on first use from `path` (the shipped file when empty), unless
// a test or tool hands in packs of its own. Every error is logged once.
using CoinPackSource = ContentSource<CoinPacks, LoadCoinPacks>;

}  // namespace ws
