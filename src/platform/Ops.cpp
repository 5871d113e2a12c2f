#include "platform/Ops.h"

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

ArgKind KindOf(const Arg& a) { return static_cast<ArgKind>(a.index()); }

bool Op::Call(Behaviour& b, const Arg& a) const {
  ArgKind given = KindOf(a);
  if (kind == ArgKind::None || kind == given) {
    call(b, a);
    return true;
  }
  if (kind == ArgKind::Float && given == ArgKind::Int) {
    call(b, Arg{static_cast<float>(std::get<int>(a))});
    return true;
  }
  return false;
}

}  // namespace ws
