/*
 * Prepares a save for play, settles the consent question and loads the menu behind the scenes.
 * Start either goes straight to consent_taken or shows the dialog and leaves that step to
 * yes_consent; in both cases it then fills in the save and begins the held load. consent_taken
 * asks for the ads to be initialised and shows the loading panel. The menu appears only after
 * now_start, which fake_loading calls when its bar is full.
 */
#include "startup/preloadingscene.h"

#include "audio/play_fx.h"
#include "platform/ads/AdNetwork.h"
#include "platform/device/Application.h"
#include "startup/DebugLog.h"
#include "startup/GameManager1.h"
#include "startup/SavedKeys.h"

namespace ws {

namespace {
constexpr const char* kMenuScene = "main_menu";
constexpr const char* kConsentRecord = "gdpr";
// Same text as keys::kConsent, but this names an entry in the ad network's metadata, not a key of
// the settings store.
constexpr const char* kConsentEntry = "consent";
}  // namespace

// The flag belongs to the class and outlives its objects, so it has to be put back by hand; a
// further static member would need its own line here.
void preloadingscene::ResetStatics() { ignore_country = false; }

void preloadingscene::Register(Ops<preloadingscene>& ops) {
  ops.add("yes_consent", &preloadingscene::yes_consent)
      .add("consent_taken", &preloadingscene::consent_taken)
      .add("start_loading", &preloadingscene::start_loading)
      .add("now_start", &preloadingscene::now_start)
      .add("set_player_prefs", &preloadingscene::set_player_prefs)
      .add("MakeTestingModeEnable", &preloadingscene::MakeTestingModeEnable);
  ops.field("can_show_direct_rate_us", &preloadingscene::can_show_direct_rate_us)
      .field("can_ignour_country", &preloadingscene::can_ignour_country)
      .field("doNotIncreaseCoins", &preloadingscene::doNotIncreaseCoins)
      .field("doNotAlterDateChecker", &preloadingscene::doNotAlterDateChecker)
      .field("ads_obj", &preloadingscene::ads_obj)
      .field("loading_panel", &preloadingscene::loading_panel)
      .field("dialog", &preloadingscene::dialog)
      .field("default_coins", &preloadingscene::default_coins)
      .staticField("ignore_country", &preloadingscene::ignore_country);
}

void preloadingscene::Awake() {
  can_ignour_country = false;
  // Replaces whatever default_coins held before, so a different starting amount has to be set
  // after Awake and before set_player_prefs runs.
  default_coins = keys::defaults::kCoins;
}

void preloadingscene::Start() {
  // The key's presence is the test, not its value: a refusal is stored as 0 and still counts as an
  // answer, so the dialog stays closed.
  if (world().prefs().HasKey(keys::kPlayerConsent)) {
    if (auto* d = dialog.get()) d->SetActive(false);
    consent_taken();
  } else if (auto* d = dialog.get()) {
    d->SetActive(true);
  }
  ignore_country = can_ignour_country;
  // The defaults are written before the menu load is even requested, so the menu's code cannot run
  // against a save without them.
  set_player_prefs();
  asyncOperation = world().LoadSceneAsync(kMenuScene);
  // Without this the menu would take over as soon as it had loaded, whether or not the consent was
  // answered.
  asyncOperation->allowSceneActivation = false;
}

void preloadingscene::consent_taken() {
  // The ad manager on the ads object owns initialisation (and ignores a repeated request).
  if (auto* ads = ads_obj.get()) world().SendMessage(*ads, "InitializeAds", {}, false);
  start_loading();
}

void preloadingscene::start_loading() {
  if (auto* panel = loading_panel.get()) panel->SetActive(true);
}

void preloadingscene::now_start() {
  // The operation exists only once Start has reached its last lines; a call before that does
  // nothing and is not remembered.
  if (asyncOperation) asyncOperation->allowSceneActivation = true;
}

void preloadingscene::yes_consent(bool temp) {
  MetaData gdpr{kConsentRecord, {}};
  gdpr.Set(kConsentEntry, temp ? "true" : "false");
  // The answer reaches the ad network before consent_taken below sends InitializeAds, so the
  // network starts with the player's choice already set.
  world().service<AdNetwork>().SetMetaData(gdpr);
  // Stored before anything else can go wrong, so the question is never asked twice.
  world().prefs().SetInt(keys::kPlayerConsent, temp ? 1 : 0);
  if (auto* d = dialog.get()) d->SetActive(false);
  consent_taken();
  PlayClickSound(world());
}

// A new save's keys land in one durable write (a first start wrote some thirty keys one by
// one, each waiting for the disk); a key the save already holds keeps its value.
void preloadingscene::set_player_prefs() {
  namespace d = keys::defaults;
  auto& p = world().prefs();
  std::vector<PrefWrite> writes;
  // Queues a value whatever the save holds, replacing an earlier queued write of the same key so
  // that the batch carries each key once.
  auto set = [&](std::string_view key, PrefValue value) {
    for (PrefWrite& w : writes)
      if (w.key == key) {
        w.value = std::move(value);
        return;
      }
    writes.push_back({std::string(key), std::move(value)});
  };
  // Queues a value only for a key found neither in the save nor in the batch. Both need checking,
  // because queued writes stay invisible to HasKey until SetMany runs. The result tells whether
  // the key was queued.
  auto absent = [&](std::string_view key, PrefValue value) {
    if (p.HasKey(key)) return false;
    for (const PrefWrite& w : writes)
      if (w.key == key) return false;
    writes.push_back({std::string(key), std::move(value)});
    return true;
  };
  for (int level = 1; level <= d::kFailCountLevels; ++level) absent(keys::LevelFailCount(level), d::kFailCount);
  absent(keys::kStarsValue1, std::string(d::kStars));
  absent(keys::kStarsValue2, std::string(d::kStars));
  absent(keys::kStarsValue3, std::string(d::kStars));
  absent(keys::kTutorial, d::kTutorial);
  set(keys::WeaponsUnlocked(1), d::kWeaponUnlocked);  // the starting gun, on every start
  absent(keys::kAdmobAdCount, d::kAdCount);
  absent(keys::kKestrelAdCount, d::kAdCount);
  absent(keys::kHomeAdCount, d::kAdCount);
  absent(keys::kRewardAdCount, d::kAdCount);
  absent(keys::kLevelStartCount, d::kLevelStartCount);
  absent(keys::kConsent, d::kConsent);
  absent(keys::kWhichCountry, std::string(d::kWhichCountry));
  absent(keys::kFakeLoadingTimeFactor, d::kFakeLoadingTimeFactor);
  // Takes the member rather than the constant, so testing mode can change the amount. A save that
  // already has a balance keeps it.
  absent(keys::kTotalCoins, default_coins);
  absent(keys::kLevelEndTotalFps, d::kLevelEndTotalFps);
  absent(keys::kWhichCountry, std::string(d::kWhichCountry));
  absent(keys::kLevelsUnlocked, d::kLevelsUnlocked);
  absent(keys::kLevelsRampmodeUnlocked, d::kLevelsModeUnlocked);
  absent(keys::kLevelsPromodeUnlocked, d::kLevelsModeUnlocked);
  absent(keys::kAirStrikeCount, d::kAirStrikeCount);
  absent(keys::kMedicPackCount, d::kMedicPackCount);
  absent(keys::kYesNoRateUs, can_show_direct_rate_us ? d::kYesNoRateUsAsked : d::kYesNoRateUsNotAsked);
  // Both results are kept for the end of the method, because after SetMany the keys exist and
  // HasKey could no longer tell a new one from an old one.
  const bool new_sound = absent(keys::kSoundValue, d::kVolume);
  const bool new_music = absent(keys::kMusicValue, d::kVolume);
  absent(keys::kGrenadeCount, d::kGrenadeCount);
  absent(keys::kTut, d::kTut);
  absent(keys::kRateUsPressed, d::kRateUsPressed);
  absent(keys::kSenValue, d::kSenValue);
  // The batch is never empty: on a save that holds every default it still carries the write for
  // weapon 1.
  p.SetMany(std::move(writes));
  // The running game's volume follows the default only when the key was new; otherwise this method
  // leaves the static values alone.
  if (new_sound) {
    GameManager1::sound_volume = d::kVolume;
    DebugLog(world(), "dddd");
  }
  if (new_music) GameManager1::music_volume = d::kVolume;
}

// Takes effect between Awake, which would overwrite both fields, and Start, which copies the
// country flag and uses the coins. A save without a balance then begins with 999999 coins, or with
// 20 when doNotIncreaseCoins is set.
void preloadingscene::MakeTestingModeEnable() {
  can_ignour_country = true;
  default_coins = doNotIncreaseCoins ? keys::defaults::kTestingCoinsNoIncrease : keys::defaults::kTestingCoins;
}


// Built at start-up so that the class-wide fields can be read before any preloadingscene exists.
static const bool kpreloadingsceneFieldsListed = (OpTableOf<preloadingscene>(), true);

}  // namespace ws
