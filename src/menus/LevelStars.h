#pragma once
// The stars of an open level's tile: as many earned stars as the level's digit in the saved
// star string holds (0 to 3), empty ones for the rest. Read each time the tile is enabled.
#include <memory>
#include <vector>

#include "platform/World.h"
#include "platform/ui/Widgets.h"

namespace ws {

class LevelStars : public Behaviour {
 public:
  int MyLevel = 0;
  std::vector<Ref<Image>> stars;
  std::shared_ptr<const Sprite> earned;
  std::shared_ptr<const Sprite> empty;

  void OnEnable() override;
  // The stars level `level` holds in the saved string (a digit above 3 counts 3, anything
  // else, or a level past the string's end, 0).
  static int Earned(const std::string& saved, int level);

  static void Register(Ops<LevelStars>& ops) {
    ops.field("MyLevel", &LevelStars::MyLevel)
        .field("stars", &LevelStars::stars)
        .field("earned", &LevelStars::earned)
        .field("empty", &LevelStars::empty);
  }
};

}  // namespace ws
