#pragma once
// The store that sells the game's products. A request is answered on a later frame; an
// approved purchase carries a receipt and stays unfinished until the game says it has
// delivered it, so a purchase the game was stopped in the middle of is offered again at the
// next start. Reach it through PurchaseStoreOf(world).
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ws {

class World;

enum class PurchaseOutcome { Approve, Decline, Cancel };
// "approved", "declined", "cancelled": what the trace and the log say.
const char* PurchaseOutcomeName(PurchaseOutcome o);
// "approve", "decline" or "cancel", as the command line and the console take it.
std::optional<PurchaseOutcome> ParsePurchaseOutcome(std::string_view word);

struct PurchaseResult {
  std::string product;
  PurchaseOutcome outcome = PurchaseOutcome::Approve;
  std::string receipt;  // set on approval only
};

class PurchaseStore {
 public:
  virtual ~PurchaseStore() = default;
  virtual void Request(const std::string& product) = 0;
  // Answers due by now, oldest first. Called once a frame.
  virtual std::vector<PurchaseResult> Poll() = 0;
  // Approved purchases the game has not finished, oldest first.
  virtual std::vector<PurchaseResult> Unfinished() const = 0;
  // The game has delivered this purchase for good.
  virtual void Finish(const std::string& receipt) = 0;
};

// Sells without money: every request gets `outcome` after `answer_frames` polls. Its record of
// approved purchases lives in the player's saves under the platform's reserved keys, as a real
// store keeps it on its own side.
class SimulatedPurchaseStore : public PurchaseStore {
 public:
  static constexpr const char* kLastReceiptKey = "platform.purchases.last_receipt";
  static constexpr const char* kUnfinishedKey = "platform.purchases.unfinished";

  explicit SimulatedPurchaseStore(World& world, PurchaseOutcome outcome = PurchaseOutcome::Approve)
      : outcome(outcome), world_(world) {}

  PurchaseOutcome outcome;
  int answer_frames = 1;

  void Request(const std::string& product) override;
  std::vector<PurchaseResult> Poll() override;
  std::vector<PurchaseResult> Unfinished() const override;
  void Finish(const std::string& receipt) override;
  size_t waiting() const { return waiting_.size(); }

 private:
  struct Waiting {
    std::string product;
    int frames_left;
  };
  std::string Approve(const std::string& product);
  static std::string UnfinishedText(const std::vector<PurchaseResult>& list);

  World& world_;
  std::vector<Waiting> waiting_;
};

PurchaseStore& PurchaseStoreOf(World& world);  // a simulated store that approves, unless installed
void InstallPurchaseStore(World& world, std::shared_ptr<PurchaseStore> store);

}  // namespace ws
