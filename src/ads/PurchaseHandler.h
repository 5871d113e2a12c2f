#pragma once
// Answers the purchase messages sent to the ads object: the five coin packs and ad removal,
// bought from the platform's purchase store. What a purchase pays lands in the saves together
// with its receipt in one commit, so each approved purchase pays exactly once, even when the
// game is stopped between the approval and the payment.
#include <string>

#include "platform/World.h"

namespace ws {

struct PurchaseResult;

class PurchaseHandler : public Behaviour {
 public:
  // Products as the purchase store knows them.
  static constexpr const char* kRemoveAdsProduct = "remove_ads";
  static std::string CoinPackProduct(int pack);  // "coin_pack_<n>"
  // Saved with what a purchase paid; its presence means the receipt was delivered.
  static std::string ReceiptKey(const std::string& receipt);

  ObjectRef callback_object;  // the coin-pack store that asked last; not called back

  void Start() override;
  void Update() override;

  void get_callback_gameobject(ObjectRef store);
  void buy_cash_pack_1() { buy_cash_pack(1); }
  void buy_cash_pack_2() { buy_cash_pack(2); }
  void buy_cash_pack_3() { buy_cash_pack(3); }
  void buy_cash_pack_4() { buy_cash_pack(4); }
  void buy_cash_pack_5() { buy_cash_pack(5); }
  void buy_remove_ads();
  void get_values_of_coins();
  // Console: how the simulated store answers from now on ("approve", "decline", "cancel").
  void set_purchase_outcome(const std::string& outcome);

  static void Register(Ops<PurchaseHandler>& ops);

 private:
  void buy_cash_pack(int pack);
  void Deliver(const PurchaseResult& purchase);
};

}  // namespace ws
