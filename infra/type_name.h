// The readable name of a C++ type without its namespaces, for the names of
// the objects that single-instance components create and for their traces.
#pragma once

#include <string>
#include <typeinfo>

namespace glyph {

// "glyph::MainThreadDispatcher" gives "MainThreadDispatcher"; template
// arguments are kept as the compiler spells them.
std::string unqualifiedTypeName(const std::type_info& type);

template <class T>
const std::string& typeNameOf() {
  static const std::string name = unqualifiedTypeName(typeid(T));
  return name;
}

}  // namespace glyph
