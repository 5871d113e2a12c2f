#pragma once
// What a buy button of the item store sells: the pack size and its price in coins, with the
// label that shows the price.
#include "platform/World.h"
#include "platform/ui/Widgets.h"

namespace ws {

class purchase_meta : public Behaviour {
 public:
  Ref<Text> text_label;
  int number_of_items = 0;
  int price = 0;

  void Start() override;

  static void Register(Ops<purchase_meta>& ops);
};

}  // namespace ws
