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
  // A write that touches this key fails, as on a full disk (empty: none fails).
  std::shared_ptr<std::string> refused_key = std::make_shared<std::string>();

  explicit SharedSaves(std::shared_ptr<Disk> disk) : disk_(std::move(disk)) {
    for (auto& [k, v] : *disk_) values_.emplace(k, v);
  }

 protected:
  bool KeepsChanges() const override { return true; }
  std::string Persist(const std::vector<PrefWrite>& writes) override {
    for (const PrefWrite& w : writes)
      if (w.key == *refused_key) return "disk full";
    for (const PrefWrite& w : writes) (*disk_)[w.key] = w.value;
    return {};
  }

 private:
  std::shared_ptr<Disk> disk_;
};

inline WorldOptions OnDisk(const std::shared_ptr<Disk>& disk, std::shared_ptr<std::string> refused_key = {}) {
  WorldOptions o;
  auto saves = std::make_unique<SharedSaves>(disk);
  if (refused_key) saves->refused_key = std::move(refused_key);
  o.store = std::move(saves);
  return o;
}

}  // namespace ws::test
