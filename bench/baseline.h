#pragma once
// Plain C++ baselines. The objects are made in another file so the compiler cannot see their
// type at the call site: the loop pays for real virtual calls, as the frame walk does.
#include <memory>

namespace ws::bench {

struct Base {
  virtual ~Base() = default;
  virtual void Update() = 0;
};

std::unique_ptr<Base> MakePlain();

}  // namespace ws::bench
