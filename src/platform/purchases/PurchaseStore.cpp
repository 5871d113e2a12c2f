#include "platform/purchases/PurchaseStore.h"

#include <sstream>

#include <fmt/format.h>

#include "platform/SettingsStore.h"
#include "platform/World.h"

namespace ws {

namespace {

using StoreSlot = std::shared_ptr<PurchaseStore>;

// Receipts and products are plain words: a product name with a space or a line break could
// not be told apart from the next entry.
bool PlainWord(std::string_view s) {
  if (s.empty()) return false;
  for (unsigned char c : s)
    if (c <= 0x20 || c == 0x7f) return false;
  return true;
}

}  // namespace

const char* PurchaseOutcomeName(PurchaseOutcome o) {
  switch (o) {
    case PurchaseOutcome::Approve: return "approved";
    case PurchaseOutcome::Decline: return "declined";
    case PurchaseOutcome::Cancel: return "cancelled";
  }
  return "?";
}

std::optional<PurchaseOutcome> ParsePurchaseOutcome(std::string_view word) {
  if (word == "approve") return PurchaseOutcome::Approve;
  if (word == "decline") return PurchaseOutcome::Decline;
  if (word == "cancel") return PurchaseOutcome::Cancel;
  return std::nullopt;
}

void SimulatedPurchaseStore::Request(const std::string& product) {
  waiting_.push_back({product, answer_frames});
}

std::vector<PurchaseResult> SimulatedPurchaseStore::Poll() {
  std::vector<PurchaseResult> due;
  std::vector<Waiting> still;
  for (Waiting& w : waiting_) {
    if (--w.frames_left > 0) {
      still.push_back(std::move(w));
      continue;
    }
    PurchaseResult r{w.product, outcome, {}};
    if (outcome == PurchaseOutcome::Approve) {
      r.receipt = Approve(w.product);
      if (r.receipt.empty()) r.outcome = PurchaseOutcome::Cancel;  // nothing was charged
    }
    due.push_back(std::move(r));
  }
  waiting_ = std::move(still);
  return due;
}

// Records the approval, with its receipt number, before anyone hears of it: both land in one
// commit, so a stop in between neither loses the approval nor reuses the number.
std::string SimulatedPurchaseStore::Approve(const std::string& product) {
  if (!PlainWord(product)) {
    world_.log().Error(fmt::format("Purchase store: refused the product \"{}\": not a plain name", product));
    return {};
  }
  const int number = world_.prefs().GetInt(kLastReceiptKey, 0) + 1;
  std::string receipt = fmt::format("r{}", number);
  std::vector<PurchaseResult> list = Unfinished();
  list.push_back({product, PurchaseOutcome::Approve, receipt});
  if (!world_.prefs().SetMany({{kLastReceiptKey, number}, {kUnfinishedKey, UnfinishedText(list)}})) return {};
  return receipt;
}

std::vector<PurchaseResult> SimulatedPurchaseStore::Unfinished() const {
  std::vector<PurchaseResult> out;
  std::istringstream lines(world_.prefs().GetString(kUnfinishedKey));
  std::string line;
  while (std::getline(lines, line)) {
    if (line.empty()) continue;
    auto space = line.find(' ');
    std::string receipt = line.substr(0, space);
    std::string product = space == std::string::npos ? "" : line.substr(space + 1);
    if (!PlainWord(receipt) || !PlainWord(product)) {
      world_.log().Error(fmt::format("Purchase store: {}: unreadable entry \"{}\" skipped", kUnfinishedKey, line));
      continue;
    }
    out.push_back({product, PurchaseOutcome::Approve, receipt});
  }
  return out;
}

// A finish that is not saved leaves the purchase unfinished: the game meets it again at its
// next start, finds its receipt and finishes it without paying twice.
void SimulatedPurchaseStore::Finish(const std::string& receipt) {
  std::vector<PurchaseResult> list = Unfinished();
  std::erase_if(list, [&](const PurchaseResult& r) { return r.receipt == receipt; });
  world_.prefs().SetString(kUnfinishedKey, UnfinishedText(list));
}

std::string SimulatedPurchaseStore::UnfinishedText(const std::vector<PurchaseResult>& list) {
  std::string text;
  for (const PurchaseResult& r : list) text += r.receipt + " " + r.product + "\n";
  return text;
}

PurchaseStore& PurchaseStoreOf(World& world) {
  StoreSlot& slot = world.service<StoreSlot>();
  if (!slot) slot = std::make_shared<SimulatedPurchaseStore>(world);
  return *slot;
}

void InstallPurchaseStore(World& world, std::shared_ptr<PurchaseStore> store) {
  world.service<StoreSlot>() = std::move(store);
}

}  // namespace ws
