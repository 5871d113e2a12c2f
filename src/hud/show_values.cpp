#include "hud/show_values.h"

#include <string>
#include <vector>

#include "platform/SettingsStore.h"
#include "platform/text/Utf8.h"
#include "startup/SavedKeys.h"

namespace ws {

namespace {

// Star digits sit at positions 1 to 30 of each saved string; position 0 is not a star.
constexpr size_t kFirstStar = 1;
constexpr size_t kLastStar = 30;
constexpr int kNotADigit = -1;

// Positions count characters, not bytes: a letter outside ASCII in an edited save is one
// non-digit and does not shift the stars after it.
int StarsOf(const std::string& s) {
  int total = 0;
  // An edited or damaged save may hold a shorter string: only the positions it has count.
  size_t byte = 0;
  for (size_t position = 0; position <= kLastStar && byte < s.size(); ++position) {
    const char32_t c = utf8::NextCodePoint(s, byte);
    if (position < kFirstStar) continue;
    total += (c >= U'0' && c <= U'9') ? static_cast<int>(c - U'0') : kNotADigit;
  }
  return total;
}

}  // namespace

void show_values::Register(Ops<show_values>& ops) {
  ops.add("show", &show_values::show);
  ops.field("type", &show_values::type)
      .field("coins_count", &show_values::coins_count)
      .field("medic", &show_values::medic)
      .field("airstrike", &show_values::airstrike)
      .field("total_str", &show_values::total_str)
      .field("text", &show_values::text);
}

void show_values::Awake() {
  auto& prefs = world().prefs();
  coins_count = prefs.GetInt(keys::kTotalCoins, keys::defaults::kCoinsRead);
  airstrike = prefs.GetInt(keys::kAirStrikeCount);
  medic = prefs.GetInt(keys::kMedicPackCount);
  show();
}

void show_values::Start() { show(); }

void show_values::OnEnable() { show(); }

void show_values::show() {
  auto& prefs = world().prefs();
  int shown = 0;
  switch (type) {
    case value_type::coins: shown = coins_count = prefs.GetInt(keys::kTotalCoins, keys::defaults::kCoinsRead); break;
    case value_type::stars: shown = total_str = cal_stars(); break;
    case value_type::medic: shown = medic = prefs.GetInt(keys::kMedicPackCount); break;
    case value_type::airstrike: shown = airstrike = prefs.GetInt(keys::kAirStrikeCount); break;
    default:
      // A label placed without its type set: the designer must see it, debug logs on or off.
      world().log().Debug("select your type");
      return;
  }
  if (Text* t = text.get()) t->text = std::to_string(shown);
}

int show_values::cal_stars() {
  auto& prefs = world().prefs();
  int total = 0;
  for (const char* key : {keys::kStarsValue1, keys::kStarsValue2, keys::kStarsValue3})
    total += StarsOf(prefs.GetString(key));
  return total;
}

void show_values::ShowAll(World& world) {
  // Find by type sees only what is active, as the rest of the game's lookups do.
  std::vector<GameObject*> open;
  for (GameObject* root : world.Roots())
    if (root->activeInHierarchy()) open.push_back(root);
  while (!open.empty()) {
    GameObject* o = open.back();
    open.pop_back();
    for (show_values* label : o->GetComponents<show_values>()) label->show();
    for (size_t i = 0; i < o->childCount(); ++i)
      if (GameObject* c = o->child(i); c->activeInHierarchy()) open.push_back(c);
  }
}

}  // namespace ws
