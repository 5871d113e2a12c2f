/*
 * Turns typed fields into FieldValue trees and JSON text, and back. Reading goes through a ToValue
 * overload, then ToJson, which copies the tree into an nlohmann tree and dumps it. Writing goes
 * the other way: ParseJson builds a FieldValue and a FromValue overload decodes it into a typed
 * variable. A decode that fails returns false and leaves its reason in the FieldWrite it was
 * handed, which also carries the world that scene paths and asset names are looked up in.
 */
#include "platform/Fields.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <limits>

#include <nlohmann/json.hpp>

#include "platform/ContentFile.h"
#include "platform/GameObject.h"
#include "platform/World.h"

namespace ws {

namespace {

using Json = nlohmann::ordered_json;

// Recurses once per level of nesting. The ordered JSON type keeps object members in the order the
// FieldValue lists them.
Json ToJsonTree(const FieldValue& v) {
  return std::visit(
      [](const auto& x) -> Json {
        using X = std::decay_t<decltype(x)>;
        if constexpr (std::is_same_v<X, FieldValue::List>) {
          Json a = Json::array();
          for (const auto& e : x) a.push_back(ToJsonTree(e));
          return a;
        } else if constexpr (std::is_same_v<X, FieldValue::Object>) {
          Json o = Json::object();
          // Assigning by key means a name listed twice appears once, with the later value.
          for (const auto& [k, e] : x) o[k] = ToJsonTree(e);
          return o;
        } else {
          return Json(x);
        }
      },
      v.v);
}

FieldValue FromJsonTree(const Json& j) {
  switch (j.type()) {
    case Json::value_t::boolean: return j.get<bool>();
    case Json::value_t::number_integer: return j.get<long long>();
    // The JSON parser stores non-negative integers as unsigned, so a plain 5 arrives here and must
    // leave as a long long to count as an integer in FromValue.
    case Json::value_t::number_unsigned: {
      auto u = j.get<unsigned long long>();
      // Beyond long long the value goes on as a double, perhaps rounded: 9223372036854775807 stays
      // an integer, 9223372036854775808 becomes a number.
      if (u > static_cast<unsigned long long>(std::numeric_limits<long long>::max()))
        return static_cast<double>(u);
      return static_cast<long long>(u);
    }
    case Json::value_t::number_float: return j.get<double>();
    case Json::value_t::string: return j.get<std::string>();
    case Json::value_t::array: {
      FieldValue::List l;
      for (const auto& e : j) l.push_back(FromJsonTree(e));
      return l;
    }
    case Json::value_t::object: {
      FieldValue::Object o;
      for (const auto& [k, e] : j.items()) o.emplace_back(k, FromJsonTree(e));
      return o;
    }
    default: return nullptr;
  }
}

// The cases follow the order of the alternatives in FieldValue::v; reordering that variant means
// renumbering these.
const char* ShapeName(const FieldValue& v) {
  switch (v.v.index()) {
    case 0: return "null";
    case 1: return "a bool";
    case 2: return "an integer";
    case 3: return "a number";
    case 4: return "a string";
    case 5: return "a list";
    default: return "an object";
  }
}


// Numbers as a list: exactly as many as there are targets.
bool Floats(const FieldValue& v, std::initializer_list<float*> out, const char* wanted, FieldWrite& w) {
  const FieldValue::List* l = v.list();
  if (!l || l->size() != out.size()) return WrongShape(v, wanted, w);
  size_t i = 0;
  // Targets are filled as the loop goes, so [1, 2, "x"] for a Vector3 has set x and y before it
  // fails. The reason then describes the whole list, replacing the one the element gave.
  for (float* f : out)
    if (!FromValue((*l)[i++], *f, w)) return WrongShape(v, wanted, w);
  return true;
}

}  // namespace

// Gives null for a value that is no object as well as for an absent name; the first match wins.
// The pointer leads into this value and lasts only as long as that member does.
const FieldValue* FieldValue::member(std::string_view name) const {
  if (const auto* o = std::get_if<Object>(&v))
    for (const auto& [k, e] : *o)
      if (k == name) return &e;
  return nullptr;
}

bool WrongShape(const FieldValue& v, const char* wanted, FieldWrite& w) {
  return w.fail(std::string("expects ") + wanted + ", was given " + ShapeName(v));
}

std::string ToJson(const FieldValue& v) { return ToJsonTree(v).dump(); }

bool ParseJson(std::string_view text, FieldValue& out, std::string& error) {
  Json j;
  // On bad text `out` keeps what it held.
  if (!ParseJsonText(text, j, error)) return false;
  out = FromJsonTree(j);  // recursive, and safe so: the parse bounds the nesting
  return true;
}

// Prepends each ancestor's name on the way up: "c", then "b/c", then "a/b/c".
std::string PathOf(const GameObject& o) {
  std::string path = o.name;
  for (const GameObject* p = o.parent(); p; p = p->parent()) path = p->name + "/" + path;
  return path;
}

FieldValue ToValue(float f) {
  if (!std::isfinite(f)) return static_cast<double>(f);  // JSON has no form for these
  if (f == 0) f = 0;                                      // no "-0.0" for a turned-back angle
  char buf[32];
  // Prints the fewest digits that read back as the same float, then parses them as a double.
  // Casting 0.1f directly would give 0.10000000149011612; this way gives 0.1. to_chars writes no
  // terminator, which strtod needs, so one is added below.
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, f);
  *end = '\0';
  return std::strtod(buf, nullptr);
}
FieldValue ToValue(Vector2 v) { return FieldValue::List{ToValue(v.x), ToValue(v.y)}; }
FieldValue ToValue(Vector3 v) { return FieldValue::List{ToValue(v.x), ToValue(v.y), ToValue(v.z)}; }
FieldValue ToValue(Quaternion q) {
  return FieldValue::List{ToValue(q.x), ToValue(q.y), ToValue(q.z), ToValue(q.w)};
}
FieldValue ToValue(Color c) { return FieldValue::List{ToValue(c.r), ToValue(c.g), ToValue(c.b), ToValue(c.a)}; }
// A reference whose object is gone reads as null, just like one never set.
FieldValue ToValue(const ObjectRef& r) {
  GameObject* o = r.get();
  return o ? FieldValue(PathOf(*o)) : FieldValue();
}

