#pragma once
// Behaviours of one world come from slabs of equal-sized slots, so the frame walk over them
// touches a few dense pages instead of objects scattered across the heap. Sanitizer builds
// use the plain heap so that use-after-free is still caught.
#include <cstddef>
#include <memory>
#include <vector>

namespace ws {

class SlabPool {
 public:
  SlabPool() = default;
  SlabPool(const SlabPool&) = delete;
  SlabPool& operator=(const SlabPool&) = delete;

  void* Allocate(size_t size);
  void Free(void* p, size_t size);

 private:
  static constexpr size_t kGranule = 16;
  static constexpr size_t kMaxSmall = 1024;
  static constexpr size_t kSlotsPerSlab = 64;
  std::vector<void*> free_[kMaxSmall / kGranule + 1];
  std::vector<std::unique_ptr<std::byte[]>> slabs_;
};

}  // namespace ws
