// How the attribution tracker verifies a signed request, written from its
// rule rather than from the game's code: the first five characters of the
// id, the signature checked over the sorted plain values with that prefix
// standing for rd. The tracker test servers of both reports use it.
#pragma once

#include <map>
#include <string>

#include "analytics/md5_sum.h"

namespace glyph::testing {

// The first five characters of a tracker id: a character is a UTF-8 lead
// byte with the bytes that continue it; empty when the id is shorter.
inline std::string trackerPrefix(const std::string& id) {
  std::size_t end = 0;
  for (int characters = 0; characters < 5; ++characters) {
    if (end == id.size()) return {};
    ++end;
    while (end < id.size() && (static_cast<unsigned char>(id[end]) & 0xC0) == 0x80) ++end;
  }
  return id.substr(0, end);
}

// Drop the signature, add the id's prefix with the value of rd, digest the
// sorted plain text and compare.
inline bool trackerSignatureValid(std::map<std::string, std::string> params, const std::string& id) {
  const std::string sign = params["sign"];
  params.erase("sign");
  params[trackerPrefix(id)] = params["rd"];
  std::string text;
  for (const auto& [name, value] : params) text += (text.empty() ? "" : "&") + name + "=" + value;
  return !sign.empty() && Md5Sum(text) == sign;
}

}  // namespace glyph::testing
