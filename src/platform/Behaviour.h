#pragma once
#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/Math.h"
#include "platform/Ops.h"
#include "platform/Routine.h"

namespace ws {

class GameObject;
class Transform;
class World;
struct BehaviourDeleter;

struct PointerEventData {
  int pointerId = 0;
  Vector2 position;
  Vector2 delta;
  int button = 0;
};

// Base of every game behaviour. A class joins a callback's list only if it overrides that
// callback (found out when it is added), so an object without Update costs nothing per frame.
class Behaviour {
 public:
  Behaviour() = default;
  Behaviour(const Behaviour&) = delete;
  Behaviour& operator=(const Behaviour&) = delete;
  virtual ~Behaviour() = default;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

  virtual void OnPointerDown(const PointerEventData&) {}
  virtual void OnPointerUp(const PointerEventData&) {}
  virtual void OnDrag(const PointerEventData&) {}
  virtual void OnPointerEnter(const PointerEventData&) {}
  virtual void OnPointerExit(const PointerEventData&) {}

  GameObject& gameObject() const { return *go_; }
  Transform& transform() const;
  World& world() const;

  bool enabled() const { return enabled_; }
  void set_enabled(bool on);
  bool isActiveAndEnabled() const;
  bool started() const { return started_; }
  uint32_t instanceId() const { return id_; }
  const OpTable& ops() const { return *ops_; }
  const char* typeName() const { return ops_->typeName(); }

  template <class T>
  T* GetComponent() const;

  // Named messages to this behaviour's own object.
  void SendMessage(std::string_view name, const Arg& arg = {}, bool require_receiver = true) const;

  // Delayed and repeating calls of this behaviour's own named operations, in game time.
  void Invoke(std::string_view name, double delay);
  void InvokeRepeating(std::string_view name, double delay, double rate);
  void CancelInvoke();
  void CancelInvoke(std::string_view name);
  bool IsInvoking(std::string_view name) const;

  RoutineId StartCoroutine(Routine r);
  void StopCoroutine(RoutineId id);
  void StopAllCoroutines();

 private:
  friend class World;
  friend class Scheduler;
  friend class GameObject;
  friend struct BehaviourDeleter;
  enum : uint8_t { kHasStart = 1, kHasUpdate = 2, kHasLateUpdate = 4 };

  // Kept small: the frame walk streams over thousands of these.
  GameObject* go_ = nullptr;
  const OpTable* ops_ = nullptr;
  uint32_t id_ = 0;
  uint32_t alloc_size_ = 0;
  uint8_t callbacks_ = 0;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool dead_ = false;
  bool runnable_ = false;  // started, enabled, alive and active: what the frame walks test
};

// Gives a behaviour's memory back to the pool of the world that made it.
struct BehaviourDeleter {
  void operator()(Behaviour* b) const;
};
using BehaviourPtr = std::unique_ptr<Behaviour, BehaviourDeleter>;

template <class T>
constexpr uint8_t CallbacksOf() {
  uint8_t m = 0;
  using Plain = void (Behaviour::*)();
  if constexpr (!std::is_same_v<decltype(&T::Start), Plain>) m |= 1;
  if constexpr (!std::is_same_v<decltype(&T::Update), Plain>) m |= 2;
  if constexpr (!std::is_same_v<decltype(&T::LateUpdate), Plain>) m |= 4;
  return m;
}

}  // namespace ws
