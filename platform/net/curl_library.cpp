#include "platform/net/curl_library.h"

namespace eng {

std::unique_ptr<CurlLibrary> CurlLibrary::load(const std::string& fileName, std::string& error) {
  std::optional<SharedLibrary> opened = SharedLibrary::open(fileName, error);
  if (!opened) return nullptr;
  std::unique_ptr<CurlLibrary> curl(new CurlLibrary(std::move(*opened)));
  SharedLibrary& lib = curl->library_;
  decltype(&curl_global_init) globalInit = nullptr;
  const bool complete =
      lib.bind(globalInit, "curl_global_init") & lib.bind(curl->globalCleanup_, "curl_global_cleanup") &
      lib.bind(curl->easyInit, "curl_easy_init") & lib.bind(curl->easyCleanup, "curl_easy_cleanup") &
      lib.bind(curl->easyReset, "curl_easy_reset") & lib.bind(curl->easySetopt, "curl_easy_setopt") &
      lib.bind(curl->easyPerform, "curl_easy_perform") & lib.bind(curl->easyGetinfo, "curl_easy_getinfo") &
      lib.bind(curl->easyStrerror, "curl_easy_strerror");
  if (!complete) {
    error = lib.missing();
    return nullptr;
  }
  // Since 7.84 the set-up is safe while other threads run; the first request
  // makes it, on a transfer thread, and CurlGlobal makes sure only once.
  if (globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
    error = fileName + " refused to start";
    curl->globalCleanup_ = nullptr;
    return nullptr;
  }
  return curl;
}

CurlLibrary::~CurlLibrary() {
  if (globalCleanup_) globalCleanup_();
}

}  // namespace eng
