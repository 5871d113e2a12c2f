#pragma once
// Public fields as the console and outside tools see them: each value in JSON's shapes (null,
// bool, number, string, list, object). A behaviour's Register function lists its fields next
// to its named operations; the conversions below say how each field type reads and writes.
//   int, long, float, bool, std::string, enums (as ints)
//   Vector2/Vector3/Quaternion/Color   lists of numbers
//   ObjectRef, Ref<T>                   scene paths "a/b/c", or null when empty
//   shared pictures and sounds          their names; written by the name of one the scene holds
//   std::vector of any of these         lists
// This header stays light: it is seen by every behaviour.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <variant>
#include <vector>

#include "platform/Handle.h"
#include "platform/Math.h"

namespace ws {

class Behaviour;
class GameObject;
class World;
template <class T>
class Ref;

struct FieldValue {
  using List = std::vector<FieldValue>;
  using Object = std::vector<std::pair<std::string, FieldValue>>;
  std::variant<std::nullptr_t, bool, long long, double, std::string, List, Object> v = nullptr;

  FieldValue() = default;
  FieldValue(std::nullptr_t) {}                       // NOLINT: values are built like JSON
  FieldValue(bool b) : v(b) {}                        // NOLINT
  FieldValue(long long i) : v(i) {}                   // NOLINT
  FieldValue(double d) : v(d) {}                      // NOLINT
  FieldValue(std::string s) : v(std::move(s)) {}      // NOLINT
  FieldValue(const char* s) : v(std::string(s)) {}    // NOLINT
  FieldValue(List l) : v(std::move(l)) {}             // NOLINT
  FieldValue(Object o) : v(std::move(o)) {}           // NOLINT

