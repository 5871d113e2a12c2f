#pragma once
// The remote ad switch: asks the remote-configuration service for "Priority" when it is
// created and, with the day of the week, publishes the two statics the ad manager and a few
// scene behaviours read: whether the switch has answered positively in this run, and the ad
// setting (raised to 2 on weekends).
#include <cstdint>

#include "platform/Statics.h"
#include "platform/World.h"

namespace ws {

struct ConfigResponse;

class read_date : public Behaviour {
 public:
  struct userAttributes {};
  struct appAttributes {};

  inline static int MyAdSettingValue = 0;
  inline static bool dev_release = false;

  void Awake() override;
  void OnDisable() override;
  void OnDestroy() override;

  void FetchCompleted(const ConfigResponse& response);
  void Check_For_Release() {}
  void compare_to_release() {}

  static void ResetStatics();
  static void Register(Ops<read_date>& ops);

 private:
  void StopListening();
  uint64_t subscription_ = 0;
  inline static const bool registered_ = StaticResets::Add(&read_date::ResetStatics);
};

}  // namespace ws
