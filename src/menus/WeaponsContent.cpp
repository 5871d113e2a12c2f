/*
 * Turns the weapons JSON into a WeaponsContent that can be used even when parts of it are bad.
 * Read hands the root to Weapons, which reads the effects first, then each weapon and its bars,
 * and puts the results in number order. Whole and Number write their output only on success, so a
 * rejected value leaves the default in place. If no weapon comes out of all this, weapon 1 is put
 * in. The lookups at the end work on the finished data and accept numbers and levels outside its
 * range.
 */
#include "menus/WeaponsContent.h"

#include <algorithm>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/ContentDir.h"
#include "platform/ContentFile.h"

namespace ws {

namespace {

std::string DefaultWeaponsContentPath() { return ContentDir() + "/weapons.json"; }

using json = nlohmann::json;

constexpr size_t kMaxNameLength = 40;
// Bars are added to a weapon in this order, whatever their order in the JSON.
constexpr const char* kStats[] = {"clipsize", "damage", "zoom"};

class WeaponsContentReader : public ContentReader<WeaponsContent> {
 public:
  using ContentReader::ContentReader;

  // The effects keep their defaults here, since only the weapon list is filled in.
  void Unreadable(const std::string& why) {
    Error("(file)", why + "; the shop shows weapon 1 only");
    WeaponOne();
  }

  // On failure it reports the problem and leaves out untouched, so a caller's default survives.
  // Both bounds are allowed values.
  bool Whole(const json& v, int& out, const std::string& at, int lo, int hi) {
    bool ok = v.is_number_integer();
    long long n = 0;
    if (ok) {
      // An unsigned number above hi becomes hi + 1, which the range check then rejects. Read
      // directly as a long long, 18446744073709551615 would turn into -1. The cast of hi relies on
      // hi not being negative.
      n = v.is_number_unsigned() && v.get<unsigned long long>() > static_cast<unsigned long long>(hi)
              ? static_cast<long long>(hi) + 1
              : v.get<long long>();
      ok = n >= lo && n <= hi;
    }
    if (!ok) {
      Error(at, fmt::format("must be a whole number from {} to {}", lo, hi));
      return false;
    }
    out = static_cast<int>(n);
    return true;
  }

  // Whole numbers are accepted too. The range is checked on the double, before it is narrowed to
  // float.
  bool Number(const json& v, float& out, const std::string& at, float lo, float hi) {
    if (!v.is_number() || !(v.get<double>() >= lo && v.get<double>() <= hi)) {
      Error(at, fmt::format("must be a number from {} to {}", lo, hi));
      return false;
    }
    out = static_cast<float>(v.get<double>());
    return true;
  }

  // Gives a bar only if all of it is usable; otherwise it reports why and gives nothing. A missing
  // "initial" or "final" is no error and keeps the default of 1 or 3.
  std::optional<UpgradeData> Upgrade(const json& v, const std::string& stat, const std::string& at) {
    if (!v.is_object()) {
      Error(at, "must be an object with \"initial\", \"final\" and \"prices\"");
      return std::nullopt;
    }
    Fields(v, {"initial", "final", "prices"}, at);
    UpgradeData u;
    u.stat = stat;
    bool ok = true;
    // The check stands before "&& ok" so that it runs even after a failure, and a bad "initial"
    // and a bad "final" are both reported.
    if (auto i = v.find("initial"); i != v.end()) ok = Whole(*i, u.initial, at + ".initial", 0, kMaxUpgradeLevel) && ok;
    if (auto f = v.find("final"); f != v.end()) ok = Whole(*f, u.final, at + ".final", 1, kMaxUpgradeLevel) && ok;
    if (!ok) return std::nullopt;
    // Defaults count here as well: "initial" 4 without a "final" compares 3 with 4, and the bar is
    // dropped.
    if (u.final < u.initial) {
      Error(at + ".final", fmt::format("must be at least the initial level {}", u.initial));
      return std::nullopt;
    }
    auto p = v.find("prices");
    if (p == v.end() || !p->is_array()) {
      Error(at + ".prices", "must be a list of prices, entry k the price of reaching level k");
      return std::nullopt;
    }
    // Prices are indexed by level, starting at 0, so a final level of 3 needs the four entries 0
    // to 3. Extra entries are allowed up to the highest level.
    if (p->size() < static_cast<size_t>(u.final) + 1) {
      Error(at + ".prices", fmt::format("has {} entries; levels up to {} need {}", p->size(), u.final, u.final + 1));
      return std::nullopt;
    }
    if (p->size() > static_cast<size_t>(kMaxUpgradeLevel) + 1) {
      Error(at + ".prices", fmt::format("has {} entries; there are no levels past {}", p->size(), kMaxUpgradeLevel));
      return std::nullopt;
    }
    // One bad price drops the whole bar, even at an entry below the initial level.
    for (size_t k = 0; k < p->size(); ++k) {
      int price = 0;
      if (!Whole((*p)[k], price, fmt::format("{}.prices[{}]", at, k), 0, kMaxShopPrice)) return std::nullopt;
      u.prices.push_back(price);
    }
    return u;
  }

