#pragma once
// The item store with its tabs and the coin-pack store, as the menu and the level place them.
// Both are built hidden; whoever opens them shows them (and tells them where to return with
// "set_prev_panel"). The loading panel, when the scene has one already, is what the item
// store's play button goes through: build it first.
#include "platform/World.h"

namespace ws {

// "ItemStore" under `canvas`, with the coin-pack store it opens when coins are short (the
// canvas's "CoinStore", built here when it is not there yet).
GameObject& BuildItemStore(World& world, GameObject& canvas);
// "CoinStore" under `canvas`; the one already there when called again.
GameObject& BuildCoinStore(World& world, GameObject& canvas);
// The level's item store, "StorePanel" under the level interface object, with its own
// "CoinStore" beside it. Showing it freezes the level; back and play resume it.
GameObject& BuildLevelItemStore(World& world, GameObject& gui_obj);

namespace menu_store {
inline constexpr const char* kItemStore = "ItemStore";
inline constexpr const char* kLevelItemStore = "StorePanel";
inline constexpr const char* kCoinStore = "CoinStore";
// Inside the item store.
inline constexpr const char* kTabs[] = {"Tabs/MedicTab", "Tabs/AirStrikeTab", "Tabs/ArmourTab"};
inline constexpr const char* kPages[] = {"MedicPage", "AirStrikePage", "ArmourPage"};
inline constexpr const char* kCoins = "Header/Coins";
inline constexpr const char* kMedicKits = "Header/MedicKits";
inline constexpr const char* kAirStrikes = "Header/AirStrikes";
inline constexpr const char* kBackButton = "BackButton";
inline constexpr const char* kPlayButton = "PlayButton";
// A page's buttons are "Pack1", "Pack2", ... in the content's order, each with "Size" and
// "Price" labels; the tab's highlighted look is its "Highlight", the page's frame its "Frame".
// Inside the coin-pack store: "Pack1" to "Pack5" with "Coins" and "Price", and these.
inline constexpr const char* kRemoveAdsButton = "RemoveAdsButton";
inline constexpr const char* kOkButton = "OkButton";
}  // namespace menu_store

}  // namespace ws
