// The HTTP library's functions the client uses, from libcurl opened at run
// time (see SharedLibrary for why it is not linked). Only the client's own
// sources see this header, and with it the library's.
#pragma once

#include <curl/curl.h>

#include <memory>
#include <string>

#include "platform/base/shared_library.h"

namespace eng {

class CurlLibrary {
 public:
  // Opens the library and sets it up for the process; null, with the reason
  // in error, when it is missing, lacks a function or refuses to start.
  static std::unique_ptr<CurlLibrary> load(const std::string& fileName, std::string& error);
  // Takes the set-up down again; every transfer handle must be gone.
  ~CurlLibrary();
  CurlLibrary(const CurlLibrary&) = delete;
  CurlLibrary& operator=(const CurlLibrary&) = delete;

  decltype(&curl_easy_init) easyInit = nullptr;
  decltype(&curl_easy_cleanup) easyCleanup = nullptr;
  decltype(&curl_easy_reset) easyReset = nullptr;
  decltype(&curl_easy_setopt) easySetopt = nullptr;
  decltype(&curl_easy_perform) easyPerform = nullptr;
  decltype(&curl_easy_getinfo) easyGetinfo = nullptr;
  decltype(&curl_easy_strerror) easyStrerror = nullptr;

 private:
  explicit CurlLibrary(SharedLibrary library) : library_(std::move(library)) {}

  SharedLibrary library_;
  decltype(&curl_global_cleanup) globalCleanup_ = nullptr;
};

}  // namespace eng
