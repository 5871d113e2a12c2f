/*
 * Serves small blocks from one free list per size class, cutting a new slab when a list is empty.
 * Freed slots return to their list; slabs last as long as the pool.
 */
#include "platform/SlabPool.h"

#include <new>

namespace ws {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPlainHeap = true;
#else
constexpr bool kPlainHeap = false;
#endif

void* SlabPool::Allocate(size_t size) {
  // Rounds up to 16-byte steps: 40 bytes gives class 3, a 48-byte slot.
  size_t cls = (size + kGranule - 1) / kGranule;
  if (kPlainHeap || cls * kGranule > kMaxSmall) return ::operator new(size);
  auto& list = free_[cls];
  if (list.empty()) {
    size_t slot = cls * kGranule;
    slabs_.push_back(std::make_unique<std::byte[]>(slot * kSlotsPerSlab));
    std::byte* base = slabs_.back().get();
    for (size_t i = kSlotsPerSlab; i-- > 0;) list.push_back(base + i * slot);  // hand out in address order
  }
  void* p = list.back();
  list.pop_back();
  return p;
}

// The size must match the one allocated, since it picks the list.
void SlabPool::Free(void* p, size_t size) {
  size_t cls = (size + kGranule - 1) / kGranule;
  if (kPlainHeap || cls * kGranule > kMaxSmall) {
    ::operator delete(p);
    return;
  }
  free_[cls].push_back(p);
}

}  // namespace ws
