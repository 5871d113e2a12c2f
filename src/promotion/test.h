#pragma once
// A zoom read-out of the weapon panel ("30X" for zoom level 3) with two more-games buttons
// that do nothing. It sits in a namespace of its own so that its short name does not clash
// with the tests' namespace; the console still knows it as `test`.
#include "platform/World.h"
#include "platform/ui/Widgets.h"

namespace ws::promo {

class test : public Behaviour {
 public:
  Ref<Text> zoom_level_text;

  void Start() override;
  void onlick_more_games() {}
  void open_more_games1() {}

  static void Register(Ops<test>& ops) {
    ops.field("zoom_level_text", &test::zoom_level_text)
        .add("onlick_more_games", &test::onlick_more_games)
        .add("open_more_games1", &test::open_more_games1);
  }
};

}  // namespace ws::promo
