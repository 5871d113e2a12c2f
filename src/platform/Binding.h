#pragma once
// Control bindings: a named operation of a behaviour, resolved once when the binding is made,
// with either a fixed argument or the value the control sends (a slider's value).
#include <functional>
#include <string>
#include <vector>

#include "platform/GameObject.h"

namespace ws {

class Binding {
 public:
  Binding() = default;
  // Logs an error on the target's world and makes an empty binding when the name is unknown.
  static Binding Make(Behaviour& target, std::string_view op, Arg fixed = {});
  static Binding Dynamic(Behaviour& target, std::string_view op);  // takes the control's value

  void Invoke() const { Invoke(Arg{}); }
  void Invoke(const Arg& sent) const;
  bool valid() const { return op_ != nullptr; }
  const std::string& name() const { return name_; }
  Behaviour* target() const { return target_.get(); }

 private:
  Ref<Behaviour> target_;
  const Op* op_ = nullptr;
  std::string name_;
  Arg fixed_;
  bool dynamic_ = false;
};

// The event of a control: persistent bindings set in the scene, then runtime listeners.
template <class... A>
class Event {
 public:
  std::vector<Binding> persistent;

  void AddListener(std::function<void(A...)> fn) { listeners_.push_back(std::move(fn)); }
  void RemoveAllListeners() { listeners_.clear(); }  // persistent bindings stay, as in the editor
  size_t listenerCount() const { return listeners_.size(); }

  void Invoke(A... a) const {
    for (auto& b : persistent) {
      if constexpr (sizeof...(A) == 1)
        b.Invoke(Arg{a...});
      else
        b.Invoke();
    }
    auto copy = listeners_;  // a listener may change the list
    for (auto& fn : copy) fn(a...);
  }

 private:
  std::vector<std::function<void(A...)>> listeners_;
};

}  // namespace ws
