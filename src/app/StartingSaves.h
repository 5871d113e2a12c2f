#pragma once
// The saves a replay starts from: the rows the recorded run's store held when it was opened
// ({"KEY": {"int"|"float"|"string": VALUE}, ...}), kept for the replay alone so that nothing on
// the disk changes, and whether the recorded store kept its changes (the end of a run reads
// that to say whether saves were lost).
#include <nlohmann/json.hpp>

#include "platform/SettingsStore.h"

namespace ws {

class StartingSaves : public SettingsStore {
 public:
  // Throws a json error when a row is not of that form.
  StartingSaves(const nlohmann::ordered_json& rows, bool keeps);
  bool KeepsChanges() const override { return keeps_; }

  // A stored value in the rows' form.
  static nlohmann::ordered_json Row(const PrefValue& v);

 protected:
  std::string Persist(const std::vector<PrefWrite>&) override { return {}; }

 private:
  bool keeps_;
};

}  // namespace ws
