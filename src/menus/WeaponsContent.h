#pragma once
// The weapon shop's content (content/weapons.json): the weapons on sale by number, their buy
// prices, the upgrade bars each shows with their levels and price lists, and what an upgrade
// level does in a level. Every value is checked when read; each problem is reported with the
// file, the weapon and the field, and only what it touches is dropped: a bad price takes that
// weapon off sale, a bad bar leaves that bar out, and the rest of the shop opens.
#include <string>
#include <string_view>
#include <vector>

#include "platform/ContentSource.h"

namespace ws {

inline constexpr int kMaxShopWeapons = 50;
inline constexpr int kMaxUpgradeLevel = 5;  // a full bar
inline constexpr int kMaxShopPrice = 10'000'000;

struct UpgradeData {
  std::string stat;  // "clipsize", "damage" or "zoom"
  int initial = 1;
  int final = 3;
  std::vector<int> prices;  // entry k: the price of reaching level k; at least final + 1 entries
};

struct ShopWeaponData {
  int number = 0;
  std::string name;
  std::optional<int> price;  // empty: not on sale (weapon 1 is owned from the start)
  std::vector<UpgradeData> upgrades;

  const UpgradeData* Upgrade(std::string_view stat) const;
};

struct WeaponsContent {
  std::string file;
  std::vector<ShopWeaponData> weapons;  // weapon n at n - 1; numbers 1 to size()
  // What the levels do in play: each damage level past the first adds this share of the
  // gun's damage, and zoom level k narrows the view to zoomed_field_of_view[k] degrees.
  float damage_per_level = 0.25f;
  std::vector<float> zoomed_field_of_view = {20, 20, 14, 9, 6, 4};
  std::vector<std::string> errors;  // "file: where: what", in file order

  int Count() const { return static_cast<int>(weapons.size()); }
  const ShopWeaponData* Weapon(int number) const;
  // The gun's damage at an upgrade level (levels below 1 count as 1).
  float Damage(float base, int level) const;
  // The zoomed view at a zoom level; levels past the table take its last entry.
  float ZoomedFieldOfView(int level) const;
};

WeaponsContent ParseWeaponsContent(std::string_view text, const std::string& file_name);
WeaponsContent LoadWeaponsContent(const std::string& path = {});

// The shop a world sells from: read once, on first use, from `path` (the shipped file when
// empty), unless a test hands in content of its own. Every error is logged once.
using WeaponsContentSource = ContentSource<WeaponsContent, LoadWeaponsContent>;

}  // namespace ws
