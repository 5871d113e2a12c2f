/*
 * Finds the animator at start, then each frame re-enables it unless a house interstitial is
 * running.
 */
#include "ads/check.h"

#include "promotion/Custom_Interstitial.h"

namespace ws {

void check::Start() { anim = GetComponent<Animator>(); }

void check::Update() {
  Animator* a = anim.get();
  if (a && !Custom_Interstitial::custom_ins_started && !a->enabled()) a->set_enabled(true);
}

}  // namespace ws
