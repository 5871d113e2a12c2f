// What an occasion costs the frame that asks for an interstitial: the gates (saved keys,
// reachability, the remote switch, unlocked levels) and the walk of the occasion's list.
#include <benchmark/benchmark.h>

#include "ads/AdManager.h"
#include "ads/KestrelAds.h"
#include "ads/read_date.h"
#include "platform/SettingsStore.h"
#include "platform/World.h"

namespace ws {
namespace {

// The house interstitial as the ad manager reaches it.
class BenchHouse : public Behaviour {
 public:
  long shown = 0;
  void Show_Custom_Interstitial() { ++shown; }
  static void Register(Ops<BenchHouse>& ops) { ops.add("Show_Custom_Interstitial", &BenchHouse::Show_Custom_Interstitial); }
};

// Pause at 9 unlocked levels after the switch answered: every gate is read and passes; the
// network interstitial is not loaded, so the walk asks for one and falls through to the house.
void BM_InterstitialDecision(benchmark::State& state) {
  const bool network_ready = state.range(0) != 0;
  World world;
  world.prefs().SetInt("levels_unlocked", 9);
  read_date::dev_release = true;
  read_date::MyAdSettingValue = 1;
  GameObject& inst = world.CreateObject("House");
  inst.set_tag("inst_ads_object");
  auto& house = inst.AddComponent<BenchHouse>();
  world.BeginBuild();
  GameObject& ads = world.CreateObject("Ads");
  ads.set_tag("ads_obj");
  auto& kestrel = ads.AddComponent<KestrelAds>();
  auto& manager = ads.AddComponent<AdManager>();
  world.EndBuild();
  kestrel.initializationComplete = true;
  for (auto _ : state) {
    kestrel.interstitialLoaded = network_ready;
    manager.ShowInterstitial(INTERSTITIALTYPE::PauseInterstitial, true);
  }
  benchmark::DoNotOptimize(house.shown);
  if (!network_ready && house.shown != static_cast<long>(state.iterations())) state.SkipWithError("the walk did not reach the house");
}
BENCHMARK(BM_InterstitialDecision)->Arg(0)->Arg(1);

// An occasion the gates turn away (ads removed): the cheapest answer.
void BM_InterstitialGateClosed(benchmark::State& state) {
  World world;
  world.prefs().SetInt("RemoveAds", 1);
  GameObject& ads = world.CreateObject("Ads");
  ads.AddComponent<KestrelAds>();
  auto& manager = ads.AddComponent<AdManager>();
  for (auto _ : state) manager.ShowInterstitial(INTERSTITIALTYPE::LevelEndInterstitial, false);
}
BENCHMARK(BM_InterstitialGateClosed);

}  // namespace
}  // namespace ws
