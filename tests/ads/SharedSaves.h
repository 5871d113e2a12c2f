#pragma once
// A settings store whose "disk" outlives the world that wrote it, so a test can stop a world
// at any point and start the next run on what it left behind.
#include <map>
#include <memory>
#include <string>

#include "platform/SettingsStore.h"
#include "platform/World.h"

namespace ws::test {

using Disk = std::map<std::string, PrefValue>;

class SharedSaves : public SettingsStore {
 public:
  explicit SharedSaves(std::shared_ptr<Disk> disk) : disk_(std::move(disk)) {
    for (auto& [k, v] : *disk_) values_.emplace(k, v);
  }

  bool KeepsChanges() const override { return true; }

 protected:
  std::string Persist(const std::vector<PrefWrite>& writes) override {
    for (const PrefWrite& w : writes) (*disk_)[w.key] = w.value;
    return {};
  }

 private:
  std::shared_ptr<Disk> disk_;
};

inline WorldOptions OnDisk(const std::shared_ptr<Disk>& disk) {
  WorldOptions o;
  o.store = std::make_unique<SharedSaves>(disk);
  return o;
}

}  // namespace ws::test
