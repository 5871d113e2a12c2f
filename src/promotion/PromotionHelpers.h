#pragma once
// Small shared steps of the house ads: the network and ad-removal checks, the bounded redraw
// of a slot that links to the game itself, and reaching behaviours of the ads subsystem by
// their type and operation names (they live on the same objects, built by another folder).
#include <string>
#include <string_view>

#include "platform/World.h"

namespace ws::promotion {

// A redraw that lands on the game's own link again is tried at most this often.
inline constexpr int kMaxRedraws = 16;

bool Reachable(World& world);
bool AdsRemoved(World& world);

// The first behaviour of that type name on the object, or null.
Behaviour* BehaviourNamed(GameObject& o, std::string_view type);
// Calls the named operation (without argument) of the first behaviour of that type on the
// object. False when either is missing.
bool CallNamed(GameObject& o, std::string_view type, std::string_view op);
// A class-wide int another subsystem lists for the console (`read_date.MyAdSettingValue`), or
// `fallback` when that class is not in this build.
int StaticInt(std::string_view type, std::string_view field, int fallback);

}  // namespace ws::promotion
