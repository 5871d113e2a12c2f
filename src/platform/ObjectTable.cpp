/*
 * Gives each game object a slot, reuses freed slots, and keeps the root and tag lists in step.
 * Each slot remembers its object's position in both lists, so removal needs no search. Free must
 * take the object off the lists before destroying it, because they hold plain pointers.
 */
#include "platform/ObjectTable.h"

#include <utility>

#include "platform/GameObject.h"

namespace ws {

ObjectTable::~ObjectTable() { Clear(); }

void ObjectTable::Clear() {
  for (auto& s : slots_) s.obj.reset();
  slots_.clear();
  free_.clear();
  live_count_ = 0;
  roots_ = {};
  tags_.clear();
}

GameObject& ObjectTable::Create(World& w, std::string name) {
  uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = static_cast<uint32_t>(slots_.size());
    slots_.emplace_back();
  }
  // Taken only after emplace_back, which may move the slots and would leave an earlier reference
  // dangling.
  Slot& s = slots_[index];
  s.obj = std::make_unique<GameObject>(w, ObjectHandle{index, s.generation}, std::move(name));
  ++live_count_;
  return *s.obj;
}

void ObjectTable::Free(GameObject& o) {
  uint32_t index = o.handle().index;
  RemoveRoot(o);
  Untag(o);
  Slot& s = slots_[index];
  s.obj.reset();
  // A new generation makes old handles miss the slot; on wraparound 0 is skipped, so a slot never
  // carries it.
  if (++s.generation == 0) s.generation = 1;
  free_.push_back(index);
  --live_count_;
}

GameObject* ObjectTable::Get(ObjectHandle h) const {
  GameObject* o = Raw(h);
  return (o && !o->destroyed()) ? o : nullptr;
}

uint32_t ObjectTable::Insert(List& l, GameObject& o) {
  l.items.push_back(&o);
  return static_cast<uint32_t>(l.items.size() - 1);
}

// `field` names the slot position to rewrite when the list is compacted, root_pos or tag_pos. With
// 5 items, two removals leave holes (4 < 5); the third closes them and the remaining 2 keep their
// order.
void ObjectTable::Erase(List& l, uint32_t pos, uint32_t Slot::*field) {
  l.items[pos] = nullptr;
  if (++l.holes * 2 < l.items.size()) return;
  size_t out = 0;
  for (GameObject* o : l.items) {
    if (!o) continue;
    slots_[o->handle().index].*field = static_cast<uint32_t>(out);
    l.items[out++] = o;
  }
  l.items.resize(out);
  l.holes = 0;
}

void ObjectTable::AddRoot(GameObject& o) {
  Slot& s = slots_[o.handle().index];
  if (s.root_pos == kNone) s.root_pos = Insert(roots_, o);
}

void ObjectTable::RemoveRoot(GameObject& o) {
  Slot& s = slots_[o.handle().index];
  if (s.root_pos == kNone) return;
  uint32_t pos = s.root_pos;
  s.root_pos = kNone;
  Erase(roots_, pos, &Slot::root_pos);
}

void ObjectTable::Tag(GameObject& o) {
  // The old list is found through the slot's stored pointer, not by name, so this works even when
  // o.tag() already returns the new tag.
  Untag(o);
  if (o.tag() == "Untagged") return;
  Slot& s = slots_[o.handle().index];
  s.tag_list = &tags_[o.tag()];
  s.tag_pos = Insert(*s.tag_list, o);
}

void ObjectTable::Untag(GameObject& o) {
  Slot& s = slots_[o.handle().index];
  if (!s.tag_list) return;
  List* list = std::exchange(s.tag_list, nullptr);
  Erase(*list, std::exchange(s.tag_pos, kNone), &Slot::tag_pos);
}

const std::vector<GameObject*>* ObjectTable::tagged(std::string_view tag) const {
  // Null means the tag was never indexed; a tag that has lost its objects still returns its list.
  auto it = tags_.find(tag);
  return it == tags_.end() ? nullptr : &it->second.items;
}

}  // namespace ws
