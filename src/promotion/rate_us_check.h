#pragma once
// The rate button that turns into a more-games button once the player has declined to rate.
#include "platform/World.h"
#include "platform/ui/Widgets.h"

namespace ws {

class rate_us_check : public Behaviour {
 public:
  Ref<Text> text;
  Ref<Image> icon;
  std::shared_ptr<const Sprite> rate_us;
  std::shared_ptr<const Sprite> more_Games;

  void Start() override;
  void OnEnable() override;

  void Do_Rate_Us_Things();
  void call_listner();

  static void Register(Ops<rate_us_check>& ops);

 private:
  void look_up_text();
};

}  // namespace ws
