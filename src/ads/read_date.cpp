#include "ads/read_date.h"

#include <fmt/format.h>

#include "platform/config/RemoteConfig.h"
#include "platform/device/Application.h"

namespace ws {

namespace {
constexpr const char* kPriorityKey = "Priority";
constexpr int kWeekendSetting = 2;
}  // namespace

void read_date::ResetStatics() {
  MyAdSettingValue = 0;
  dev_release = false;
}

void read_date::Register(Ops<read_date>& ops) {
  ops.add("Check_For_Release", &read_date::Check_For_Release).add("compare_to_release", &read_date::compare_to_release);
  ops.staticField("MyAdSettingValue", &read_date::MyAdSettingValue).staticField("dev_release", &read_date::dev_release);
}

void read_date::Awake() {
  auto& config = world().service<RemoteConfig>();
  Ref<read_date> self(this);
  subscription_ = config.Subscribe([self](const ConfigResponse& r) {
    if (read_date* d = self.get()) d->FetchCompleted(r);
  });
  config.FetchConfigs(world());
}

// Release builds stop listening when the object goes; debug builds keep listening while it is
// disabled. Either way a destroyed switch is never called again.
void read_date::OnDisable() {
  if (!world().app().isDebugBuild) StopListening();
}

void read_date::OnDestroy() { StopListening(); }

void read_date::StopListening() {
  if (subscription_ == 0) return;
  if (auto* config = &world().service<RemoteConfig>()) config->Unsubscribe(subscription_);
  subscription_ = 0;
}

void read_date::FetchCompleted(const ConfigResponse&) {
  World& w = world();
  const auto& config = w.service<RemoteConfig>();
  // A value of another kind is a fault of the document, not a setting of 0.
  if (config.Has(kPriorityKey) && !config.IsInt(kPriorityKey)) {
    w.log().Warning(fmt::format("Remote configuration from {}: \"{}\" must be a whole number; the ad settings in force are kept",
                                config.url, kPriorityKey));
    return;
  }
  MyAdSettingValue = config.GetInt(kPriorityKey, 0);
  if (MyAdSettingValue >= 1) {
    dev_release = true;
    DayOfWeek day = w.app().Now().dayOfWeek;
    if (day == DayOfWeek::Saturday || day == DayOfWeek::Sunday) MyAdSettingValue = kWeekendSetting;
  }
  w.Trace("remote_config", {{"priority", config.GetInt(kPriorityKey, 0)},
                            {"dev_release", dev_release},
                            {"ad_setting_value", MyAdSettingValue}});
}

}  // namespace ws
