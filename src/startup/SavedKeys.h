#pragma once
// Every key the game keeps in the settings store, with its type and defaults. No other file
// spells a key: behaviours name a constant from here or compose one with the helpers below.
// Composed keys join the literal parts with the plain decimal form of the number (no padding),
// so weapon 12 gives "weapons_unlocked_12" and "12VideoAds".
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/SettingsStore.h"

namespace ws::keys {

// Packages of the platform (analytics consent, gamepad profiles, the localisation package's
// choice) keep their keys in the same store under this prefix. No game key starts with it.
inline constexpr std::string_view kPlatformPrefix = kPlatformKeyPrefix;

// --- progress and economy
inline constexpr const char* kTotalCoins = "total_coins";
inline constexpr const char* kLevelsUnlocked = "levels_unlocked";
inline constexpr const char* kRunningLevel = "RunningLevel";
inline constexpr const char* kPlayerArmour = "PlayerArmour";
inline constexpr const char* kStarsValue1 = "stars_value1";
inline constexpr const char* kStarsValue2 = "stars_value2";
inline constexpr const char* kStarsValue3 = "stars_value3";

// --- weapons
inline constexpr const char* kWeaponSel1 = "weapon_sel_1";
inline constexpr const char* kMyWeapon = "MyWeapon";
inline constexpr const char* kSecondCurrentWeapon = "Second_current_weapon";
inline constexpr const char* kStatClipsize = "clipsize";
inline constexpr const char* kStatDamage = "damage";
inline constexpr const char* kStatZoom = "zoom";

// --- battle items
inline constexpr const char* kAirStrikeCount = "air_strike_count";
inline constexpr const char* kMedicPackCount = "medic_pack_count";
inline constexpr const char* kShieldCount = "shield_count";
inline constexpr const char* kArmourSelected = "armour_selected";
inline constexpr const char* kArmourEquipped = "armour_equipped";
inline constexpr const char* kSavedMissiles = "saved_missiles";
inline constexpr const char* kGrenadeCount = "grenade_count";

// --- settings
inline constexpr const char* kMusic = "Music";  // "yes" = music off
inline constexpr const char* kSound = "Sound";  // "yes" = sound effects off
inline constexpr const char* kMusicValue = "music_value";
inline constexpr const char* kSoundValue = "sound_value";
inline constexpr const char* kSenValue = "sen_value";
inline constexpr const char* kPlayerSen = "PlayerSen";
inline constexpr const char* kAutoShoot = "AutoShoot";
inline constexpr const char* kLanguageSelected = "language_selected";
inline constexpr const char* kAudio = "Audio";  // "yes" = muted
inline constexpr const char* kMutedValue = "yes";
inline constexpr const char* kUnmutedValue = "no";

// --- flow flags and prompts
inline constexpr const char* kPlayerConsent = "PlayerConsent";
inline constexpr const char* kTutFirstLevel = "TutFirstLevel";
inline constexpr const char* kTutSecondLevel = "TutSecondLevel";
inline constexpr const char* kRateUsPressed = "rate_us_pressed";
inline constexpr const char* kYesNoRateUs = "yes_no_rate_us";
inline constexpr const char* kPlayingFirstTime = "Playing_first_time";
inline constexpr const char* kVideoWatched = "video_watched";
inline constexpr const char* kShareUsPrompt = "share_us_propmt";
inline constexpr const char* kMyCustomLevelFailTutPurchase = "my_custom_level_fail_tut_purchase";
inline constexpr const char* kTutorial = "tutorial";
inline constexpr const char* kTut = "tut";
inline constexpr const char* kLevelStartCount = "level_start_count";

// --- ads and remote switches
inline constexpr const char* kRemoveAds = "RemoveAds";
inline constexpr const char* kAdmobAdCount = "Admob_ad_count";
inline constexpr const char* kKestrelAdCount = "Kestrel_ad_count";
inline constexpr const char* kHomeAdCount = "Home_ad_count";
inline constexpr const char* kRewardAdCount = "Reward_ad_count";
inline constexpr const char* kConsent = "consent";
inline constexpr const char* kWhichCountry = "which_country";
inline constexpr const char* kDevRel = "dev_rel";
inline constexpr const char* kFakeLoadingTimeFactor = "fake_loading_time_factor";
inline constexpr const char* kLevelEndTotalFps = "level_end_total_fps";
inline constexpr const char* kLevelsRampmodeUnlocked = "levels_rampmode_unlocked";
inline constexpr const char* kLevelsPromodeUnlocked = "levels_promode_unlocked";

// --- older level selection; it tests the plain key, which nothing writes
inline constexpr const char* kRandomPanels = "RandomPanels";

// --- composed keys
inline constexpr const char* kWeaponsUnlockedPrefix = "weapons_unlocked_";
inline constexpr const char* kLevelWeaponSuffix = "weapon";
inline constexpr const char* kWeaponStatPrefix = "weapon_";
inline constexpr const char* kVideoAdsSuffix = "VideoAds";
inline constexpr const char* kLevelFailCountPrefix = "level_no_";
inline constexpr const char* kLevelFailCountSuffix = "_fail_count";

std::string WeaponsUnlocked(int weapon);                       // "weapons_unlocked_3"
std::string LevelWeapon(int level);                            // "4weapon": gift of level 4
std::string WeaponStat(int weapon, std::string_view stat);     // "weapon_2_damage"
std::string VideoAds(int weapon);                              // "5VideoAds"
std::string LevelFailCount(int level);                         // "level_no_3_fail_count"
std::string RandomPanels(int panel);                           // "RandomPanels2"

// --- defaults
namespace defaults {
inline constexpr int kFailCount = 1;                 // level_no_1..5_fail_count, first run
inline constexpr int kFailCountLevels = 5;
inline constexpr std::size_t kStarsLength = 61;
inline const std::string kStars(kStarsLength, '0');  // stars_value1..3, first run
inline constexpr int kTutorial = 0;
inline constexpr int kWeaponUnlocked = 1;            // weapons_unlocked_1 on every start
inline constexpr int kWeaponLocked = 0;
inline constexpr int kAdCount = 1;                   // Admob/Kestrel/Home/Reward_ad_count
inline constexpr int kLevelStartCount = 1;
inline constexpr int kConsent = -1;
inline constexpr const char* kWhichCountry = "";
inline constexpr float kFakeLoadingTimeFactor = 6.0f;
inline constexpr int kCoins = 30;                    // first scene's default_coins
inline constexpr int kCoinsAtConstruction = 10;
inline constexpr int kTestingCoins = 999999;
inline constexpr int kTestingCoinsNoIncrease = 20;
inline constexpr int kCoinsRead = 0;
inline constexpr float kLevelEndTotalFps = 60.0f;
inline constexpr int kLevelsUnlocked = 1;
inline constexpr int kLevelsModeUnlocked = 1;        // rampmode / promode
inline constexpr int kAirStrikeCount = 2;            // first run
inline constexpr int kMedicPackCount = 3;            // first run
inline constexpr int kItemCountInLevel = 1;          // in-level item controller, when absent
inline constexpr int kShieldCount = 0;
inline constexpr int kYesNoRateUsAsked = 1;          // first scene's can_show_direct_rate_us set
inline constexpr int kYesNoRateUsNotAsked = -1;
inline constexpr float kVolume = 0.5f;               // sound_value / music_value
inline constexpr int kGrenadeCount = 2;
inline constexpr int kTut = 0;
inline constexpr int kRateUsPressed = 0;
inline constexpr float kSenValue = 0.5f;             // first run
inline constexpr float kSenValueSlider = 1.0f;       // the sensitivity slider, when absent
inline constexpr float kPlayerSen = 0.5f;
inline constexpr int kRunningLevel = 1;              // read default
inline constexpr float kPlayerArmour = 100.0f;       // read default
inline constexpr int kWeaponSel1 = 1;
inline constexpr int kMyWeapon = 0;
inline constexpr int kStatInitial = 1;               // upgrade bar initial_value
inline constexpr int kStatFinal = 3;                 // upgrade bar final_value
inline constexpr int kVideoAds = 0;
inline constexpr int kAutoShoot = 0;
inline constexpr int kLanguageSelected = 1;
inline constexpr int kVideoWatched = 0;
inline constexpr int kPlayingFirstTime = 0;
inline constexpr int kSavedMissiles = 0;
inline constexpr int kDevRel = 0;
}  // namespace defaults

// Every fixed key with its one type (composed keys are covered by their helpers).
struct KeyInfo {
  const char* name;
  PrefType type;
};
std::span<const KeyInfo> FixedKeys();

// --- shared helpers

// Write-if-absent: sets the value only when the key has never been written. Returns whether it
// wrote.
bool SetIntIfAbsent(SettingsStore& prefs, std::string_view key, int value);
bool SetFloatIfAbsent(SettingsStore& prefs, std::string_view key, float value);
bool SetStringIfAbsent(SettingsStore& prefs, std::string_view key, std::string value);

// Coin spending: reads "total_coins" (0 when absent); when the balance covers the price,
// writes balance - price together with `goods` (what the coins buy), all in one step, and
// returns true. Otherwise, or when the write does not reach the disk, changes nothing and
// returns false. A negative price is refused, so a purchase can never raise the balance.
bool SpendCoins(SettingsStore& prefs, int price, std::vector<PrefWrite> goods = {});

}  // namespace ws::keys
