#pragma once
// The occasions and banner settings every ad call names. Shared by the ads and promotion code.
namespace ws {

enum class INTERSTITIALTYPE {
  SettingsInterstitial = 0,
  ExitInterstitial = 1,
  LevelStartInterstitial = 2,
  PauseInterstitial = 3,
  LevelEndInterstitial = 4,
  SimpleInterstitial = 5,
};

enum class BANNERTYPE {
  LevelSelectionBanner = 0,
  LevelLoadBanner = 1,
  PauseBanner = 2,
  LevelEndBanner = 3,
  SimpleBanner = 4,
  NoBanner = 5,
  DefaultBanner = 6,
  MainMenuBanner = 7,
  InGameBanner = 8,
};

enum class BANNERPOSITION { Default = 0, TopFull, TopRight, TopLeft, BottomFull, BottomRight, BottomLeft };

enum class BANNEROPTION { NoBanner = 0, ShowBanner = 1, HideBanner = 2 };

const char* InterstitialName(INTERSTITIALTYPE t);

}  // namespace ws
