#pragma once
// A marker that an ad is coming ("Ad" on a button): shown only while the remote ad setting is
// above 1.
#include "platform/World.h"

namespace ws {

class AdLabel : public Behaviour {
 public:
  void Awake() override { Check(); }
  void Start() override { Check(); }
  void OnEnable() override { Check(); }

 private:
  void Check();
};

}  // namespace ws
