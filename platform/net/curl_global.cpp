/*
 * Loads the HTTP library on the first call to library() and gives later callers the same result,
 * null after a failed load included.
 */
#include "platform/net/curl_global.h"

#include "platform/net/curl_library.h"

namespace eng {

CurlGlobal::CurlGlobal(std::string fileName) : fileName_(std::move(fileName)) {}

// Defined here, where CurlLibrary is a complete type that unique_ptr can delete.
CurlGlobal::~CurlGlobal() = default;

const CurlLibrary* CurlGlobal::library() const {
  std::call_once(once_, [this] { library_ = CurlLibrary::load(fileName_, why_); });
  return library_.get();
}

}  // namespace eng
