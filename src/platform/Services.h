#pragma once
// The platform services of one world. They are only declared here, so a behaviour includes
// the header of each service it uses and does not rebuild when another one changes.
// Further services live in a table, one per type, made on first use:
//   world.service<AdNetwork>().Initialize(...)
// An interface that cannot be made itself names its stand-in with a static MakeDefault().
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/Log.h"

namespace ws {

class SettingsStore;
class Random;
class Input;
class Application;
class Physics;

// A number per service type, handed out on first use: a frame looks its services up by it
// rather than by hashing the type's name.
inline size_t NextServiceSlot() {
  static std::atomic<size_t> next{0};
  return next++;
}
template <class T>
size_t ServiceSlot() {
  static const size_t slot = NextServiceSlot();
  return slot;
}

class Services {
 public:
  Services(std::unique_ptr<SettingsStore> store, uint64_t seed);
  Services(const Services&) = delete;
  Services& operator=(const Services&) = delete;
  ~Services();

  SettingsStore& prefs() { return *store_; }
  Log& log() { return log_; }
  Random& random() { return *random_; }
  Input& input() { return *input_; }
  Application& app() { return *app_; }
  Physics& physics() { return *physics_; }

  template <class T>
  T& get() {
    Known& known = KnownOf<T>();
    if (known.looked && known.service) return *static_cast<T*>(known.service);
    auto& slot = others_[std::type_index(typeid(T))];
    if (!slot) {
      if constexpr (requires { T::MakeDefault(); })
        slot = std::shared_ptr<void>(T::MakeDefault());
      else
        slot = std::shared_ptr<void>(std::make_shared<T>());
    }
    known = {true, slot.get()};
    return *static_cast<T*>(slot.get());
  }
  // The service when something has made or set it; null otherwise (nothing is made).
  template <class T>
  T* find() const {
    Known& known = KnownOf<T>();
    if (!known.looked) {
      auto it = others_.find(std::type_index(typeid(T)));
      known = {true, it == others_.end() ? nullptr : it->second.get()};
    }
    return static_cast<T*>(known.service);
  }
  template <class T>
  void set(std::shared_ptr<T> s) {
    auto& slot = others_[std::type_index(typeid(T))];
    slot = std::move(s);
    KnownOf<T>() = {true, slot.get()};
  }

 private:
  std::unique_ptr<SettingsStore> store_;
  Log log_;
  std::unique_ptr<Random> random_;
  std::unique_ptr<Input> input_;
  std::unique_ptr<Application> app_;
  std::unique_ptr<Physics> physics_;
  // The table owns the services (and so keeps the order they are torn down in); `known_`
  // remembers per slot what a lookup found, kept right by get and set, the only writers.
  struct Known {
    bool looked = false;
    void* service = nullptr;
  };
  template <class T>
  Known& KnownOf() const {
    const size_t slot = ServiceSlot<T>();
    if (slot >= known_.size()) known_.resize(slot + 1);
    return known_[slot];
  }
  mutable std::vector<Known> known_;  // emptied first on teardown: lookups then go to the table
  std::unordered_map<std::type_index, std::shared_ptr<void>> others_;
};

}  // namespace ws
