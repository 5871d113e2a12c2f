#pragma once
// Named operations: each behaviour class lists, in one static Register function, the member
// functions that messages, delayed calls, bindings and animation events may reach by name,
// and the public fields (and class-wide statics) that the console reads and writes.
#include <functional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <variant>
#include <vector>

#include "platform/Fields.h"
#include "platform/Handle.h"

namespace ws {

class Behaviour;

using Arg = std::variant<std::monostate, int, float, bool, std::string, ObjectRef>;
enum class ArgKind { None, Int, Float, Bool, String, Object };

const char* ArgKindName(ArgKind k);
ArgKind KindOf(const Arg& a);

struct Op {
  ArgKind kind = ArgKind::None;
  std::function<void(Behaviour&, const Arg&)> call;
  // Calls the operation if the argument fits (an operation without a parameter ignores it;
  // an int is accepted where a float is wanted). Returns false on a mismatch.
  bool Call(Behaviour& b, const Arg& a) const;
  bool Takes(const Arg& a) const;
};

// A public field: read as a value, written from one as an inspector would (nothing else
// runs). A static field belongs to the class; it is read and written without a behaviour.
struct Field {
  std::string name;
  bool isStatic = false;
  std::function<FieldValue(const Behaviour*)> get;
  std::function<bool(Behaviour*, const FieldValue&, FieldWrite&)> set;  // empty: read only
  // The clip or sprite of that type and name the field holds, if it holds one.
  std::function<AssetPtr(const Behaviour*, std::type_index, std::string_view)> find_asset;
};

struct StringHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

class OpTable {
 public:
  const Op* find(std::string_view name) const {
    auto it = ops_.find(name);
    return it == ops_.end() ? nullptr : &it->second;
  }
  void add(std::string name, Op op) { ops_[std::move(name)] = std::move(op); }
  size_t size() const { return ops_.size(); }

  const Field* field(std::string_view name) const;
  void addField(Field f);
  const std::vector<Field>& fields() const { return fields_; }  // in registration order

  // The plain class name ("GameManager"): what the console and the trace call the type.
  const char* typeName() const { return type_name_.c_str(); }
  void set_typeName(const char* mangled);

 private:
  std::string type_name_;
  std::unordered_map<std::string, Op, StringHash, std::equal_to<>> ops_;
  std::vector<Field> fields_;
};

// Every table built so far, by plain class name: how a static field is found without an
// instance. A class with static fields builds its table at start-up (see ListOpTable).
const OpTable* FindOpTable(std::string_view type_name);
void ListOpTable(const OpTable& t);

template <class T>
class Ops {
 public:
  explicit Ops(OpTable& t) : t_(t) {}

  Ops& add(std::string name, void (T::*f)()) {
    return put(std::move(name), ArgKind::None, [f](Behaviour& b, const Arg&) { (self(b).*f)(); });
  }
  Ops& add(std::string name, void (T::*f)(int)) {
    return put(std::move(name), ArgKind::Int,
               [f](Behaviour& b, const Arg& a) { (self(b).*f)(std::get<int>(a)); });
  }
  Ops& add(std::string name, void (T::*f)(float)) {
    return put(std::move(name), ArgKind::Float,
               [f](Behaviour& b, const Arg& a) { (self(b).*f)(std::get<float>(a)); });
  }
  Ops& add(std::string name, void (T::*f)(bool)) {
    return put(std::move(name), ArgKind::Bool,
               [f](Behaviour& b, const Arg& a) { (self(b).*f)(std::get<bool>(a)); });
  }
  Ops& add(std::string name, void (T::*f)(std::string)) {
    return put(std::move(name), ArgKind::String,
               [f](Behaviour& b, const Arg& a) { (self(b).*f)(std::get<std::string>(a)); });
  }
  Ops& add(std::string name, void (T::*f)(const std::string&)) {
    return put(std::move(name), ArgKind::String,
               [f](Behaviour& b, const Arg& a) { (self(b).*f)(std::get<std::string>(a)); });
  }
  Ops& add(std::string name, void (T::*f)(ObjectRef)) {
    return put(std::move(name), ArgKind::Object,
               [f](Behaviour& b, const Arg& a) { (self(b).*f)(std::get<ObjectRef>(a)); });
  }
  // An enumeration travels as its number.
  template <class E>
    requires std::is_enum_v<E>
  Ops& add(std::string name, void (T::*f)(E)) {
    return put(std::move(name), ArgKind::Int,
               [f](Behaviour& b, const Arg& a) { (self(b).*f)(static_cast<E>(std::get<int>(a))); });
  }
  // A handler overloaded on its argument: it is handed whatever the caller sent, nothing
  // included, and tells the cases apart itself.
  Ops& add(std::string name, void (T::*f)(const Arg&)) {
    return put(std::move(name), ArgKind::None, [f](Behaviour& b, const Arg& a) { (self(b).*f)(a); });
  }

