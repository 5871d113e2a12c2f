/*
 * Checks that purchase_meta writes its price into its label as plain digits when it starts, and
 * that one without a label gets through the same start.
 */
#include <gtest/gtest.h>

#include "menus/purchase_meta.h"

namespace ws::test {
namespace {

TEST(purchase_meta, ShowsItsPriceWhenItStartsAndWorksWithoutALabel) {
  World world;
  world.BeginBuild();
  auto& label = world.CreateObject("Price").AddComponent<Text>();
  auto& meta = world.CreateObject("Buy").AddComponent<purchase_meta>();
  meta.text_label = label;
  meta.price = 1250;
  world.CreateObject("Bare").AddComponent<purchase_meta>().price = 5;
  world.EndBuild();
  world.Step();
  EXPECT_EQ(label.text, "1250");
}

}  // namespace
}  // namespace ws::test
