#pragma once
// The promotion catalogue's formats, apart from any behaviour so that tools and the fuzzer
// can read them alone: the comma-separated catalogue text, the 4x4 icon atlas, store links
// and the folder of the house interstitial pictures.
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/Widgets.h"

namespace ws {

enum class screen_type { landscape = 0, potrait = 1 };
enum class game_age_rating { kids = 0, mature = 1 };

namespace catalogue {

inline constexpr int kIconSlots = 16;          // slots 1 to 16; lists have a slot 0 as well
inline constexpr int kInterstitialSlots = 5;   // slots 1 to 5
inline constexpr int kMinEntries = 2 * kIconSlots + kInterstitialSlots;  // 37
inline constexpr int kAtlasCell = 128;
inline constexpr int kAtlasSide = 512;

// Entries of a catalogue text: split at commas, empty pieces dropped, the rest trimmed (a
// piece of blanks only stays, as an empty entry).
std::vector<std::string> Split(std::string_view text);

// What a catalogue text says, ready for the lists of the catalogue behaviour.
struct Text {
  std::array<std::string, kIconSlots + 1> links;          // store links; slot 0 repeats slot 1
  std::array<std::string, kIconSlots + 1> names;
  std::array<std::string, kInterstitialSlots + 1> inst_links;  // slot 0 repeats slot 1
  int entries = 0;  // in the text
};

// A catalogue is a few hundred bytes; the download is refused past this size too.
inline constexpr size_t kMaxTextBytes = size_t{64} << 10;

// False with `error` set ("Input data is null or empty.", "The input data does not contain
// enough entries.", or why the bytes are not catalogue text: over kMaxTextBytes, a NUL byte,
// not UTF-8) when the text cannot be used; `out` is then untouched.
bool Read(std::string_view text, std::string_view store_prefix, Text& out, std::string& error);

// The store page of a package id.
inline std::string StoreLink(std::string_view store_prefix, std::string_view package) {
  return std::string(store_prefix) + std::string(package);
}

// The icon of slot k (1 to 16): column (k-1) mod 4, row (k-1) div 4 counted from the top, cut
// at the fixed 128-pixel grid of a 512x512 atlas from the bottom-left corner, pivot in the
// middle. Cut the same way from a picture of any size: a cell outside it is null, a cell
// partly outside is clipped. Entry 0 stays null.
std::vector<std::shared_ptr<const Sprite>> CutIcons(const std::shared_ptr<const Texture>& atlas);

// "kids/", "inst/", "kids1/" or "inst1/"; empty for values outside the two enumerations
// (`known` is then false).
std::string InterstitialFolder(screen_type screen, game_age_rating age, bool& known);

}  // namespace catalogue
}  // namespace ws