  // Reads one entry into the slot of its weapon number, so entries may come in any order. Without
  // a valid number there is no slot to fill and the entry is dropped.
  void Weapon(const json& v, size_t i, std::vector<std::optional<ShopWeaponData>>& slots) {
    std::string at = fmt::format("weapons[{}]", i);
    if (!v.is_object()) {
      Error(at, "must be an object");
      return;
    }
    ShopWeaponData w;
    auto num = v.find("weapon");
    if (num == v.end()) {
      Error(at + ".weapon", "missing");
      return;
    }
    if (!Whole(*num, w.number, at + ".weapon", 1, kMaxShopWeapons)) return;
    // From here on, problems are reported by weapon number instead of by place in the list.
    at = fmt::format("weapon {}", w.number);
    // Grows to the highest number met so far. Entry 3 followed by entry 1 gives three slots, with
    // the second still empty. The limit on the number also limits this size.
    if (slots.size() < static_cast<size_t>(w.number)) slots.resize(w.number);
    // The first entry for a number wins; the rest of a later one is not checked.
    if (slots[w.number - 1]) {
      Error(at, fmt::format("a second entry (weapons[{}]) is ignored", i));
      return;
    }
    Fields(v, {"weapon", "name", "price", "upgrades"}, at);
    if (auto n = v.find("name"); n != v.end() && n->is_string() && !n->get<std::string>().empty() &&
                                 n->get<std::string>().size() <= kMaxNameLength)
      w.name = n->get<std::string>();
    else
      Error(at + ".name", fmt::format("must be a text of 1 to {} characters", kMaxNameLength));
    if (w.name.empty()) w.name = fmt::format("Weapon {}", w.number);
    // A rejected price leaves w.price empty, which means not on sale. Only weapon 1 may lack a
    // price without an error.
    if (auto p = v.find("price"); p != v.end()) {
      int price = 0;
      if (Whole(*p, price, at + ".price", 0, kMaxShopPrice)) w.price = price;
    } else if (w.number != 1) {
      Error(at + ".price", "missing; the weapon is not on sale");
    }
    if (auto u = v.find("upgrades"); u != v.end()) {
      if (!u->is_object()) {
        Error(at + ".upgrades", "must be an object of stat bars (clipsize, damage, zoom)");
      } else {
        Fields(*u, {"clipsize", "damage", "zoom"}, at + ".upgrades");
        for (const char* stat : kStats)
          if (auto s = u->find(stat); s != u->end())
            if (auto bar = Upgrade(*s, stat, at + ".upgrades." + stat)) w.upgrades.push_back(*bar);
      }
    }
    slots[w.number - 1] = std::move(w);
  }

