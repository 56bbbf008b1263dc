#include "infra/type_name.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace glyph {

std::string unqualifiedTypeName(const std::type_info& type) {
  int status = 0;
  std::unique_ptr<char, decltype(&std::free)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                        &std::free);
  std::string full = status == 0 && demangled ? std::string(demangled.get()) : std::string(type.name());
  // Cut the namespaces of the outermost name only: the last "::" before any
  // template argument list.
  const auto args = full.find('<');
  const auto cut = full.rfind("::", args == std::string::npos ? std::string::npos : args);
  return cut == std::string::npos ? full : full.substr(cut + 2);
}

}  // namespace glyph
