// The process's HTTP library: opened and set up once, on the first request,
// and taken down when the owner goes. The program (or a test) owns one
// CurlGlobal for its whole life instead of leaving it to a static.
#pragma once

#include <memory>
#include <mutex>
#include <string>

namespace eng {

class CurlLibrary;

class CurlGlobal {
 public:
  static constexpr const char* kLibraryFile = "libcurl.so.4";

  // Opens nothing yet. fileName names the library to open.
  explicit CurlGlobal(std::string fileName = kLibraryFile);
  // Every client of this library must be gone.
  ~CurlGlobal();
  CurlGlobal(const CurlGlobal&) = delete;
  CurlGlobal& operator=(const CurlGlobal&) = delete;

  // The library, opened and set up on the first call from whichever thread
  // makes it (other callers wait for that); null when it cannot be, and
  // why() says why. Requests then fail.
  const CurlLibrary* library() const;
  const std::string& why() const { return why_; }

 private:
  std::string fileName_;
  mutable std::once_flag once_;
  mutable std::unique_ptr<CurlLibrary> library_;
  mutable std::string why_;
};

}  // namespace eng
