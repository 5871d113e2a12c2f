#include <gtest/gtest.h>

#include "platform/Fields.h"
#include "platform/World.h"
#include "promotion/Custom_Interstitial.h"

namespace ws::test {
namespace {

// The flag is class-wide: the console finds it by class name before any house interstitial
// exists, and each world starts with it clear.
TEST(Custom_Interstitial, TheFlagIsReachableByNameAndEveryWorldStartsWithItClear) {
  Custom_Interstitial::custom_ins_started = true;
  World world;
  EXPECT_FALSE(Custom_Interstitial::custom_ins_started);
  const OpTable* table = FindOpTable("Custom_Interstitial");
  ASSERT_NE(table, nullptr);
  const Field* f = table->field("custom_ins_started");
  ASSERT_NE(f, nullptr);
  FieldWrite w{world, {}};
  ASSERT_TRUE(f->set(nullptr, FieldValue(true), w)) << w.error;
  EXPECT_TRUE(Custom_Interstitial::custom_ins_started);
  EXPECT_EQ(f->get(nullptr), FieldValue(true));
}

}  // namespace
}  // namespace ws::test
