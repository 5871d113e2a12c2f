#pragma once
// The house interstitial. For now only its on-screen flag, which the panel slides and the
// attention animations wait on; the panel itself comes with the house ads.
#include "platform/Statics.h"
#include "platform/World.h"

namespace ws {

class Custom_Interstitial : public Behaviour {
 public:
  inline static bool custom_ins_started = false;

  static void ResetStatics();
  static void Register(Ops<Custom_Interstitial>& ops) {
    ops.staticField("custom_ins_started", &Custom_Interstitial::custom_ins_started);
  }

 private:
  inline static const bool registered_ = StaticResets::Add(&Custom_Interstitial::ResetStatics);
};

}  // namespace ws