  // Each effect stands alone: a bad one keeps its default and does not affect the other.
  void Effects(const json& root) {
    const json* e = Section(root, "effects");
    if (!e) return;
    Fields(*e, {"damage_per_level", "zoomed_field_of_view"}, "effects");
    if (auto d = e->find("damage_per_level"); d != e->end())
      Number(*d, c_.damage_per_level, "effects.damage_per_level", 0, 10);
    if (auto z = e->find("zoomed_field_of_view"); z != e->end()) {
      std::vector<float> table;
      bool ok = z->is_array() && z->size() == static_cast<size_t>(kMaxUpgradeLevel) + 1;
      if (!ok) Error("effects.zoomed_field_of_view", fmt::format("must list {} views, one per level 0 to {}",
                                                                 kMaxUpgradeLevel + 1, kMaxUpgradeLevel));
      // The views are gathered in a separate table and the first bad one ends the loop, so the
      // default table is replaced as a whole or not at all.
      for (size_t k = 0; ok && k < z->size(); ++k) {
        float f = 0;
        ok = Number((*z)[k], f, fmt::format("effects.zoomed_field_of_view[{}]", k), 1, 179);
        table.push_back(f);
      }
      if (ok) c_.zoomed_field_of_view = std::move(table);
    }
  }

  void Read(const json& root) {
    if (root.is_object())
      Weapons(root);
    else
      Error("(top)", "must be an object");
    // The list is empty when the root is no object, when "weapons" is missing or empty, or when no
    // entry has a valid number.
    if (c_.weapons.empty()) WeaponOne();
  }

  // The shop always has weapon 1, owned from the start, to show and to take into a level.
  void WeaponOne() {
    ShopWeaponData first;
    first.number = 1;
    first.name = "Weapon 1";
    c_.weapons.push_back(first);
  }

  void Weapons(const json& root) {
    Fields(root, {"weapons", "effects"}, "");
    // Read before the weapon list is checked, so good effects are kept even if that list is
    // unusable.
    Effects(root);
    auto it = root.find("weapons");
    if (it == root.end() || !it->is_array() || it->empty()) {
      Error("weapons", "must be a list of at least one weapon");
    } else {
      std::vector<std::optional<ShopWeaponData>> slots;
      for (size_t i = 0; i < it->size(); ++i) Weapon((*it)[i], i, slots);
      // The panels step through weapons 1 to N by number: a missing number keeps its place,
      // off sale and without bars, so the weapons after it keep theirs.
      for (size_t n = 0; n < slots.size(); ++n) {
        // With entries for weapons 1 and 3 only, slot 1 is empty here and becomes "Weapon 2"
        // without a price.
        if (!slots[n]) {
          Error(fmt::format("weapon {}", n + 1), fmt::format("no entry; weapons 1 to {} must each have one; it is not on sale", slots.size()));
          ShopWeaponData gap;
          gap.number = static_cast<int>(n) + 1;
          gap.name = fmt::format("Weapon {}", n + 1);
          slots[n] = gap;
        }
        c_.weapons.push_back(std::move(*slots[n]));
      }
    }
  }

 private:
};

using WeaponsContentLoader = ContentLoader<WeaponsContent, WeaponsContentReader>;

}  // namespace

WeaponsContent ParseWeaponsContent(std::string_view text, const std::string& name) { return WeaponsContentLoader::Parse(text, name); }
WeaponsContent LoadWeaponsContent(const std::string& path) { return WeaponsContentLoader::Load(path, DefaultWeaponsContentPath()); }

// Null means the weapon has no such bar. The pointer leads into upgrades and does not outlive a
// change to that list.
const UpgradeData* ShopWeaponData::Upgrade(std::string_view stat) const {
  for (auto& u : upgrades)
    if (u.stat == stat) return &u;
  return nullptr;
}

// Numbers start at 1, so 0 and Count() + 1 both give null.
const ShopWeaponData* WeaponsContent::Weapon(int number) const {
  if (number < 1 || number > Count()) return nullptr;
  return &weapons[number - 1];
}

// With a base of 10, level 3 and a share of 0.25, the result is 10 * (1 + 0.25 * 2) = 15.
float WeaponsContent::Damage(float base, int level) const {
  return base * (1 + damage_per_level * static_cast<float>(std::max(level, 1) - 1));
}

// A negative level takes entry 0. In the default table level 9 is clamped to entry 5, which is 4
// degrees.
float WeaponsContent::ZoomedFieldOfView(int level) const {
  if (zoomed_field_of_view.empty()) return 20;
  const int last = static_cast<int>(zoomed_field_of_view.size()) - 1;
  return zoomed_field_of_view[std::clamp(level, 0, last)];
}

}  // namespace ws
