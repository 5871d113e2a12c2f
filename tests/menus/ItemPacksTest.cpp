/*
 * Checks the loader of the store's pack list, first on the shipped file and then on small JSON
 * texts built here. Parsing hands back usable packs and error texts together, so the tests look at
 * both: what is reported, and what still sells. A bad entry costs that entry alone, while unusable
 * JSON leaves nothing to sell.
 */
#include <gtest/gtest.h>

#include "menus/ItemPacks.h"

namespace ws::test {
namespace {

TEST(ItemPacks, TheShippedFileSellsEveryItem) {
  ItemPacks p = LoadItemPacks();
  ASSERT_TRUE(p.errors.empty()) << p.errors.front();
  for (int i = 0; i < kStoreItemCount; ++i) {
    auto packs = p.Of(static_cast<StoreItem>(i));
    EXPECT_FALSE(packs.empty()) << StoreItemName(static_cast<StoreItem>(i));
    for (const ItemPack& pack : packs) {
      EXPECT_GE(pack.size, 1);
      EXPECT_GE(pack.price, 1);
    }
  }
}

// Puts the entry under test at packs[1], between a sound medic_kit at 150 and a sound armour at
// 600, which is why the expected errors name index 1 and both neighbours can be checked
// afterwards.
std::string Table(const std::string& second) {
  return R"({"packs": [{"item": "medic_kit", "size": 3, "price": 150}, )" + second +
         R"(, {"item": "armour", "size": 1, "price": 600}]})";
}

TEST(ItemPacks, ARefusedEntryIsLeftOutAndTheOthersStillSell) {
  struct Case {
    std::string second;
    std::string error;
    // True where the error does not cost the pack: an unknown field is reported, yet the pack
    // still sells.
    bool kept;
  };
  const Case cases[] = {
      {R"({"item": "air_strike", "size": 0, "price": 200})", "i.json: packs[1].size: must be a whole number from 1 to 999", false},
      {R"({"item": "air_strike", "size": 1000, "price": 200})", "i.json: packs[1].size: must be a whole number", false},
      {R"({"item": "air_strike", "size": 2, "price": 0})", "i.json: packs[1].price: must be a whole number from 1 to 1000000", false},
      {R"({"item": "air_strike", "size": 2, "price": -5})", "i.json: packs[1].price: must be a whole number", false},
      {R"({"item": "air_strike", "size": 2, "price": 1000001})", "i.json: packs[1].price: must be a whole number", false},
      {R"({"item": "air_strike", "size": 2, "price": 2.5})", "i.json: packs[1].price: must be a whole number", false},
      {R"({"item": "air_strike", "size": 2, "price": "200"})", "i.json: packs[1].price: must be a whole number", false},
      {R"({"item": "air_strike", "size": 2, "price": 1e400})", "i.json: (file): is not valid JSON", false},
      {R"({"item": "air_strike", "size": 2})", "i.json: packs[1].price: missing", false},
      {R"({"size": 2, "price": 200})", "i.json: packs[1].item: missing", false},
      {R"({"item": "grenade", "size": 2, "price": 200})", "i.json: packs[1].item: must be \"medic_kit\", \"air_strike\" or \"armour\"", false},
      {R"({"item": "air_strike", "size": 2, "price": 200, "sale": true})", "i.json: packs[1].sale: unknown field", true},
      {R"([1, 2])", "i.json: packs[1]: must be an object", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.second);
    ItemPacks p = ParseItemPacks(Table(c.second), "i.json");
    ASSERT_FALSE(p.errors.empty());
    // rfind from position 0 can match at the start alone, so a case may give just the beginning of
    // the message and leave out the range.
    EXPECT_EQ(p.errors[0].rfind(c.error, 0), 0u) << p.errors[0];
    // 1e400 does not fit a double, so the whole text is refused and the sound neighbours go with
    // it; the checks further down would fail for this case.
    if (c.error.find("(file)") != std::string::npos) {
      EXPECT_TRUE(p.packs.empty());
      continue;
    }
    EXPECT_EQ(p.Of(StoreItem::air_strike).size(), c.kept ? 1u : 0u);
    ASSERT_EQ(p.Of(StoreItem::medic_kit).size(), 1u) << "the other packs still sell";
    EXPECT_EQ(p.Of(StoreItem::medic_kit)[0].price, 150);
    ASSERT_EQ(p.Of(StoreItem::armour).size(), 1u);
    EXPECT_EQ(p.Of(StoreItem::armour)[0].price, 600);
  }
}

TEST(ItemPacks, APageHoldsSixPacksOfAnItem) {
  std::string list;
  // Makes seven medic_kit entries with sizes 1 to 7, so a pack's size also tells its place in the
  // list.
  for (int i = 1; i <= kMaxPacksPerItem + 1; ++i)
    list += (i > 1 ? ", " : "") + std::string(R"({"item": "medic_kit", "size": )") + std::to_string(i) +
            R"(, "price": 10})";
  ItemPacks p = ParseItemPacks(R"({"packs": [)" + list + R"(, {"item": "armour", "size": 1, "price": 5}]})", "i.json");
  ASSERT_EQ(p.errors.size(), 1u);
  EXPECT_EQ(p.errors[0], "i.json: packs[6]: a page holds 6 medic_kit packs; this one is left out");
  EXPECT_EQ(p.Of(StoreItem::medic_kit).size(), 6u);
  // A last size of 6 shows that the seventh entry was dropped and not an earlier one; the armour
  // after it, at packs[7], is still read.
  EXPECT_EQ(p.Of(StoreItem::medic_kit).back().size, 6);
  EXPECT_EQ(p.Of(StoreItem::armour).size(), 1u);
}

TEST(ItemPacks, AFileThatCannotBeUsedIsNamedInItsOneError) {
  for (const char* text : {"", "{", "[]", R"({"packs": 3})", R"({"packs": {}})"}) {
    SCOPED_TRACE(text);
    ItemPacks p = ParseItemPacks(text, "i.json");
    ASSERT_FALSE(p.errors.empty());
    EXPECT_EQ(p.errors[0].rfind("i.json: ", 0), 0u);
    EXPECT_TRUE(p.packs.empty());
  }
  ItemPacks missing = LoadItemPacks("/nonexistent/item_packs.json");
  ASSERT_EQ(missing.errors.size(), 1u);
  EXPECT_EQ(missing.errors[0], "/nonexistent/item_packs.json: (file): cannot be read");
}

}  // namespace
}  // namespace ws::test
