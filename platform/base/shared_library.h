// A shared library opened while the program runs. The big optional ones
// (sound mixing, HTTP with its TLS tree) are opened on first use instead of
// being linked: a linked library is mapped and resolved, with everything it
// needs, before the game can draw its first frame.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

namespace eng {

class SharedLibrary {
 public:
  // The library of that file name (a soname such as "libz.so.1", looked up
  // where the system keeps its libraries), or empty with the reason in error.
  // Once opened, a library stays in the process until it ends.
  static std::optional<SharedLibrary> open(const std::string& name, std::string& error);

  // Points fn at the library's function of that name; false, and the name
  // kept for missing(), when the library has none.
  template <class Function>
  bool bind(Function*& fn, const char* symbol) {
    static_assert(std::is_function_v<Function>, "only functions are bound");
    void* address = find(symbol);
    fn = reinterpret_cast<Function*>(address);
    return address != nullptr;
  }
  // "libz.so.1 lacks inflate, deflate": the functions asked for that were
  // not found, with the library's name.
  std::string missing() const;

 private:
  struct Closer {
    void operator()(void* handle) const;
  };

  SharedLibrary(void* handle, std::string name);
  void* find(const char* symbol);

  std::unique_ptr<void, Closer> handle_;
  std::string name_;
  std::vector<std::string> missing_;
};

}  // namespace eng
