#pragma once
// Passes a picture number on to another object, whose own behaviour swaps the picture.
#include "platform/World.h"

namespace ws {

class texture_no : public Behaviour {
 public:
  ObjectRef obj;

  void texture_is(int no);

  static void Register(Ops<texture_no>& ops);
};

}  // namespace ws
