#pragma once
// A small world with the ads object (adapter, manager, analytics hook), a test ad network
// that answers when told, and a stand-in house interstitial that counts its openings.
#include <memory>
#include <string>

#include "ads/AdManager.h"
#include "ads/Ads_Count_Analytics.h"
#include "ads/KestrelAds.h"
#include "ads/read_date.h"
#include "platform/SettingsStore.h"
#include "platform/TraceJson.h"
#include "platform/Random.h"
#include "platform/World.h"
#include "platform/ads/AdNetworkRecorder.h"
#include "platform/device/Application.h"

namespace ws::test {

// The house interstitial as the ad manager reaches it: by its operation's name.
class HouseInterstitial : public Behaviour {
 public:
  int shown = 0;
  void Show_Custom_Interstitial() { ++shown; }
  static void Register(Ops<HouseInterstitial>& ops) {
    ops.add("Show_Custom_Interstitial", &HouseInterstitial::Show_Custom_Interstitial);
  }
};

struct AdsRig {
  TraceCollector trace;  // outlives the world
  World world;
  std::shared_ptr<AdNetworkRecorder> net = std::make_shared<AdNetworkRecorder>();
  GameObject* ads = nullptr;
  KestrelAds* kestrel = nullptr;
  AdManager* manager = nullptr;
  HouseInterstitial* house = nullptr;

  explicit AdsRig(bool debug_build = false) {
    world.traceSink = &trace;
    world.app().isDebugBuild = debug_build;
    world.set_service<AdNetwork>(net);
    GameObject& inst = world.CreateObject("HouseInterstitial");
    inst.set_tag("inst_ads_object");
    house = &inst.AddComponent<HouseInterstitial>();
    world.BeginBuild();
    GameObject& a = world.CreateObject("Ads");
    a.set_tag("ads_obj");
    kestrel = &a.AddComponent<KestrelAds>();
    manager = &a.AddComponent<AdManager>();
    a.AddComponent<Ads_Count_Analytics>();
    world.EndBuild();
    ads = &a;
  }

  // The SDK answers the initialisation and the loader's first requests.
  void Initialise() {
    net->CompleteInitialization();
    world.StepSeconds(1.1);  // the loader's first wait
  }
  void LoadBoth() {
    Initialise();
    net->FinishLoad(kestrel->InterstitialString, true);
    net->FinishLoad(kestrel->RewardVideoString, true);
  }
  size_t Count(std::string_view event) const { return trace.Named(event).size(); }
};

}  // namespace ws::test
