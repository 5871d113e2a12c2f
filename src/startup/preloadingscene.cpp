#include "startup/preloadingscene.h"

#include "platform/ads/AdNetwork.h"
#include "platform/device/Application.h"
#include "startup/DebugLog.h"
#include "startup/GameManager1.h"
#include "startup/SavedKeys.h"

namespace ws {

namespace {
constexpr const char* kMenuScene = "main_menu";
constexpr const char* kConsentRecord = "gdpr";
constexpr const char* kConsentEntry = "consent";
}  // namespace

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
  default_coins = keys::defaults::kCoins;
}

void preloadingscene::Start() {
  if (world().prefs().HasKey(keys::kPlayerConsent)) {
    if (auto* d = dialog.get()) d->SetActive(false);
    consent_taken();
  } else if (auto* d = dialog.get()) {
    d->SetActive(true);
  }
  ignore_country = can_ignour_country;
  set_player_prefs();
  asyncOperation = world().LoadSceneAsync(kMenuScene);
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
  if (asyncOperation) asyncOperation->allowSceneActivation = true;
}

void preloadingscene::yes_consent(bool temp) {
  MetaData gdpr{kConsentRecord, {}};
  gdpr.Set(kConsentEntry, temp ? "true" : "false");
  world().service<AdNetwork>().SetMetaData(gdpr);
  // Stored before anything else can go wrong, so the question is never asked twice.
  world().prefs().SetInt(keys::kPlayerConsent, temp ? 1 : 0);
  if (auto* d = dialog.get()) d->SetActive(false);
  consent_taken();
  if (auto* cam = world().MainCamera()) cam->SendMessage("Click", {}, false);
}

void preloadingscene::set_player_prefs() {
  namespace d = keys::defaults;
  auto& p = world().prefs();
  for (int level = 1; level <= d::kFailCountLevels; ++level)
    keys::SetIntIfAbsent(p, keys::LevelFailCount(level), d::kFailCount);
  keys::SetStringIfAbsent(p, keys::kStarsValue1, d::kStars);
  keys::SetStringIfAbsent(p, keys::kStarsValue2, d::kStars);
  keys::SetStringIfAbsent(p, keys::kStarsValue3, d::kStars);
  keys::SetIntIfAbsent(p, keys::kTutorial, d::kTutorial);
  p.SetInt(keys::WeaponsUnlocked(1), d::kWeaponUnlocked);  // the starting gun, on every start
  keys::SetIntIfAbsent(p, keys::kAdmobAdCount, d::kAdCount);
  keys::SetIntIfAbsent(p, keys::kKestrelAdCount, d::kAdCount);
  keys::SetIntIfAbsent(p, keys::kHomeAdCount, d::kAdCount);
  keys::SetIntIfAbsent(p, keys::kRewardAdCount, d::kAdCount);
  keys::SetIntIfAbsent(p, keys::kLevelStartCount, d::kLevelStartCount);
  keys::SetIntIfAbsent(p, keys::kConsent, d::kConsent);
  keys::SetStringIfAbsent(p, keys::kWhichCountry, d::kWhichCountry);
  keys::SetFloatIfAbsent(p, keys::kFakeLoadingTimeFactor, d::kFakeLoadingTimeFactor);
  keys::SetIntIfAbsent(p, keys::kTotalCoins, default_coins);
  keys::SetFloatIfAbsent(p, keys::kLevelEndTotalFps, d::kLevelEndTotalFps);
  keys::SetStringIfAbsent(p, keys::kWhichCountry, d::kWhichCountry);
  keys::SetIntIfAbsent(p, keys::kLevelsUnlocked, d::kLevelsUnlocked);
  keys::SetIntIfAbsent(p, keys::kLevelsRampmodeUnlocked, d::kLevelsModeUnlocked);
  keys::SetIntIfAbsent(p, keys::kLevelsPromodeUnlocked, d::kLevelsModeUnlocked);
  keys::SetIntIfAbsent(p, keys::kAirStrikeCount, d::kAirStrikeCount);
  keys::SetIntIfAbsent(p, keys::kMedicPackCount, d::kMedicPackCount);
  keys::SetIntIfAbsent(p, keys::kYesNoRateUs,
                       can_show_direct_rate_us ? d::kYesNoRateUsAsked : d::kYesNoRateUsNotAsked);
  if (keys::SetFloatIfAbsent(p, keys::kSoundValue, d::kVolume)) {
    GameManager1::sound_volume = d::kVolume;
    DebugLog(world(), "dddd");
  }
  if (keys::SetFloatIfAbsent(p, keys::kMusicValue, d::kVolume)) GameManager1::music_volume = d::kVolume;
  keys::SetIntIfAbsent(p, keys::kGrenadeCount, d::kGrenadeCount);
  keys::SetIntIfAbsent(p, keys::kTut, d::kTut);
  keys::SetIntIfAbsent(p, keys::kRateUsPressed, d::kRateUsPressed);
  keys::SetFloatIfAbsent(p, keys::kSenValue, d::kSenValue);
}

void preloadingscene::MakeTestingModeEnable() {
  can_ignour_country = true;
  default_coins = doNotIncreaseCoins ? keys::defaults::kTestingCoinsNoIncrease : keys::defaults::kTestingCoins;
}


// Built at start-up so that the class-wide fields can be read before any preloadingscene exists.
static const bool kpreloadingsceneFieldsListed = (OpTableOf<preloadingscene>(), true);

}  // namespace ws
