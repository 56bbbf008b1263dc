#include "platform/base/shared_library.h"

#include <dlfcn.h>

namespace eng {

namespace {

std::string lastError() {
  const char* text = dlerror();
  return text ? text : "unknown error";
}

}  // namespace

void SharedLibrary::Closer::operator()(void* handle) const { dlclose(handle); }

SharedLibrary::SharedLibrary(void* handle, std::string name) : handle_(handle), name_(std::move(name)) {}

std::optional<SharedLibrary> SharedLibrary::open(const std::string& name, std::string& error) {
  // Symbols are resolved now, so a missing one is found here rather than
  // at the first call; they stay local, so nothing else binds to them. The
  // code stays mapped until the process ends, even once closed: libraries
  // leave threads (a name lookup still running) and exit handlers behind
  // that must still find it.
  void* handle = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
  if (!handle) {
    error = lastError();
    return std::nullopt;
  }
  return SharedLibrary(handle, name);
}

void* SharedLibrary::find(const char* symbol) {
  void* address = dlsym(handle_.get(), symbol);
  if (!address) missing_.emplace_back(symbol);
  return address;
}

std::string SharedLibrary::missing() const {
  std::string text = name_ + " lacks ";
  for (std::size_t i = 0; i < missing_.size(); ++i) text += (i ? ", " : "") + missing_[i];
  return text;
}

}  // namespace eng
