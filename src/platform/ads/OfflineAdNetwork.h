#pragma once
// The ad network of a headless run: it takes every request and the consent in force, and never
// answers, as the SDK does on a device that cannot reach the network. Nothing is shown and
// nothing pays. A simulated network that answers later sits behind the same interface.
#include <map>
#include <string>

#include "platform/ads/AdNetwork.h"

namespace ws {

class OfflineAdNetwork : public AdNetwork {
 public:
  void Initialize(const std::string&, bool, InitializationListener) override {}
  void SetMetaData(const MetaData& meta) override { metadata_[meta.name] = meta; }
  void Load(const std::string&, LoadListener) override {}
  void Show(const std::string&, ShowListener) override {}

  // The record of that name in force now; null when none was given.
  const MetaData* Current(const std::string& name) const;

 private:
  std::map<std::string, MetaData> metadata_;
};

}  // namespace ws
