#include "promotion/Custom_Interstitial.h"

namespace ws {

void Custom_Interstitial::ResetStatics() { custom_ins_started = false; }

// The console reaches the flag before any house interstitial exists.
static const bool kCustom_InterstitialFieldsListed = (OpTableOf<Custom_Interstitial>(), true);

}  // namespace ws
