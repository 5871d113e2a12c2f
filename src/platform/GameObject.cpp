/*
 * Gives objects, behaviours and references their everyday calls, most of which pass straight on to
 * the World. Setters that change nothing return early; the others store the new value first and
 * then tell the world, which reads it from the object. Behaviour memory comes from the world's
 * pool and goes back there through BehaviourDeleter.
 */
#include "platform/GameObject.h"

#include <algorithm>

#include "platform/SlabPool.h"
#include "platform/World.h"

namespace ws {

ObjectRef::ObjectRef(GameObject& o) : world_(&o.world()), handle_(o.handle()) {}
ObjectRef::ObjectRef(GameObject* o) {
  if (o) *this = ObjectRef(*o);
}
// Looks the handle up afresh on each call, so no object pointer is kept that could dangle.
GameObject* ObjectRef::get() const { return world_ ? world_->Get(handle_) : nullptr; }

GameObject::GameObject(World& w, ObjectHandle h, std::string n)
    : name(std::move(n)), world_(&w), handle_(h), transform_(*this) {}

GameObject::~GameObject() = default;

void GameObject::set_tag(std::string tag) {
  if (tag == tag_) return;
  tag_ = std::move(tag);
  world_->IndexTag(*this);
}

void GameObject::SetActive(bool on) {
  // An object being destroyed keeps its last state.
  if (active_self_ == on || destroying_) return;
  active_self_ = on;
  world_->UpdateActivity(*this);
}

// `b` may point to freed memory, so it is only compared until a match in the list shows it is
// alive. The id then tells it from a newer behaviour placed at the same address.
bool GameObject::Owns(const Behaviour* b, uint32_t id) const {
  for (auto& own : behaviours_)
    if (own.get() == b) return !b->dead_ && b->id_ == id;
  return false;
}

GameObject* GameObject::parent() const { return world_->Raw(parent_); }

GameObject* GameObject::child(size_t i) const {
  return i < children_.size() ? world_->Get(children_[i]) : nullptr;
}

// Searches direct children only; the first match wins.
GameObject* GameObject::FindChild(std::string_view n) const {
  for (auto h : children_)
    if (auto* c = world_->Get(h); c && c->name == n) return c;
  return nullptr;
}

void GameObject::SendMessage(std::string_view op, const Arg& arg, bool require_receiver) {
  world_->SendMessage(*this, op, arg, require_receiver);
}

void* GameObject::AllocateBehaviour(size_t size) { return world_->pool_.Allocate(size); }

// A behaviour is freed only through its object, which is still there to name the world.
void BehaviourDeleter::operator()(Behaviour* b) const {
  // The pool and size are read before the destructor runs, as the behaviour's members are gone
  // after it.
  SlabPool& pool = b->go_->world().pool_;
  size_t size = b->alloc_size_;
  b->~Behaviour();
  pool.Free(b, size);
}

void GameObject::Attach(BehaviourPtr b, uint8_t callbacks, const OpTable* ops) {
  world_->Attach(*this, std::move(b), callbacks, ops);
}

Transform& Behaviour::transform() const { return go_->transform(); }
World& Behaviour::world() const { return go_->world(); }

void Behaviour::set_enabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  world().OnBehaviourEnabled(*this, on);
}

bool Behaviour::isActiveAndEnabled() const {
  return enabled_ && go_->activeInHierarchy() && !go_->destroyed();
}

void Behaviour::SendMessage(std::string_view name, const Arg& arg, bool require_receiver) const {
  go_->SendMessage(name, arg, require_receiver);
}

void Behaviour::Invoke(std::string_view name, double delay) { world().Invoke(*this, name, delay, -1); }
void Behaviour::InvokeRepeating(std::string_view name, double delay, double rate) {
  // A negative rate becomes 0, keeping it apart from the -1 that Invoke passes for a single call.
  world().Invoke(*this, name, delay, rate < 0 ? 0 : rate);
}
void Behaviour::CancelInvoke() { world().CancelInvoke(*this, {}); }
void Behaviour::CancelInvoke(std::string_view name) { world().CancelInvoke(*this, name); }
bool Behaviour::IsInvoking(std::string_view name) const { return world().IsInvoking(*this, name); }

RoutineId Behaviour::StartCoroutine(Routine r) { return world().StartRoutine(*this, std::move(r)); }
void Behaviour::StopCoroutine(RoutineId id) {
  // StopAllCoroutines passes 0 to mean every routine, so an id of 0 must not get through here.
  if (id != 0) world().StopRoutine(*this, id);
}
void Behaviour::StopAllCoroutines() { world().StopRoutine(*this, 0); }

}  // namespace ws
