#pragma once
// The world's objects: a slot per object with a generation, so handles to a destroyed object
// read empty; the root list and the tag index, both in insertion order. Taking an object out
// of either leaves a hole that later lookups skip, and the holes are closed once they make
// up half the list, so a removal costs O(1) amortised however many objects there are.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/Handle.h"
#include "platform/Ops.h"

namespace ws {

class GameObject;
class World;

class ObjectTable {
 public:
  ObjectTable() = default;
  ObjectTable(const ObjectTable&) = delete;
  ObjectTable& operator=(const ObjectTable&) = delete;
  ~ObjectTable();

  GameObject& Create(World& w, std::string name);
  // Empties the object's slot; its handles never name anything again.
  void Free(GameObject& o);
  void Clear();

  // Raw sees objects that are being destroyed; Get does not.
  GameObject* Raw(ObjectHandle h) const {
    if (h.empty() || h.index >= slots_.size()) return nullptr;
    const Slot& s = slots_[h.index];
    return s.generation == h.generation ? s.obj.get() : nullptr;
  }
  GameObject* Get(ObjectHandle h) const;
  size_t liveCount() const { return live_count_; }

  // Root objects, oldest first; holes read as null.
  void AddRoot(GameObject& o);
  void RemoveRoot(GameObject& o);
  const std::vector<GameObject*>& roots() const { return roots_.items; }

  // Only objects with a tag other than "Untagged" are indexed.
  void Tag(GameObject& o);
  void Untag(GameObject& o);
  // Objects with the tag, in the order they took it; holes read as null.
  const std::vector<GameObject*>* tagged(std::string_view tag) const;

 private:
  static constexpr uint32_t kNone = UINT32_MAX;
  // An ordered list of objects with O(1) removal by position.
  struct List {
    std::vector<GameObject*> items;
    size_t holes = 0;
  };
  struct Slot {
    std::unique_ptr<GameObject> obj;
    uint32_t generation = 1;
    uint32_t root_pos = kNone;  // where the object sits in roots_
    uint32_t tag_pos = kNone;   // where it sits in its tag's list
    List* tag_list = nullptr;   // the map's nodes stay put, so this stays valid
  };
  uint32_t Insert(List& l, GameObject& o);
  void Erase(List& l, uint32_t pos, uint32_t Slot::*field);

  std::vector<Slot> slots_;
  std::vector<uint32_t> free_;
  size_t live_count_ = 0;
  List roots_;
  std::unordered_map<std::string, List, StringHash, std::equal_to<>> tags_;
};

}  // namespace ws
