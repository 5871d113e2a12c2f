#include "menus/purchase_meta.h"

#include <string>

namespace ws {

void purchase_meta::Register(Ops<purchase_meta>&) {}

void purchase_meta::Start() {
  if (Text* t = text_label.get()) t->text = std::to_string(price);
}

}  // namespace ws
