#pragma once
// What the music and sound volume sliders share: a saved volume in 0..1 under one key,
// mirrored in a GameManager1 static.
#include "platform/World.h"
#include "platform/ui/Widgets.h"

namespace ws::volume_setting {

// Reads the saved volume (saving 0.5 when there is none), shows it on the slider and sets the
// mirror.
void Show(World& world, Slider* slider, const char* key, float& mirror);
// Stores the slider's value, kept within 0..1, then shows it again.
void Store(World& world, Slider* slider, const char* key, float& mirror);

}  // namespace ws::volume_setting
