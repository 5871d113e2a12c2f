/*
 * Writes the zoom text once, at start: ten times the zoom in game_data, or "10X" without one.
 */
#include "promotion/test.h"

#include "menus/game_data.h"

namespace ws::promo {

void test::Start() {
  game_data* data = game_data::Instance(world());
  if (Text* t = zoom_level_text.get()) t->text = std::to_string(10 * (data ? data->zoom : 1)) + "X";
}

}  // namespace ws::promo
