/*
 * Builds the fixed services of a world, here where their types are complete, as the owning
 * pointers need; without a given store, a MemoryStore takes its place.
 */
#include "platform/Services.h"

#include "platform/Random.h"
#include "platform/SettingsStore.h"
#include "platform/device/Application.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"

namespace ws {

Services::Services(std::unique_ptr<SettingsStore> store, uint64_t seed)
    : store_(store ? std::move(store) : std::make_unique<MemoryStore>()),
      random_(std::make_unique<Random>(seed)),
      input_(std::make_unique<Input>()),
      app_(std::make_unique<Application>()),
      physics_(std::make_unique<Physics>()) {}

Services::~Services() { known_.clear(); }

}  // namespace ws
