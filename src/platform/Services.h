#pragma once
// The platform services of one world. They are only declared here, so a behaviour includes
// the header of each service it uses and does not rebuild when another one changes.
// Further services live in a table, one per type, made on first use:
//   world.service<AdNetwork>().Initialize(...)
// An interface that cannot be made itself names its stand-in with a static MakeDefault().
#include <cstdint>
#include <memory>
#include <typeindex>
#include <unordered_map>

#include "platform/Log.h"

namespace ws {

class SettingsStore;
class Random;
class Input;
class Application;
class Physics;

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
    auto& slot = others_[std::type_index(typeid(T))];
    if (!slot) {
      if constexpr (requires { T::MakeDefault(); })
        slot = std::shared_ptr<void>(T::MakeDefault());
      else
        slot = std::shared_ptr<void>(std::make_shared<T>());
    }
    return *static_cast<T*>(slot.get());
  }
  // The service when something has made or set it; null otherwise (nothing is made).
  template <class T>
  T* find() const {
    auto it = others_.find(std::type_index(typeid(T)));
    return it == others_.end() ? nullptr : static_cast<T*>(it->second.get());
  }
  template <class T>
  void set(std::shared_ptr<T> s) {
    others_[std::type_index(typeid(T))] = std::move(s);
  }

 private:
  std::unique_ptr<SettingsStore> store_;
  Log log_;
  std::unique_ptr<Random> random_;
  std::unique_ptr<Input> input_;
  std::unique_ptr<Application> app_;
  std::unique_ptr<Physics> physics_;
  std::unordered_map<std::type_index, std::shared_ptr<void>> others_;
};

}  // namespace ws
