// The process-wide set-up of the HTTP library. It must happen once, before any
// request and while no other thread runs, so the program (or a test) owns one
// CurlGlobal for its whole life instead of leaving it to a static initialiser.
#pragma once

namespace eng {

class CurlGlobal {
 public:
  CurlGlobal();
  ~CurlGlobal();
  CurlGlobal(const CurlGlobal&) = delete;
  CurlGlobal& operator=(const CurlGlobal&) = delete;

  // False when the library refused to start; clients then fail every request.
  bool ready() const { return ready_; }

 private:
  bool ready_ = false;
};

}  // namespace eng
