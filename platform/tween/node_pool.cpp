/*
 * Serves a request from the free list of its size, then from that size's newest block, or from the
 * heap when it is zero or too large. The pool deletes itself once it is abandoned and no
 * allocation is live.
 */
#include "platform/tween/node_pool.h"

namespace eng::detail {

static_assert(NodePool::kCell >= alignof(std::max_align_t) && NodePool::kCell % alignof(std::max_align_t) == 0,
              "every cell is aligned for any tween");

void* NodePool::allocate(std::size_t bytes) {
  ++live_;
  if (bytes == 0 || bytes > kLargestCell) return ::operator new(bytes);
  Size& size = sizes_[(bytes - 1) / kCell];
  // 20 bytes picks index 1 and a 32-byte cell, shared by requests of 17 to 32.
  const std::size_t cell = ((bytes - 1) / kCell + 1) * kCell;
  if (FreeCell* c = size.free) {
    size.free = c->next;
    return c;
  }
  if (size.blocks.empty() || size.usedInLast + cell > kBlockBytes) {
    // operator new[] of bytes is aligned for any object of that size.
    size.blocks.push_back(std::make_unique<std::byte[]>(kBlockBytes));
    size.usedInLast = 0;
  }
  void* p = size.blocks.back().get() + size.usedInLast;
  size.usedInLast += cell;
  return p;
}

void NodePool::release(void* p, std::size_t bytes) noexcept {
  if (!p) return;
  if (bytes == 0 || bytes > kLargestCell) {
    ::operator delete(p);
  } else {
    // bytes must match the allocate call, since it alone picks the list.
    Size& size = sizes_[(bytes - 1) / kCell];
    size.free = ::new (p) FreeCell{size.free};
  }
  if (--live_ == 0 && abandoned_) delete this;
}

void NodePool::abandon() noexcept {
  abandoned_ = true;
  if (live_ == 0) delete this;
}

}  // namespace eng::detail
