// Where a tween manager keeps its tweens: blocks of contiguous memory cut
// into cells of a few sizes, handed out in the order tweens are made and
// taken back when the last handle to a tween lets go, so a handle may
// outlive its manager. Playing a frame then walks the tweens through memory
// in order instead of all over the heap. Internal to the tween library.
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <new>
#include <vector>

namespace eng::detail {

class NodePool {
 public:
  // Cells are multiples of this; larger requests go to the heap.
  static constexpr std::size_t kCell = 16;
  static constexpr std::size_t kLargestCell = 32 * kCell;
  static constexpr std::size_t kBlockBytes = std::size_t{64} << 10;

  // The manager's pool: it goes when the manager has let go of it and the
  // last of its tweens is released, whichever comes last.
  class Owner {
   public:
    Owner() : pool_(new NodePool) {}
    ~Owner() { pool_->abandon(); }
    Owner(const Owner&) = delete;
    Owner& operator=(const Owner&) = delete;
    NodePool* get() const { return pool_; }

   private:
    NodePool* pool_;
  };

  NodePool(const NodePool&) = delete;
  NodePool& operator=(const NodePool&) = delete;

  void* allocate(std::size_t bytes);
  void release(void* p, std::size_t bytes) noexcept;

 private:
  NodePool() = default;
  ~NodePool() = default;
  void abandon() noexcept;

  struct FreeCell {
    FreeCell* next;
  };
  struct Size {
    std::vector<std::unique_ptr<std::byte[]>> blocks;
    std::size_t usedInLast = 0;  // bytes of the last block handed out
    FreeCell* free = nullptr;
  };
  std::array<Size, kLargestCell / kCell> sizes_;
  std::size_t live_ = 0;  // allocations not yet released
  bool abandoned_ = false;
};

// Lets std::allocate_shared place a tween and its count in a pool. It holds
// only the pool's address, which each tween keeps with its count: the
// fewer bytes there, the fewer a step reads.
template <class T>
class PoolAllocator {
 public:
  using value_type = T;

  explicit PoolAllocator(NodePool* pool) : pool_(pool) {}
  template <class U>
  PoolAllocator(const PoolAllocator<U>& other) : pool_(other.pool()) {}  // NOLINT: rebinding converts

  T* allocate(std::size_t n) { return static_cast<T*>(pool_->allocate(n * sizeof(T))); }
  void deallocate(T* p, std::size_t n) noexcept { pool_->release(p, n * sizeof(T)); }

  NodePool* pool() const { return pool_; }
  template <class U>
  bool operator==(const PoolAllocator<U>& other) const {
    return pool_ == other.pool();
  }

 private:
  NodePool* pool_;
};

}  // namespace eng::detail
