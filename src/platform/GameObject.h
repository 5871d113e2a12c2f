#pragma once
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/Handle.h"
#include "platform/Transform.h"

namespace ws {

class GameObject {
 public:
  GameObject(World& w, ObjectHandle h, std::string name);
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;
  ~GameObject();

  std::string name;
  int layer = 0;

  const std::string& tag() const { return tag_; }
  void set_tag(std::string tag);
  bool CompareTag(std::string_view t) const { return tag_ == t; }

  bool activeSelf() const { return active_self_; }
  bool activeInHierarchy() const { return active_in_hierarchy_; }
  void SetActive(bool on);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  World& world() const { return *world_; }
  ObjectHandle handle() const { return handle_; }
  ObjectRef ref() { return ObjectRef(*this); }
  bool destroyed() const { return destroying_; }

  template <class T, class... A>
  T& AddComponent(A&&... args) {
    static_assert(std::is_base_of_v<Behaviour, T>);
    static_assert(alignof(T) <= 16);
    T* t = new (AllocateBehaviour(sizeof(T))) T(std::forward<A>(args)...);
    t->alloc_size_ = sizeof(T);
    Attach(BehaviourPtr(t), CallbacksOf<T>(), &OpTableOf<T>());
    return *t;
  }
  // Adds a T that `configure` fills in before it wakes, as a scene's values are in place
  // before Awake (the console's `add`). When configure answers false nothing is added.
  template <class T, class F>
  T* AddComponentWith(F&& configure) {
    static_assert(std::is_base_of_v<Behaviour, T>);
    static_assert(alignof(T) <= 16);
    T* t = new (AllocateBehaviour(sizeof(T))) T();
    t->alloc_size_ = sizeof(T);
    t->go_ = this;
    t->ops_ = &OpTableOf<T>();
    BehaviourPtr owned(t);
    if (!configure(static_cast<Behaviour&>(*t))) return nullptr;
    Attach(std::move(owned), CallbacksOf<T>(), &OpTableOf<T>());
    return t;
  }
  template <class T>
  T* GetComponent() const {
    for (auto& b : behaviours_)
      if (!b->dead_)
        if (auto* t = As<T>(*b)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& b : behaviours_)
      if (!b->dead_)
        if (auto* t = As<T>(*b)) out.push_back(t);
    return out;
  }
  // The behaviour as a T, or null: dynamic_cast's answer. Every behaviour of one type (one
  // table of operations) gets the same answer, so each thread remembers the last few
  // answers per T by table, and the lookups of a frame rarely ask dynamic_cast again.
  template <class T>
  static T* As(Behaviour& b) {
    if constexpr (std::is_same_v<T, Behaviour>) {
      return &b;
    } else {
      struct Answer {
        const OpTable* type = nullptr;
        std::ptrdiff_t offset = 0;  // from the behaviour to its T; kNotA when it is none
      };
      constexpr std::ptrdiff_t kNotA = PTRDIFF_MIN;
      constexpr size_t kKept = 8;
      thread_local Answer answers[kKept];
      thread_local size_t next = 0;
      const OpTable* type = b.ops_;
      char* const base = reinterpret_cast<char*>(&b);
      for (const Answer& a : answers)
        if (a.type == type && type) return a.offset == kNotA ? nullptr : reinterpret_cast<T*>(base + a.offset);
      T* t = dynamic_cast<T*>(&b);
      if (type) {
        answers[next] = {type, t ? reinterpret_cast<char*>(t) - base : kNotA};
        next = (next + 1) % kKept;
      }
      return t;
    }
  }
  // Depth first, this object first; inactive objects only when asked.
  template <class T>
  T* GetComponentInChildren(bool include_inactive = false) const {
    if (!include_inactive && !active_in_hierarchy_) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (size_t i = 0; i < childCount(); ++i)
      if (auto* t = child(i)->GetComponentInChildren<T>(include_inactive)) return t;
    return nullptr;
  }
  const std::vector<BehaviourPtr>& behaviours() const { return behaviours_; }
  // Changes whenever a behaviour joins this object or leaves it, so a behaviour that keeps
  // what it found on its object (its sources, say) looks again only then.
  uint32_t componentsVersion() const { return components_version_; }
  bool Owns(const Behaviour* b, uint32_t id) const;

  GameObject* parent() const;
  size_t childCount() const { return children_.size(); }
  GameObject* child(size_t i) const;
  GameObject* FindChild(std::string_view name) const;

  // Calls the named operation on every behaviour of this object that has it.
  void SendMessage(std::string_view op, const Arg& arg = {}, bool require_receiver = true);

 private:
  friend class World;
  friend class Scheduler;
  friend class Transform;
  void Attach(BehaviourPtr b, uint8_t callbacks, const OpTable* ops);
  void* AllocateBehaviour(size_t size);

  World* world_;
  ObjectHandle handle_;
  std::string tag_ = "Untagged";
  bool active_self_ = true;
  bool active_in_hierarchy_ = true;
  bool live_ = true;        // false while a scene or template is still being built
  bool destroying_ = false;
  bool kept_ = false;       // kept across scene loads
  ObjectHandle parent_;
  std::vector<ObjectHandle> children_;
  Transform transform_;
  std::vector<BehaviourPtr> behaviours_;
  uint32_t components_version_ = 0;
};

// A reference to a behaviour on another object; empty once that object or behaviour is gone.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(T* b) {  // NOLINT: set like a pointer in scene builders
    if (b) {
      obj_ = ObjectRef(b->gameObject());
      p_ = b;
      id_ = b->instanceId();
    }
  }
  Ref(T& b) : Ref(&b) {}  // NOLINT

  T* get() const {
    GameObject* o = obj_.get();
    return (o && p_ && o->Owns(p_, id_)) ? p_ : nullptr;
  }
  T* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }
  ObjectRef object() const { return obj_; }

 private:
  ObjectRef obj_;
  T* p_ = nullptr;
  uint32_t id_ = 0;
};

// Shows or hides a referenced object, if it is still there.
inline void SetActive(const ObjectRef& r, bool on) {
  if (GameObject* o = r.get()) o->SetActive(on);
}
inline void SetActive(std::initializer_list<const ObjectRef*> refs, bool on) {
  for (const ObjectRef* r : refs) SetActive(*r, on);
}

template <class T>
T* Behaviour::GetComponent() const {
  return go_->GetComponent<T>();
}

}  // namespace ws
