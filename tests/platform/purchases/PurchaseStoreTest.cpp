/*
 * Drives a simulated shop by hand: requests wait in the store, each Poll moves it on by one frame,
 * and the poll on which the delay runs out hands over the results. Approved purchases are also
 * written to the world's prefs as text and stay there until Finish is called with their receipt.
 */
#include <gtest/gtest.h>

#include "platform/SettingsStore.h"
#include "platform/World.h"
#include "platform/purchases/PurchaseStore.h"

namespace ws::test {
namespace {

TEST(SimulatedPurchaseStore, AnswersAfterItsDelayAndKeepsApprovalsUntilFinished) {
  World world;
  SimulatedPurchaseStore store(world);
  store.answer_frames = 3;
  store.Request("coin_pack_1");
  store.Request("remove_ads");
  EXPECT_TRUE(store.Poll().empty());
  EXPECT_TRUE(store.Poll().empty());
  // With answer_frames at 3 the first two polls are empty and the third returns both requests in
  // the order they were made.
  std::vector<PurchaseResult> due = store.Poll();
  ASSERT_EQ(due.size(), 2u);
  EXPECT_EQ(due[0].product, "coin_pack_1");
  EXPECT_EQ(due[0].receipt, "r1");
  EXPECT_EQ(due[1].receipt, "r2");
  // One line for each open purchase: receipt, a space, product, newline.
  EXPECT_EQ(world.prefs().GetString(SimulatedPurchaseStore::kUnfinishedKey), "r1 coin_pack_1\nr2 remove_ads\n");
  store.Finish("r1");
  ASSERT_EQ(store.Unfinished().size(), 1u);
  EXPECT_EQ(store.Unfinished()[0].product, "remove_ads");
  store.Finish("r9");
  EXPECT_EQ(store.Unfinished().size(), 1u) << "an unknown receipt finishes nothing";
}

TEST(SimulatedPurchaseStore, RefusalsCarryNoReceiptAndRecordNothing) {
  for (PurchaseOutcome o : {PurchaseOutcome::Decline, PurchaseOutcome::Cancel}) {
    World world;
    SimulatedPurchaseStore store(world, o);
    store.Request("coin_pack_1");
    // The delay is left at its default here, and one poll is enough to get the answer.
    auto due = store.Poll();
    ASSERT_EQ(due.size(), 1u);
    EXPECT_EQ(due[0].outcome, o);
    EXPECT_EQ(due[0].receipt, "");
    EXPECT_EQ(world.prefs().size(), 0u);
  }
}

TEST(SimulatedPurchaseStore, ADamagedRecordLosesOnlyItsBadEntries) {
  World world;
  // Two entries are bad: "garbage" has no space to split at, and " r2" has nothing before its
  // space. Each costs one error, and the good lines around them survive.
  world.prefs().SetString(SimulatedPurchaseStore::kUnfinishedKey, "r1 coin_pack_1\ngarbage\n r2\nr3 remove_ads\n");
  SimulatedPurchaseStore store(world);
  auto list = store.Unfinished();
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].receipt, "r1");
  EXPECT_EQ(list[1].receipt, "r3");
  EXPECT_EQ(world.log().Count(LogLevel::Error), 2u);
  EXPECT_TRUE(world.log().Contains(LogLevel::Error,
                                   "Purchase store: platform.purchases.unfinished: unreadable entry \"garbage\" skipped"));
}

TEST(SimulatedPurchaseStore, AProductNameThatIsNoPlainWordIsCancelled) {
  World world;
  SimulatedPurchaseStore store(world);
  // Written as it stands, the newline would start a second record line, "r7 remove_ads", which
  // would read back as a purchase nobody approved.
  store.Request("coin_pack_1\nr7 remove_ads");
  auto due = store.Poll();
  ASSERT_EQ(due.size(), 1u);
  EXPECT_EQ(due[0].outcome, PurchaseOutcome::Cancel);
  EXPECT_TRUE(store.Unfinished().empty());
}

TEST(PurchaseOutcome, WordsAndNames) {
  EXPECT_EQ(ParsePurchaseOutcome("approve"), PurchaseOutcome::Approve);
  EXPECT_EQ(ParsePurchaseOutcome("decline"), PurchaseOutcome::Decline);
  EXPECT_EQ(ParsePurchaseOutcome("cancel"), PurchaseOutcome::Cancel);
  // Words are matched by exact case, and an unknown one gives no value instead of a default
  // outcome.
  EXPECT_EQ(ParsePurchaseOutcome("Approve"), std::nullopt);
  EXPECT_STREQ(PurchaseOutcomeName(PurchaseOutcome::Cancel), "cancelled");
}

}  // namespace
}  // namespace ws::test