  bool isNull() const { return std::holds_alternative<std::nullptr_t>(v); }
  const List* list() const { return std::get_if<List>(&v); }
  const std::string* string() const { return std::get_if<std::string>(&v); }
  // The member of an object value, if it has one by that name.
  const FieldValue* member(std::string_view name) const;
  friend bool operator==(const FieldValue&, const FieldValue&) = default;
};

// JSON text of a value, and a value from JSON text (false with a reason on bad text: "not
// valid JSON: ..." or "nested more than 256 levels deep").
std::string ToJson(const FieldValue& v);
bool ParseJson(std::string_view text, FieldValue& out, std::string& error);

// What a write needs beyond the value: the world its paths are looked up in, and the reason
// when the value does not fit.
struct FieldWrite {
  World& world;
  std::string error;
  bool fail(std::string why) {
    error = std::move(why);
    return false;
  }
};

// Fails the write with "expects WANTED, was given <the value's shape>".
bool WrongShape(const FieldValue& v, const char* wanted, FieldWrite& w);

// "a/b/c" from the object's root down; the form World::Find reads.
std::string PathOf(const GameObject& o);

// ---- reading
inline FieldValue ToValue(bool b) { return b; }
inline FieldValue ToValue(int i) { return static_cast<long long>(i); }
inline FieldValue ToValue(long i) { return static_cast<long long>(i); }
FieldValue ToValue(float f);  // the float's shortest form: 0.1f reads 0.1
inline FieldValue ToValue(double d) { return d; }
inline FieldValue ToValue(const std::string& s) { return s; }
FieldValue ToValue(Vector2 v);
FieldValue ToValue(Vector3 v);
FieldValue ToValue(Quaternion q);
FieldValue ToValue(Color c);
FieldValue ToValue(const ObjectRef& r);
template <class E>
  requires std::is_enum_v<E>
FieldValue ToValue(E e) {
  return static_cast<long long>(e);
}
template <class T>
FieldValue ToValue(const Ref<T>& r) {
  return r ? ToValue(r.object()) : FieldValue();
}
// Shared assets (clips, sprites, textures) read as their names.
template <class A>
  requires requires(const A& a) { std::string(a.name); }
FieldValue ToValue(const std::shared_ptr<const A>& a) {
  return a ? FieldValue(a->name) : FieldValue();
}
// Recipes (templates of objects) read as their names; they cannot be written.
template <class R>
  requires requires(const R& r) {
    std::string(r.name);
    r.build;
  }
FieldValue ToValue(const R& r) {
  return r.build ? FieldValue(r.name) : FieldValue();
}
template <class E>
FieldValue ToValue(const std::vector<E>& list) {
  FieldValue::List out;
  out.reserve(list.size());
  for (const auto& e : list) out.push_back(ToValue(e));
  return out;
}

// ---- writing: false (with w.error set) when the value does not fit; `out` may then be
// partly written, so callers decode into a copy.
bool FromValue(const FieldValue& v, bool& out, FieldWrite& w);
bool FromValue(const FieldValue& v, int& out, FieldWrite& w);
bool FromValue(const FieldValue& v, long& out, FieldWrite& w);
bool FromValue(const FieldValue& v, float& out, FieldWrite& w);
bool FromValue(const FieldValue& v, double& out, FieldWrite& w);
bool FromValue(const FieldValue& v, std::string& out, FieldWrite& w);
bool FromValue(const FieldValue& v, Vector2& out, FieldWrite& w);
bool FromValue(const FieldValue& v, Vector3& out, FieldWrite& w);
bool FromValue(const FieldValue& v, Quaternion& out, FieldWrite& w);
bool FromValue(const FieldValue& v, Color& out, FieldWrite& w);
bool FromValue(const FieldValue& v, ObjectRef& out, FieldWrite& w);
// The object a path names, for a reference to one of its behaviours (null: none).
bool ObjectAt(const FieldValue& v, GameObject*& out, FieldWrite& w);
// The behaviours of an object, for picking the one a Ref<T> means.
std::vector<Behaviour*> BehavioursOf(GameObject& o);

template <class E>
  requires std::is_enum_v<E>
bool FromValue(const FieldValue& v, E& out, FieldWrite& w) {
  int i = 0;
  if (!FromValue(v, i, w)) return false;
  out = static_cast<E>(i);
  return true;
}
template <class T>
bool FromValue(const FieldValue& v, Ref<T>& out, FieldWrite& w) {
  GameObject* o = nullptr;
  if (!ObjectAt(v, o, w)) return false;
  if (!o) {
    out = Ref<T>();
    return true;
  }
  for (Behaviour* b : BehavioursOf(*o))
    if (auto* t = dynamic_cast<T*>(b)) {
      out = Ref<T>(t);
      return true;
    }
  return w.fail("the object at " + *v.string() + " has no behaviour of the referenced type");
}
// ---- assets by name: a clip or sprite is written by naming one that some field in the
// world already holds (what an inspector's picker would offer from the loaded scene).
using AssetPtr = std::shared_ptr<const void>;
template <class M>
AssetPtr AssetIn(const M&, std::type_index, std::string_view) {
  return nullptr;
}
template <class A>
  requires requires(const A& a) { std::string(a.name); }
AssetPtr AssetIn(const std::shared_ptr<const A>& a, std::type_index type, std::string_view name) {
  return a && type == typeid(A) && a->name == name ? a : nullptr;
}
template <class E>
AssetPtr AssetIn(const std::vector<E>& list, std::type_index type, std::string_view name) {
  for (const auto& e : list)
    if (AssetPtr p = AssetIn(e, type, name)) return p;
  return nullptr;
}
// The first asset of that type and name held by a field of any behaviour in the world.
AssetPtr FindAsset(World& world, std::type_index type, std::string_view name);

template <class A>
  requires requires(const A& a) { std::string(a.name); }
bool FromValue(const FieldValue& v, std::shared_ptr<const A>& out, FieldWrite& w) {
  if (v.isNull()) {
    out.reset();
    return true;
  }
  const std::string* name = v.string();
  if (!name) return WrongShape(v, "a name or null", w);
  if (out && out->name == *name) return true;
  AssetPtr found = FindAsset(w.world, typeid(A), *name);
  if (!found) return w.fail("nothing in the scene holds one named " + *name);
  out = std::static_pointer_cast<const A>(found);
  return true;
}
template <class E>
bool FromValue(const FieldValue& v, std::vector<E>& out, FieldWrite& w) {
  const FieldValue::List* l = v.list();
  if (!l) return WrongShape(v, "a list", w);
  std::vector<E> items(l->size());
  for (size_t i = 0; i < l->size(); ++i) {
    if (!FromValue((*l)[i], items[i], w)) {
      w.error = "item " + std::to_string(i) + ": " + w.error;
      return false;
    }
  }
  out = std::move(items);
  return true;
}

template <class M>
concept Readable = requires(const M& m) { ToValue(m); };
template <class M>
concept Writable = requires(const FieldValue& v, M& m, FieldWrite& w) { FromValue(v, m, w); };

}  // namespace ws
