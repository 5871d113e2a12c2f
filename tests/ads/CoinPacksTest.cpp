#include <gtest/gtest.h>

#include "ads/CoinPacks.h"

namespace ws::test {
namespace {

TEST(CoinPacks, TheShippedTableSellsFivePacksThatGrow) {
  CoinPacks p = LoadCoinPacks();
  ASSERT_TRUE(p.errors.empty()) << p.errors.front();
  int last = 0;
  for (int n = 1; n <= kCoinPackCount; ++n) {
    ASSERT_NE(p.Pack(n), nullptr) << n;
    EXPECT_GT(p.Pack(n)->coins, last);
    EXPECT_FALSE(p.Pack(n)->price.empty());
    last = p.Pack(n)->coins;
  }
  for (int n : {INT32_MIN, -1, 0, 6})
    EXPECT_EQ(p.Pack(n), nullptr) << n;
}

std::string Table(const std::string& third) {
  return R"({"packs": [{"pack": 1, "coins": 10, "price": "a"}, {"pack": 2, "coins": 20, "price": "b"}, )" + third +
         R"(, {"pack": 4, "coins": 40, "price": "d"}, {"pack": 5, "coins": 50, "price": "e"}]})";
}

TEST(CoinPacks, ARefusedEntryTakesOnlyItsPackOffSale) {
  struct Case {
    std::string third;
    std::string error;
    bool three_on_sale;
  };
  const Case cases[] = {
      {R"({"pack": 3, "coins": 0, "price": "c"})", "c.json: packs[2].coins: must be a whole number from 1 to 1000000", false},
      {R"({"pack": 3, "coins": 1000001, "price": "c"})", "c.json: packs[2].coins: must be a whole number", false},
      {R"({"pack": 3, "coins": 2.5, "price": "c"})", "c.json: packs[2].coins: must be a whole number", false},
      {R"({"pack": 3, "coins": "30", "price": "c"})", "c.json: packs[2].coins: must be a whole number", false},
      {R"({"pack": 3, "price": "c"})", "c.json: packs[2].coins: missing", false},
      {R"({"pack": 3, "coins": 30})", "c.json: packs[2].price: missing", false},
      {R"({"pack": 3, "coins": 30, "price": ""})", "c.json: packs[2].price: must be a one-line text", false},
      {R"({"pack": 3, "coins": 30, "price": "a\nb"})", "c.json: packs[2].price: must be a one-line text", false},
      {R"({"pack": 3, "coins": 30, "price": "c", "bonus": 1})", "c.json: packs[2].bonus: unknown field", true},
      {R"({"pack": 6, "coins": 30, "price": "c"})", "c.json: packs[2].pack: must be a whole number from 1 to 5", false},
      {R"({"pack": 2, "coins": 30, "price": "c"})", "c.json: packs[2].pack: pack 2 is listed twice", false},
      {R"("pack 3")", "c.json: packs[2]: must be an object", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.third);
    CoinPacks p = ParseCoinPacks(Table(c.third), "c.json");
    ASSERT_FALSE(p.errors.empty());
    EXPECT_EQ(p.errors[0].rfind(c.error, 0), 0u) << p.errors[0];
    EXPECT_EQ(p.Pack(3) != nullptr, c.three_on_sale);
    ASSERT_NE(p.Pack(2), nullptr);
    EXPECT_EQ(p.Pack(2)->coins, 20) << "the other packs still sell";
    EXPECT_EQ(p.Pack(5)->price, "e");
  }
  CoinPacks missing = ParseCoinPacks(Table(R"({"pack": 2, "coins": 30, "price": "c"})"), "c.json");
  EXPECT_EQ(missing.errors.back(), "c.json: pack 3: missing");
}

TEST(CoinPacks, AFileThatIsNoTableSellsNothingAndSaysWhy) {
  struct Case {
    std::string text;
    std::string error;
  };
  const Case cases[] = {
      {"", "c.json: (file): is not valid JSON: parse error at line 1, column 1: syntax error while parsing value - unexpected "
           "end of input; expected '[', '{', or a literal"},
      {"[1,2]", "c.json: (file): must be an object with a \"packs\" list"},
      {R"({"packs": 5})", "c.json: packs: must be a list of packs"},
      {R"({"pack": []})", "c.json: pack: unknown field"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    CoinPacks p = ParseCoinPacks(c.text, "c.json");
    ASSERT_FALSE(p.errors.empty());
    EXPECT_EQ(p.errors[0], c.error);
    for (int n = 1; n <= kCoinPackCount; ++n) EXPECT_EQ(p.Pack(n), nullptr);
  }
  EXPECT_EQ(LoadCoinPacks("/nonexistent/c.json").errors.at(0), "/nonexistent/c.json: (file): cannot be read");
}

}  // namespace
}  // namespace ws::test
