#pragma once
// Shows its object only where ads are in play: a remove-ads button goes once ads are removed;
// anything else goes while the remote ad setting is 0.
#include "platform/World.h"

namespace ws {

class can_enable : public Behaviour {
 public:
  bool is_remove_button = false;

  void Start() override { Check(); }
  void OnEnable() override {
    if (started()) Check();
  }
  void disable_obj();

  static void Register(Ops<can_enable>& ops) {
    ops.add("disable_obj", &can_enable::disable_obj);
    ops.field("is_remove_button", &can_enable::is_remove_button);
  }

 private:
  void Check();
};

}  // namespace ws