// Only a real bool fits; the integers 0 and 1 are refused.
bool FromValue(const FieldValue& v, bool& out, FieldWrite& w) {
  if (const bool* b = std::get_if<bool>(&v.v)) {
    out = *b;
    return true;
  }
  return WrongShape(v, "a bool", w);
}

// Takes integers only, so 2.0 is refused as "a number". The range is checked before the cast, so
// 3000000000 fails for a 32-bit int instead of wrapping.
template <class Int>
static bool IntFrom(const FieldValue& v, Int& out, FieldWrite& w) {
  const long long* i = std::get_if<long long>(&v.v);
  if (!i) return WrongShape(v, "an integer", w);
  if (*i < std::numeric_limits<Int>::min() || *i > std::numeric_limits<Int>::max())
    return w.fail("integer " + std::to_string(*i) + " is out of range");
  out = static_cast<Int>(*i);
  return true;
}
bool FromValue(const FieldValue& v, int& out, FieldWrite& w) { return IntFrom(v, out, w); }
bool FromValue(const FieldValue& v, long& out, FieldWrite& w) { return IntFrom(v, out, w); }

// Integers are accepted too, since JSON writes a whole number without a point. Above 2^53 they may
// round: 9007199254740993 becomes 9007199254740992.
bool FromValue(const FieldValue& v, double& out, FieldWrite& w) {
  if (const long long* i = std::get_if<long long>(&v.v)) {
    out = static_cast<double>(*i);
    return true;
  }
  if (const double* d = std::get_if<double>(&v.v)) {
    out = *d;
    return true;
  }
  return WrongShape(v, "a number", w);
}
bool FromValue(const FieldValue& v, float& out, FieldWrite& w) {
  double d = 0;
  if (!FromValue(v, d, w)) return false;
  // Checked while still a double, because casting a value outside float's range is undefined; 1e39
  // stops here.
  if (std::fabs(d) > std::numeric_limits<float>::max()) return w.fail("number is too large for a float");
  out = static_cast<float>(d);
  return true;
}
bool FromValue(const FieldValue& v, std::string& out, FieldWrite& w) {
  if (const std::string* s = v.string()) {
    out = *s;
    return true;
  }
  return WrongShape(v, "a string", w);
}
bool FromValue(const FieldValue& v, Vector2& out, FieldWrite& w) {
  return Floats(v, {&out.x, &out.y}, "a list of 2 numbers", w);
}
bool FromValue(const FieldValue& v, Vector3& out, FieldWrite& w) {
  return Floats(v, {&out.x, &out.y, &out.z}, "a list of 3 numbers", w);
}
// The order x, y, z, w must match the one ToValue writes.
bool FromValue(const FieldValue& v, Quaternion& out, FieldWrite& w) {
  return Floats(v, {&out.x, &out.y, &out.z, &out.w}, "a list of 4 numbers", w);
}
bool FromValue(const FieldValue& v, Color& out, FieldWrite& w) {
  return Floats(v, {&out.r, &out.g, &out.b, &out.a}, "a list of 4 numbers", w);
}

