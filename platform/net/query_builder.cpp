/*
 * Both names and values go through percentEncode, so a "&" or "=" inside a value arrives as %26 or
 * %3D and cannot split or end a pair.
 */
#include "platform/net/query_builder.h"

#include "platform/net/percent_encode.h"

namespace eng {

QueryBuilder& QueryBuilder::add(std::string_view name, std::string_view value) {
  if (!query_.empty()) query_.push_back('&');
  query_ += percentEncode(name);
  query_.push_back('=');
  query_ += percentEncode(value);
  return *this;
}

std::string QueryBuilder::url(std::string_view base) const {
  std::string out(base);
  if (!query_.empty()) {
    out.push_back('?');
    out += query_;
  }
  return out;
}

}  // namespace eng
