/*
 * Makes the offline network the default service and looks up consent records by name, null when
 * absent.
 */
#include "platform/ads/OfflineAdNetwork.h"

namespace ws {

std::shared_ptr<AdNetwork> AdNetwork::MakeDefault() { return std::make_shared<OfflineAdNetwork>(); }

const MetaData* OfflineAdNetwork::Current(const std::string& name) const {
  auto it = metadata_.find(name);
  return it == metadata_.end() ? nullptr : &it->second;
}

}  // namespace ws
