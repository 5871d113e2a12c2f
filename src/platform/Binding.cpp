/*
 * Makes control bindings by looking an operation up by name once, then calls it on each Invoke
 * with the stored or the sent argument.
 */
#include "platform/Binding.h"

#include <fmt/format.h>

#include "platform/World.h"

namespace ws {

Binding Binding::Make(Behaviour& target, std::string_view op, Arg fixed) {
  Binding b;
  b.name_ = std::string(op);
  b.op_ = target.ops().find(op);
  if (!b.op_) {
    target.world().log().Error(
        fmt::format("Binding: {} on {} has no operation named {}", target.typeName(),
                    target.gameObject().name, op));
    // Keeps its name but has no operation, so valid() is false and Invoke does nothing.
    return b;
  }
  b.target_ = Ref<Behaviour>(&target);
  b.fixed_ = std::move(fixed);
  return b;
}

Binding Binding::Dynamic(Behaviour& target, std::string_view op) {
  Binding b = Make(target, op);
  b.dynamic_ = true;
  return b;
}

void Binding::Invoke(const Arg& sent) const {
  Behaviour* t = target_.get();
  // A target that no longer exists turns the call into a quiet no-op.
  if (!t || !op_) return;
  const Arg& a = dynamic_ ? sent : fixed_;
  if (!op_->Call(*t, a))
    t->world().log().Error(fmt::format("Binding {}: it takes {}, was given {}", name_,
                                       ArgKindName(op_->kind), ArgKindName(KindOf(a))));
}

}  // namespace ws
