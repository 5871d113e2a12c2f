#pragma once
// The uniform a soldier wears: one of a few colour schemes (jacket, sleeves, trousers,
// helmet), chosen from the wave he comes in and his place in it, so that waves look apart and
// the same run always dresses the same soldier alike. Paints the figure's parts by their names
// ("Torso", "Arm", "Leg", "Helmet") when it starts; nothing in a headless run.
#include "platform/World.h"

namespace ws {

class SoldierUniform : public Behaviour {
 public:
  struct Scheme {
    Color jacket, sleeve, trousers, helmet;
  };
  static constexpr int kSchemes = 4;

  int scheme = -1;  // -1: chosen at start from the wave system

  void Start() override;
  static const Scheme& SchemeOf(int scheme);

  static void Register(Ops<SoldierUniform>& ops) { ops.field("scheme", &SoldierUniform::scheme); }

 private:
  void Paint(GameObject& o, const Scheme& s);
};

}  // namespace ws