// Null is a success with `out` null, so callers must use the return value, not the pointer, to
// tell a cleared reference from a path that names nothing.
bool ObjectAt(const FieldValue& v, GameObject*& out, FieldWrite& w) {
  if (v.isNull()) {
    out = nullptr;
    return true;
  }
  const std::string* path = v.string();
  if (!path) return WrongShape(v, "a scene path or null", w);
  out = w.world.Find(*path);
  if (!out) return w.fail("no object at " + *path);
  return true;
}

bool FromValue(const FieldValue& v, ObjectRef& out, FieldWrite& w) {
  GameObject* o = nullptr;
  // `out` is assigned only after the lookup succeeds, so a failed write keeps the old reference.
  if (!ObjectAt(v, o, w)) return false;
  out = ObjectRef(o);
  return true;
}

namespace {
// Depth first: the fields of this object's own behaviours come before its children's. Fields
// without a find_asset function are passed over. The result shares ownership of the asset, with
// its type erased; the caller casts it back to the type it asked for.
AssetPtr AssetUnder(GameObject& o, std::type_index type, std::string_view name) {
  for (Behaviour* b : BehavioursOf(o))
    for (const Field& f : b->ops().fields())
      if (f.find_asset)
        if (AssetPtr p = f.find_asset(b, type, name)) return p;
  for (size_t i = 0; i < o.childCount(); ++i)
    if (GameObject* c = o.child(i))
      if (AssetPtr p = AssetUnder(*c, type, name)) return p;
  return nullptr;
}
}  // namespace

// Where several assets share a type and name, the first one met wins, going through the roots in
// the order World::Roots gives them.
AssetPtr FindAsset(World& world, std::type_index type, std::string_view name) {
  for (GameObject* r : world.Roots())
    if (AssetPtr p = AssetUnder(*r, type, name)) return p;
  return nullptr;
}

// Returns a separate list of pointers, so a behaviour joining the object does not disturb a
// caller's loop. The object still owns the behaviours.
std::vector<Behaviour*> BehavioursOf(GameObject& o) {
  std::vector<Behaviour*> out;
  for (const auto& b : o.behaviours())
    if (o.Owns(b.get(), b->instanceId())) out.push_back(b.get());  // not the ones being removed
  return out;
}

}  // namespace ws
