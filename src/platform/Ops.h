#pragma once
// Named operations: each behaviour class lists, in one static Register function, the member
// functions that messages, delayed calls, bindings and animation events may reach by name.
#include <functional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <variant>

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
  const char* type_name() const { return type_name_; }
  void set_type_name(const char* n) { type_name_ = n; }

 private:
  const char* type_name_ = "";
  std::unordered_map<std::string, Op, StringHash, std::equal_to<>> ops_;
};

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
  // A handler overloaded on its argument: it is handed whatever the caller sent, nothing
  // included, and tells the cases apart itself.
  Ops& add(std::string name, void (T::*f)(const Arg&)) {
    return put(std::move(name), ArgKind::None, [f](Behaviour& b, const Arg& a) { (self(b).*f)(a); });
  }

 private:
  static T& self(Behaviour& b) { return static_cast<T&>(b); }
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
    t.set_type_name(typeid(T).name());
    if constexpr (HasRegister<T>) {
      Ops<T> ops(t);
      T::Register(ops);
    }
    return t;
  }();
  return table;
}

}  // namespace ws
