/*
 * Composes the numbered keys of the settings store, lists the fixed ones with their types, and
 * guards two kinds of write: filling in an absent key and paying with coins. The key builders join
 * text and touch no store. The writers work on the SettingsStore passed in and keep no state
 * between calls.
 */
#include "startup/SavedKeys.h"

#include <array>
#include <utility>

namespace ws::keys {

// The number is not range-checked here or in the other builders: a negative one goes into the key
// with its minus sign.
std::string WeaponsUnlocked(int weapon) { return kWeaponsUnlockedPrefix + std::to_string(weapon); }
std::string LevelWeapon(int level) { return std::to_string(level) + kLevelWeaponSuffix; }
std::string WeaponStat(int weapon, std::string_view stat) {
  return kWeaponStatPrefix + std::to_string(weapon) + "_" + std::string(stat);
}
std::string VideoAds(int weapon) { return std::to_string(weapon) + kVideoAdsSuffix; }
std::string LevelFailCount(int level) {
  return kLevelFailCountPrefix + std::to_string(level) + kLevelFailCountSuffix;
}
std::string RandomPanels(int panel) { return kRandomPanels + std::to_string(panel); }

namespace {
constexpr auto I = PrefType::Int;
constexpr auto F = PrefType::Float;
constexpr auto S = PrefType::String;

// The array's size follows from its entries, so a new fixed key needs just one more KeyInfo.
constexpr std::array kTable = {
    KeyInfo{kTotalCoins, I},       KeyInfo{kLevelsUnlocked, I},
    KeyInfo{kRunningLevel, I},     KeyInfo{kPlayerArmour, F},
    KeyInfo{kStarsValue1, S},      KeyInfo{kStarsValue2, S},
    KeyInfo{kStarsValue3, S},      KeyInfo{kWeaponSel1, I},
    KeyInfo{kMyWeapon, I},         KeyInfo{kSecondCurrentWeapon, I},
    KeyInfo{kAirStrikeCount, I},   KeyInfo{kMedicPackCount, I},
    KeyInfo{kShieldCount, I},      KeyInfo{kArmourSelected, I},
    KeyInfo{kArmourEquipped, I},   KeyInfo{kSavedMissiles, I},
    KeyInfo{kGrenadeCount, I},     KeyInfo{kMusic, S},
    KeyInfo{kSound, S},            KeyInfo{kMusicValue, F},
    KeyInfo{kSoundValue, F},       KeyInfo{kSenValue, F},
    KeyInfo{kPlayerSen, F},        KeyInfo{kAutoShoot, I},
    KeyInfo{kLanguageSelected, I}, KeyInfo{kAudio, S},
    KeyInfo{kPlayerConsent, I},    KeyInfo{kTutFirstLevel, I},
    KeyInfo{kTutSecondLevel, I},   KeyInfo{kRateUsPressed, I},
    KeyInfo{kYesNoRateUs, I},      KeyInfo{kPlayingFirstTime, I},
    KeyInfo{kVideoWatched, I},     KeyInfo{kShareUsPrompt, I},
    KeyInfo{kMyCustomLevelFailTutPurchase, I},
    KeyInfo{kTutorial, I},         KeyInfo{kTut, I},
    KeyInfo{kLevelStartCount, I},  KeyInfo{kRemoveAds, I},
    KeyInfo{kAdmobAdCount, I},     KeyInfo{kKestrelAdCount, I},
    KeyInfo{kHomeAdCount, I},      KeyInfo{kRewardAdCount, I},
    KeyInfo{kConsent, I},          KeyInfo{kWhichCountry, S},
    KeyInfo{kDevRel, I},           KeyInfo{kFakeLoadingTimeFactor, F},
    KeyInfo{kLevelEndTotalFps, F}, KeyInfo{kLevelsRampmodeUnlocked, I},
    KeyInfo{kLevelsPromodeUnlocked, I},
    KeyInfo{kRandomPanels, I},
};
}  // namespace

// The span points into an array with static storage, so it stays valid for the whole run.
std::span<const KeyInfo> FixedKeys() { return kTable; }

// Presence decides, not the value: a stored 0 blocks the write just as any other number does.
bool SetIntIfAbsent(SettingsStore& prefs, std::string_view key, int value) {
  if (prefs.HasKey(key)) return false;
  prefs.SetInt(key, value);
  return true;
}

bool SetFloatIfAbsent(SettingsStore& prefs, std::string_view key, float value) {
  if (prefs.HasKey(key)) return false;
  prefs.SetFloat(key, value);
  return true;
}

bool SetStringIfAbsent(SettingsStore& prefs, std::string_view key, std::string value) {
  if (prefs.HasKey(key)) return false;
  prefs.SetString(key, std::move(value));
  return true;
}

bool SpendCoins(SettingsStore& prefs, int price, std::vector<PrefWrite> goods) {
  if (price < 0) return false;
  const int balance = prefs.GetInt(kTotalCoins, defaults::kCoinsRead);
  if (balance < price) return false;
  // Past both checks 0 <= price <= balance, so the subtraction cannot overflow or go below zero:
  // 30 coins and a price of 30 leave 0.
  goods.insert(goods.begin(), PrefWrite{kTotalCoins, balance - price});
  return prefs.SetMany(std::move(goods));
}

}  // namespace ws::keys