  // A public data member.
  template <Readable M>
  Ops& field(std::string name, M T::*m) {
    Field f{std::move(name), false, [m](const Behaviour* b) { return ToValue(cself(b).*m); }, {}, {}};
    if constexpr (Writable<M>)
      f.set = [m](Behaviour* b, const FieldValue& v, FieldWrite& w) { return write(self(*b).*m, v, w); };
    f.find_asset = [m](const Behaviour* b, std::type_index type, std::string_view n) {
      return AssetIn(cself(b).*m, type, n);
    };
    t_.addField(std::move(f));
    return *this;
  }
  // A data member whose writes go through a setter (one that clamps, say).
  template <Readable M, class P>
  Ops& field(std::string name, M T::*m, void (T::*setter)(P)) {
    return property(std::move(name), [m](const T& t) { return t.*m; }, setter);
  }
  // A value behind a getter and a setter.
  template <class M, class P>
  Ops& property(std::string name, M (T::*getter)() const, void (T::*setter)(P)) {
    return property(std::move(name), [getter](const T& t) { return (t.*getter)(); }, setter);
  }
  // Class-wide state: `ops.staticField("level_no", &GameManager::level_no)`.
  template <Readable M>
  Ops& staticField(std::string name, M* p) {
    Field f{std::move(name), true, [p](const Behaviour*) { return ToValue(*p); }, {}, {}};
    if constexpr (Writable<M>)
      f.set = [p](Behaviour*, const FieldValue& v, FieldWrite& w) { return write(*p, v, w); };
    t_.addField(std::move(f));
    return *this;
  }

 private:
  static T& self(Behaviour& b) { return static_cast<T&>(b); }
  static const T& cself(const Behaviour* b) { return *static_cast<const T*>(b); }
  // Decodes into a copy so that a value that does not fit leaves the field as it was.
  template <class M>
  static bool write(M& target, const FieldValue& v, FieldWrite& w) {
    M copy = target;
    if (!FromValue(v, copy, w)) return false;
    target = std::move(copy);
    return true;
  }
  template <class Get, class P>
  Ops& property(std::string name, Get get, void (T::*setter)(P)) {
    using M = std::decay_t<P>;
    Field f{std::move(name), false, [get](const Behaviour* b) { return ToValue(get(cself(b))); },
            [get, setter](Behaviour* b, const FieldValue& v, FieldWrite& w) {
              M copy = get(self(*b));
              if (!FromValue(v, copy, w)) return false;
              (self(*b).*setter)(std::move(copy));
              return true;
            },
            {}};
    t_.addField(std::move(f));
    return *this;
  }
  Ops& put(std::string name, ArgKind k, std::function<void(Behaviour&, const Arg&)> fn) {
    t_.add(std::move(name), Op{k, std::move(fn)});
    return *this;
  }
  OpTable& t_;
};

template <class T>
concept HasRegister = requires(Ops<T>& o) { T::Register(o); };

// The table of one class, built once from its Register function.
template <class T>
const OpTable& OpTableOf() {
  static const OpTable table = [] {
    OpTable t;
    t.set_typeName(typeid(T).name());
    if constexpr (HasRegister<T>) {
      Ops<T> ops(t);
      T::Register(ops);
    }
    return t;
  }();
  static const bool listed = (ListOpTable(table), true);
  (void)listed;
  return table;
}

}  // namespace ws
