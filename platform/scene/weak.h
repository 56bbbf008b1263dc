// Non-owning references to scene objects and components that turn empty the
// moment their target is destroyed, so nothing acts on a dead object.
#pragma once

#include <memory>

namespace eng {

// The liveness token an object or component hands out; destroying the target
// resets its token and every Weak to it reads empty from then on.
struct LifeToken {};

template <class T>
class Weak {
 public:
  Weak() = default;
  Weak(T* target, const std::shared_ptr<LifeToken>& token) : ptr_(target), token_(token) {}
  template <class U>
  Weak(const Weak<U>& other) : ptr_(other.ptr_), token_(other.token_) {}  // NOLINT: converts like a pointer

  T* get() const { return token_.expired() ? nullptr : ptr_; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool expired() const { return token_.expired(); }
  void reset() {
    ptr_ = nullptr;
    token_.reset();
  }
  // True when both refer to the same target, dead or alive.
  bool sameTarget(const T* other) const { return ptr_ == other; }

 private:
  template <class U>
  friend class Weak;
  T* ptr_ = nullptr;
  std::weak_ptr<LifeToken> token_;
};

}  // namespace eng
