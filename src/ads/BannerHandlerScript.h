#pragma once
// The banner guard of a UI panel: says what the panel wants done with the house banner while
// it is shown. ShowBanner keeps the banner running (and restarts it every 39 frames);
// NoBanner and HideBanner switch it off for the rest of the scene.
#include "ads/AdTypes.h"
#include "platform/World.h"

namespace ws {

class BannerHandlerScript : public Behaviour {
 public:
  int count = 40;
  bool IsAdmob = false;
  ObjectRef ads_obj;
  bool CanDoCHeck = true;
  BANNEROPTION MyBannerOption = BANNEROPTION::ShowBanner;
  BANNERTYPE MyBannerTypeToShow = BANNERTYPE::SimpleBanner;
  BANNERPOSITION MyBannerPosition = BANNERPOSITION::Default;
  // The house banner's object (the one carrying custom_banner_timer). It is reached by its
  // operation and field names, so the guard stands without the promotion code.
  ObjectRef banner_script;

  void Awake() override { SwitchOffIfUnwanted(); }
  void Start() override { SwitchOffIfUnwanted(); }
  void OnEnable() override;
  void Update() override;

  static void Register(Ops<BannerHandlerScript>& ops);

 private:
  void SwitchOffIfUnwanted();
};

// What the guards do to the house banner on `banner`'s object.
namespace house_banner {
void Forbid(const ObjectRef& banner);  // clears CanShowCustomBanner
void Stop(const ObjectRef& banner);    // clears Called, stops its routines, disable_all()
void Start(const ObjectRef& banner);   // on_btn_banner()
}  // namespace house_banner

}  // namespace ws
