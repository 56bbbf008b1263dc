// A typed registry of the engine services a world offers its components
// (clock, tweens, input, sound...). The owner of the services outlives the
// world; components look them up instead of reaching for globals.
#pragma once

#include <cstdio>
#include <cstdlib>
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
  // The one way to reach a service the engine always provides (clock,
  // tweens, routines, input, log, store): callers never test for it. A world
  // set up without one is a programming error of whoever set it up, and
  // stops the program at once with the service's name, in every build.
  // Services that may really be missing (OS, sound, haptics, network) are
  // reached with find() and their absence handled.
  template <class S>
  S& get() const {
    S* s = find<S>();
    if (!s) missing(typeid(S).name());
    return *s;
  }

 private:
  [[noreturn]] static void missing(const char* type) {
    std::fprintf(stderr, "a component asked for a service its world does not provide: %s\n", type);
    std::abort();
  }

  std::unordered_map<std::type_index, void*> entries_;
};

}  // namespace eng
