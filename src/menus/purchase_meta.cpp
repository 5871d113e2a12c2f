/*
 * Writes the price to its label once, at Start; a price changed after that does not reach the
 * label.
 */
#include "menus/purchase_meta.h"

#include <string>

namespace ws {

void purchase_meta::Register(Ops<purchase_meta>& ops) {
  ops.field("text_label", &purchase_meta::text_label)
      .field("number_of_items", &purchase_meta::number_of_items)
      .field("price", &purchase_meta::price);
}

void purchase_meta::Start() {
  if (Text* t = text_label.get()) t->text = std::to_string(price);
}

}  // namespace ws
