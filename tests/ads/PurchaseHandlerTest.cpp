#include <gtest/gtest.h>

#include <climits>

#include <fmt/format.h>

#include "SharedSaves.h"
#include "ads/CoinPacks.h"
#include "ads/PurchaseHandler.h"
#include "platform/TraceJson.h"
#include "platform/purchases/PurchaseStore.h"

namespace ws::test {
namespace {

// Pack n pays 100 * n + 7 coins: a mix-up of packs shows in the total.
CoinPacks TestPacks() {
  CoinPacks p;
  p.file = "coin_packs.json";
  for (int n = 1; n <= kCoinPackCount; ++n) p.packs[n - 1] = {100 * n + 7, "$1", true};
  return p;
}

// One run of the game on a disk that outlives it: the ads object with its purchase handler.
// The purchase events: what a run tells the outside about its purchases.
struct PurchaseEvents : TraceSink {
  std::vector<nlohmann::ordered_json> list;
  void Write(const TraceEvent& e) override {
    if (e.name.starts_with("purchase_") || e.name == "coins_paid") list.push_back(ToJson(e));
  }
};

struct GameRun {
  PurchaseEvents trace;  // outlives the world that writes to it
  std::shared_ptr<std::string> refused_key = std::make_shared<std::string>();
  World world;
  PurchaseHandler* handler = nullptr;
  std::vector<nlohmann::ordered_json>& events = trace.list;
  explicit GameRun(const std::shared_ptr<Disk>& disk, CoinPacks packs = TestPacks()) : world(OnDisk(disk, refused_key)) {
    world.service<CoinPackSource>().Set(std::move(packs));
    world.traceSink = &trace;
    GameObject& ads = world.CreateObject("Ads");
    ads.set_tag("ads_obj");
    handler = &ads.AddComponent<PurchaseHandler>();
  }
  SimulatedPurchaseStore& store() { return dynamic_cast<SimulatedPurchaseStore&>(PurchaseStoreOf(world)); }
  void Send(const std::string& message) { world.FindWithTag("ads_obj")->SendMessage(message); }
  int coins() { return world.prefs().GetInt("total_coins", 0); }
  std::vector<std::string> Events() const {
    std::vector<std::string> out;
    for (auto& e : events) out.push_back(e.dump());
    return out;
  }
};

TEST(PurchaseHandler, AnApprovedPackPaysItsCoinsOnceOnTheNextFrame) {
  for (int pack = 1; pack <= kCoinPackCount; ++pack) {
    SCOPED_TRACE(pack);
    auto disk = std::make_shared<Disk>();
    GameRun run(disk);
    run.world.prefs().SetInt("total_coins", 50);
    run.world.Step();  // started
    run.Send("buy_cash_pack_" + std::to_string(pack));
    EXPECT_EQ(run.coins(), 50) << "the store answers later, not inside the request";
    run.world.Step();
    const int paid = 100 * pack + 7;
    EXPECT_EQ(run.coins(), 50 + paid);
    EXPECT_EQ(std::get<int>(disk->at("total_coins")), 50 + paid) << "saved, not only held";
    EXPECT_FALSE(run.world.prefs().HasKey("RemoveAds"));
    const std::string product = "coin_pack_" + std::to_string(pack);
    EXPECT_EQ(run.Events(),
              (std::vector<std::string>{
                  fmt::format(R"({{"event":"purchase_request","frame":1,"message":"buy_cash_pack_{}"}})", pack),
                  fmt::format(R"({{"event":"purchase_result","frame":2,"product":"{}","outcome":"approved"}})", product),
                  fmt::format(R"({{"event":"coins_paid","frame":2,"amount":{},"total":{},"reason":"purchase"}})", paid,
                              50 + paid)}));
    EXPECT_TRUE(run.store().Unfinished().empty()) << "delivered purchases are finished";
    run.world.StepFrames(3);
    EXPECT_EQ(run.coins(), 50 + paid);
  }
}

TEST(PurchaseHandler, AdRemovalWritesRemoveAdsAndNoCoins) {
  auto disk = std::make_shared<Disk>();
  GameRun run(disk);
  run.world.Step();
  run.Send("buy_remove_ads");
  run.world.Step();
  EXPECT_EQ(run.world.prefs().GetInt("RemoveAds", 0), 1);
  EXPECT_FALSE(run.world.prefs().HasKey("total_coins"));
  ASSERT_EQ(run.events.size(), 2u);
  EXPECT_EQ(run.events[1]["product"], "remove_ads");
  run.Send("buy_remove_ads");
  EXPECT_EQ(run.store().waiting(), 0u) << "bought once, never charged again";
  run.world.Step();
  EXPECT_EQ(run.world.prefs().GetInt(SimulatedPurchaseStore::kLastReceiptKey), 1);
}

TEST(PurchaseHandler, DeclinedOrCancelledPurchasesChangeNeitherKey) {
  for (const char* outcome : {"decline", "cancel"}) {
    SCOPED_TRACE(outcome);
    auto disk = std::make_shared<Disk>();
    GameRun run(disk);
    run.world.Step();
    run.Send("set_purchase_outcome");  // no argument: the operation wants one, nothing happens
    run.world.SendMessage(*run.world.FindWithTag("ads_obj"), "set_purchase_outcome", std::string(outcome));
    run.Send("buy_cash_pack_2");
    run.Send("buy_remove_ads");
    run.world.StepFrames(2);
    EXPECT_FALSE(run.world.prefs().HasKey("total_coins"));
    EXPECT_FALSE(run.world.prefs().HasKey("RemoveAds"));
    EXPECT_FALSE(run.world.prefs().HasKey(SimulatedPurchaseStore::kLastReceiptKey)) << "no receipt for a refusal";
    ASSERT_EQ(run.events.size(), 4u);
    const std::string said = std::string(outcome) == "decline" ? "declined" : "cancelled";
    EXPECT_EQ(run.events[2]["outcome"], said);
    EXPECT_EQ(run.events[3]["outcome"], said);
  }
}

TEST(PurchaseHandler, AnUnknownOutcomeIsRefusedWithAMessage) {
  auto disk = std::make_shared<Disk>();
  GameRun run(disk);
  run.handler->set_purchase_outcome("maybe");
  EXPECT_TRUE(run.world.log().Contains(LogLevel::Error, "set_purchase_outcome: \"maybe\" is not approve, decline or cancel"));
  EXPECT_EQ(run.store().outcome, PurchaseOutcome::Approve);
}

// The game is stopped after the store approved but before the handler paid: the next run pays,
// and the one after pays nothing more.
TEST(PurchaseHandler, StoppedBetweenApprovalAndPaymentPaysAtTheNextStartExactlyOnce) {
  auto disk = std::make_shared<Disk>();
  {
    World world(OnDisk(disk));
    auto& store = dynamic_cast<SimulatedPurchaseStore&>(PurchaseStoreOf(world));
    store.Request("coin_pack_3");
    store.Request("remove_ads");
    ASSERT_EQ(store.Poll().size(), 2u);  // approved; no handler heard of it
  }
  EXPECT_FALSE(disk->contains("total_coins"));
  for (int restart = 0; restart < 2; ++restart) {
    GameRun run(disk);
    run.world.Step();
    EXPECT_EQ(run.coins(), 307);
    EXPECT_EQ(run.world.prefs().GetInt("RemoveAds", 0), 1);
    EXPECT_TRUE(run.store().Unfinished().empty());
    EXPECT_EQ(run.events.size(), restart == 0 ? 1u : 0u) << "coins_paid on the first restart only";
  }
}

TEST(PurchaseHandler, StoppedBetweenPaymentAndFinishingPaysNothingMore) {
  auto disk = std::make_shared<Disk>();
  (*disk)["total_coins"] = 1307;
  (*disk)[SimulatedPurchaseStore::kLastReceiptKey] = 4;
  (*disk)[SimulatedPurchaseStore::kUnfinishedKey] = std::string("r4 coin_pack_3\n");
  (*disk)[PurchaseHandler::ReceiptKey("r4")] = 1;
  GameRun run(disk);
  run.world.Step();
  EXPECT_EQ(run.coins(), 1307);
  EXPECT_TRUE(run.store().Unfinished().empty()) << "the store hears that it was delivered";
  run.Send("buy_cash_pack_1");
  run.world.Step();
  EXPECT_EQ(run.coins(), 1307 + 107) << "a new purchase takes a new receipt and pays";
  EXPECT_EQ(run.world.prefs().GetInt(SimulatedPurchaseStore::kLastReceiptKey), 5);
}

// The approval is saved but the payment cannot be: nothing is paid, nothing is finished, and
// the purchase pays at the next start.
TEST(PurchaseHandler, APaymentThatCannotBeSavedStaysUnfinishedAndPaysNextStart) {
  auto disk = std::make_shared<Disk>();
  {
    GameRun run(disk);
    run.world.Step();
    *run.refused_key = "total_coins";
    run.Send("buy_cash_pack_2");
    run.world.Step();
    EXPECT_EQ(run.coins(), 0);
    EXPECT_FALSE(disk->contains("total_coins"));
    EXPECT_FALSE(disk->contains(PurchaseHandler::ReceiptKey("r1"))) << "the receipt goes with the coins";
    EXPECT_GT(run.world.log().Count(LogLevel::Error), 0u);
    EXPECT_TRUE(run.trace.list.back()["event"] == "purchase_result") << "no coins_paid for coins not saved";
  }
  ASSERT_EQ(std::get<std::string>(disk->at(SimulatedPurchaseStore::kUnfinishedKey)), "r1 coin_pack_2\n");
  GameRun next(disk);
  next.world.Step();
  EXPECT_EQ(next.coins(), 207);
  EXPECT_TRUE(next.store().Unfinished().empty());
}

// What a purchase pays and its receipt are one write: saved together, refused together. A
// payment saved without its receipt would pay again at every start.
TEST(PurchaseHandler, EveryPaymentLandsWithItsReceipt) {
  struct Case {
    const char* message;
    const char* paid_key;
    int paid;
  };
  const Case cases[] = {{"buy_cash_pack_2", "total_coins", 207}, {"buy_remove_ads", "RemoveAds", 1}};
  const std::string receipt = PurchaseHandler::ReceiptKey("r1");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    {
      auto disk = std::make_shared<Disk>();
      GameRun run(disk);
      run.world.Step();
      run.Send(c.message);
      run.world.Step();
      EXPECT_EQ(std::get<int>(disk->at(c.paid_key)), c.paid);
      ASSERT_TRUE(disk->contains(receipt)) << "paid without its receipt";
      EXPECT_EQ(std::get<int>(disk->at(receipt)), 1);
    }
    auto disk = std::make_shared<Disk>();
    {
      GameRun run(disk);
      run.world.Step();
      *run.refused_key = receipt;
      run.Send(c.message);
      run.world.Step();
      EXPECT_FALSE(disk->contains(c.paid_key)) << "paid though its receipt was not saved";
      EXPECT_FALSE(run.store().Unfinished().empty());
    }
    GameRun next(disk);
    next.world.StepFrames(2);
    EXPECT_EQ(std::get<int>(disk->at(c.paid_key)), c.paid) << "paid once at the next start";
    EXPECT_TRUE(disk->contains(receipt));
    EXPECT_TRUE(next.store().Unfinished().empty());
  }
}

TEST(PurchaseHandler, APackOffSaleIsNeverOfferedToTheStore) {
  auto disk = std::make_shared<Disk>();
  CoinPacks packs = TestPacks();
  packs.packs[3].on_sale = false;
  GameRun run(disk, packs);
  run.world.Step();
  run.Send("buy_cash_pack_4");
  EXPECT_EQ(run.store().waiting(), 0u);
  EXPECT_TRUE(run.world.log().Contains(LogLevel::Error, "buy_cash_pack_4: coin pack 4 is not on sale (see the coin pack errors)"));
  run.world.Step();
  EXPECT_FALSE(run.world.prefs().HasKey("total_coins"));
}

TEST(PurchaseHandler, AnApprovalForAPackNoLongerOnSaleWaitsUnpaid) {
  auto disk = std::make_shared<Disk>();
  (*disk)[SimulatedPurchaseStore::kUnfinishedKey] = std::string("r1 coin_pack_2\nr2 coin_pack_9\n");
  CoinPacks packs = TestPacks();
  packs.packs[1].on_sale = false;
  {
    GameRun run(disk, packs);
    run.world.Step();
    EXPECT_FALSE(run.world.prefs().HasKey("total_coins"));
    EXPECT_EQ(run.store().Unfinished().size(), 2u) << "kept for a later start";
    EXPECT_TRUE(run.world.log().Contains(LogLevel::Error, "Purchase r1 of \"coin_pack_2\" cannot be paid: no such coin pack on sale"));
    EXPECT_TRUE(run.world.log().Contains(LogLevel::Error, "Purchase r2 of \"coin_pack_9\" cannot be paid: no such coin pack on sale"));
  }
  GameRun fixed(disk);
  fixed.world.Step();
  EXPECT_EQ(fixed.coins(), 207);
}

TEST(PurchaseHandler, TheBalanceStopsAtTheLargestCount) {
  auto disk = std::make_shared<Disk>();
  GameRun run(disk);
  run.world.prefs().SetInt("total_coins", INT_MAX - 10);
  run.world.Step();
  run.Send("buy_cash_pack_1");
  run.world.Step();
  EXPECT_EQ(run.coins(), INT_MAX);
  EXPECT_EQ(run.events.back()["amount"], 10);
}

TEST(PurchaseHandler, RemembersTheStoreToCallBackAndTracesEveryMessage) {
  auto disk = std::make_shared<Disk>();
  GameRun run(disk);
  GameObject& shop = run.world.CreateObject("CoinShop");
  run.world.SendMessage(*run.world.FindWithTag("ads_obj"), "get_callback_gameobject", ObjectRef(shop));
  run.Send("get_values_of_coins");
  EXPECT_EQ(run.handler->callback_object.get(), &shop);
  ASSERT_EQ(run.events.size(), 2u);
  EXPECT_EQ(run.events[0]["message"], "get_callback_gameobject");
  EXPECT_EQ(run.events[1]["message"], "get_values_of_coins");
}

}  // namespace
}  // namespace ws::test
