// A typed registry of the engine services a world offers its components
// (clock, tweens, input, sound...). The owner of the services outlives the
// world; components look them up instead of reaching for globals.
#pragma once

#include <cassert>
#include <typeindex>
#include <unordered_map>

namespace eng {

class Services {
 public:
  template <class S>
  void provide(S& service) {
    entries_[std::type_index(typeid(S))] = &service;
  }
  template <class S>
  void withdraw() {
    entries_.erase(std::type_index(typeid(S)));
  }
  // Null when nobody provides S.
  template <class S>
  S* find() const {
    auto it = entries_.find(std::type_index(typeid(S)));
    return it == entries_.end() ? nullptr : static_cast<S*>(it->second);
  }
  // For services a component cannot work without; a missing one is a
  // programming error of whoever set up the world.
  template <class S>
  S& get() const {
    S* s = find<S>();
    assert(s && "service not provided");
    return *s;
  }

 private:
  std::unordered_map<std::type_index, void*> entries_;
};

}  // namespace eng
