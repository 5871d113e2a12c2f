/*
 * Matches arguments to named operations and runs them, stores a class's fields, and keeps a
 * process-wide list of tables by class name. A table needs its name set before it is listed, since
 * that name is the key. The list holds plain pointers, so a table must outlive its use there, as
 * the statics in OpTableOf do.
 */
#include "platform/Ops.h"

#include <cxxabi.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>

#include "platform/Behaviour.h"
#include "platform/Log.h"

namespace ws {

const char* ArgKindName(ArgKind k) {
  switch (k) {
    case ArgKind::None: return "nothing";
    case ArgKind::Int: return "int";
    case ArgKind::Float: return "float";
    case ArgKind::Bool: return "bool";
    case ArgKind::String: return "string";
    case ArgKind::Object: return "object";
  }
  return "?";
}

// The cast works only while ArgKind lists its kinds in the same order as the alternatives of Arg.
ArgKind KindOf(const Arg& a) { return static_cast<ArgKind>(a.index()); }

// Must accept exactly what Call accepts, including an int for a float.
bool Op::Takes(const Arg& a) const {
  ArgKind given = KindOf(a);
  return kind == ArgKind::None || kind == given || (kind == ArgKind::Float && given == ArgKind::Int);
}

bool Op::Call(Behaviour& b, const Arg& a) const {
  LogSource source(b.typeName());
  ArgKind given = KindOf(a);
  if (kind == ArgKind::None || kind == given) {
    call(b, a);
    return true;
  }
  if (kind == ArgKind::Float && given == ArgKind::Int) {
    // The registered wrapper reads the argument with std::get<float>, which would throw on an int,
    // so 3 is passed on as 3.0f.
    call(b, Arg{static_cast<float>(std::get<int>(a))});
    return true;
  }
  return false;
}

const Field* OpTable::field(std::string_view name) const {
  for (const Field& f : fields_)
    if (f.name == name) return &f;
  return nullptr;
}

void OpTable::addField(Field f) {
  for (Field& old : fields_)
    if (old.name == f.name) {
      // Replacing in place keeps the field's position in registration order.
      old = std::move(f);
      return;
    }
  fields_.push_back(std::move(f));
}

// Done once per class, when its table is built: "ws::(anonymous namespace)::Door" -> "Door".
void OpTable::set_typeName(const char* mangled) {
  int status = 0;
  // __cxa_demangle returns a malloc'd buffer, hence std::free as the deleter.
  std::unique_ptr<char, void (*)(void*)> plain(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                               std::free);
  std::string full = status == 0 && plain ? plain.get() : mangled;
  // Stops the scope search at template arguments: "ws::Box<ws::Item>" becomes "Box<ws::Item>", not
  // "Item>".
  size_t cut = full.find('<');
  size_t scope = full.rfind("::", cut);
  type_name_ = scope == std::string::npos ? full : full.substr(scope + 2);
}

namespace {
struct TableList {
  std::mutex mutex;
  std::map<std::string, const OpTable*, std::less<>> by_name;
};
TableList& Tables() {
  // Built on first use, so tables listed during static initialization find it ready.
  static TableList list;
  return list;
}
}  // namespace

void ListOpTable(const OpTable& t) {
  TableList& list = Tables();
  std::lock_guard lock(list.mutex);
  list.by_name.emplace(t.typeName(), &t);  // the first class of a name keeps it
}

const OpTable* FindOpTable(std::string_view type_name) {
  TableList& list = Tables();
  std::lock_guard lock(list.mutex);
  auto it = list.by_name.find(type_name);
  return it == list.by_name.end() ? nullptr : it->second;
}

}  // namespace ws
