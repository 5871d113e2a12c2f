#pragma once
// Opens the store page of the package id its button gives: the Android store on Android and
// the Windows player, the App Store page of an app id on an iPhone, nothing elsewhere.
#include <string>

#include "platform/World.h"

namespace ws {

class open_adv_games : public Behaviour {
 public:
  void open_link(const std::string& pkg_id);
  static void Register(Ops<open_adv_games>& ops) { ops.add("open_link", &open_adv_games::open_link); }
};

}  // namespace ws
