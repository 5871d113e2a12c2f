#include "ads/PurchaseHandler.h"

#include <climits>
#include <vector>

#include <fmt/format.h>

#include "ads/CoinPacks.h"
#include "platform/SettingsStore.h"
#include "platform/purchases/PurchaseStore.h"

namespace ws {

namespace {

constexpr const char* kCoinsKey = "total_coins";
constexpr const char* kRemoveAdsKey = "RemoveAds";
constexpr std::string_view kCoinPackPrefix = "coin_pack_";

// The pack number of "coin_pack_<n>", or 0.
int PackOf(const std::string& product) {
  if (product.rfind(kCoinPackPrefix, 0) != 0 || product.size() != kCoinPackPrefix.size() + 1) return 0;
  int n = product.back() - '0';
  return n >= 1 && n <= kCoinPackCount ? n : 0;
}

}  // namespace

std::string PurchaseHandler::CoinPackProduct(int pack) { return fmt::format("{}{}", kCoinPackPrefix, pack); }

std::string PurchaseHandler::ReceiptKey(const std::string& receipt) {
  return fmt::format("{}purchases.receipt.{}", kPlatformKeyPrefix, receipt);
}

// Purchases approved while the game was stopped, or not paid before it stopped, pay now.
void PurchaseHandler::Start() {
  for (const PurchaseResult& r : PurchaseStoreOf(world()).Unfinished()) Deliver(r);
}

void PurchaseHandler::Update() {
  for (const PurchaseResult& r : PurchaseStoreOf(world()).Poll()) {
    world().Trace("purchase_result", {{"product", r.product}, {"outcome", PurchaseOutcomeName(r.outcome)}});
    if (r.outcome == PurchaseOutcome::Approve) Deliver(r);
  }
}

void PurchaseHandler::get_callback_gameobject(ObjectRef store) {
  world().Trace("purchase_request", {{"message", "get_callback_gameobject"}});
  callback_object = store;
}

void PurchaseHandler::buy_cash_pack(int pack) {
  const std::string message = fmt::format("buy_cash_pack_{}", pack);
  world().Trace("purchase_request", {{"message", message}});
  // A pack the content does not sell is never offered to the store: nobody pays for coins
  // the game cannot name.
  if (!world().service<CoinPackSource>().Get(world().log()).Pack(pack)) {
    world().log().Error(fmt::format("{}: coin pack {} is not on sale (see the coin pack errors)", message, pack));
    return;
  }
  PurchaseStoreOf(world()).Request(CoinPackProduct(pack));
}

void PurchaseHandler::buy_remove_ads() {
  world().Trace("purchase_request", {{"message", "buy_remove_ads"}});
  // Ad removal is bought once; a second tap must not charge again.
  if (world().prefs().GetInt(kRemoveAdsKey, 0) == 1) {
    world().log().Debug("buy_remove_ads: ads are already removed; nothing bought");
    return;
  }
  PurchaseStoreOf(world()).Request(kRemoveAdsProduct);
}

void PurchaseHandler::get_values_of_coins() {
  world().Trace("purchase_request", {{"message", "get_values_of_coins"}});
}

void PurchaseHandler::set_purchase_outcome(const std::string& outcome) {
  auto parsed = ParsePurchaseOutcome(outcome);
  auto* simulated = dynamic_cast<SimulatedPurchaseStore*>(&PurchaseStoreOf(world()));
  if (!parsed || !simulated) {
    world().log().Error(fmt::format("set_purchase_outcome: \"{}\" is not approve, decline or cancel{}", outcome,
                                    simulated ? "" : " (and the store is not the simulated one)"));
    return;
  }
  simulated->outcome = *parsed;
}

void PurchaseHandler::Deliver(const PurchaseResult& purchase) {
  SettingsStore& saves = world().prefs();
  PurchaseStore& store = PurchaseStoreOf(world());
  const std::string receipt_key = ReceiptKey(purchase.receipt);
  if (saves.HasKey(receipt_key)) {
    store.Finish(purchase.receipt);  // paid before the game stopped; only the store did not hear
    return;
  }
  if (purchase.product == kRemoveAdsProduct) {
    if (saves.SetMany({{kRemoveAdsKey, 1}, {receipt_key, 1}})) store.Finish(purchase.receipt);
    return;
  }
  const int pack = PackOf(purchase.product);
  const CoinPack* coins = world().service<CoinPackSource>().Get(world().log()).Pack(pack);
  if (!coins) {
    // Kept unfinished: it pays at a later start, once the pack is back in the content.
    world().log().Error(fmt::format("Purchase {} of \"{}\" cannot be paid: no such coin pack on sale",
                                    purchase.receipt, purchase.product));
    return;
  }
  const int before = saves.GetInt(kCoinsKey, 0);
  const int total = before > INT_MAX - coins->coins ? INT_MAX : before + coins->coins;
  // The coins and the receipt land together or not at all: a stop in between can neither pay
  // twice nor lose the payment. Unsaved, the purchase stays unfinished and pays next start.
  if (!saves.SetMany({{kCoinsKey, total}, {receipt_key, 1}})) return;
  world().Trace("coins_paid", {{"amount", total - before}, {"total", total}, {"reason", "purchase"}});
  store.Finish(purchase.receipt);
}

void PurchaseHandler::Register(Ops<PurchaseHandler>& ops) {
  ops.add("get_callback_gameobject", &PurchaseHandler::get_callback_gameobject)
      .add("buy_cash_pack_1", &PurchaseHandler::buy_cash_pack_1)
      .add("buy_cash_pack_2", &PurchaseHandler::buy_cash_pack_2)
      .add("buy_cash_pack_3", &PurchaseHandler::buy_cash_pack_3)
      .add("buy_cash_pack_4", &PurchaseHandler::buy_cash_pack_4)
      .add("buy_cash_pack_5", &PurchaseHandler::buy_cash_pack_5)
      .add("buy_remove_ads", &PurchaseHandler::buy_remove_ads)
      .add("get_values_of_coins", &PurchaseHandler::get_values_of_coins)
      .add("set_purchase_outcome", &PurchaseHandler::set_purchase_outcome)
      .field("callback_object", &PurchaseHandler::callback_object);
}

}  // namespace ws
