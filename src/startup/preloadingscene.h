#pragma once
// The first scene's behaviour: writes the first-run defaults, asks for advertising consent
// once, and holds the background load of the menu until the consent is answered and the
// start-up bar has filled.
#include <memory>

#include "platform/Statics.h"
#include "platform/World.h"

namespace ws {

class preloadingscene : public Behaviour {
 public:
  bool can_show_direct_rate_us = false;
  inline static bool ignore_country = false;
  bool can_ignour_country = false;
  bool doNotIncreaseCoins = false;
  bool doNotAlterDateChecker = false;
  ObjectRef ads_obj;
  ObjectRef loading_panel;
  ObjectRef dialog;
  std::shared_ptr<AsyncOperation> asyncOperation;
  int default_coins = 10;

  void Awake() override;
  void Start() override;

  void yes_consent(bool temp);
  void consent_taken();
  void start_loading();
  void now_start();
  void set_player_prefs();
  void MakeTestingModeEnable();

  static void ResetStatics();
  static void Register(Ops<preloadingscene>& ops);

 private:
  inline static const bool registered_ = StaticResets::Add(&preloadingscene::ResetStatics);
};

}  // namespace ws
