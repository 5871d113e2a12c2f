#pragma once
#include "platform/World.h"

namespace ws {

// The start scene: first-run defaults, the consent question, the start-up bar.
//   Canvas/ConsentDialog/{Message,Yes,No}, Canvas/StartupLoading/{Bar,Label},
//   Main Camera, Preloader, Ads (tag "ads_obj"), GameManager1, LogController
void BuildFirstScene(World& world);

// Presses the consent dialog's yes or no button when the dialog is shown; returns whether a
// button was pressed.
bool AnswerConsent(World& world, bool yes);

}  // namespace ws
