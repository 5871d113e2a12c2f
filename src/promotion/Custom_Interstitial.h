#pragma once
// The house interstitial. For now only its on-screen flag, which the panel slides and the
// attention animations wait on; the panel itself comes with the house ads.
#include "platform/Statics.h"
#include "platform/World.h"

namespace ws {

class Custom_Interstitial : public Behaviour {
 public:
  inline static bool custom_ins_started = false;

  static void ResetStatics() { custom_ins_started = false; }

 private:
  inline static const bool registered_ = StaticResets::Add(&Custom_Interstitial::ResetStatics);
};

}  // namespace ws
