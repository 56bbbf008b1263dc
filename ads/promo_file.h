// One promoted app of the cross-promotion catalogue, and the catalogue's own
// reading: a JSON array of objects whose keys are the field names.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {
class Log;
}

namespace glyph {

struct PromoFile {
  std::string gameName;  // shown on the panel and named in diagnostics
  std::string storeId;   // a package name, or a whole https store link
  std::string package;   // the promoted app's application identifier
  std::string videoUrl;  // clip resource under "Video/"; empty: no video
  std::string trackId;   // the tracker's name for this promotion
  float weight = 0;      // relative chance of being picked

  friend bool operator==(const PromoFile&, const PromoFile&) = default;

  // The entries of a catalogue document. Every key is required, with its
  // type; a weight must be a finite number not below 0. A document with any
  // mistake is refused as a whole (empty answer): each mistake is written on
  // its own line as "<fileName>: [index].key: what is wrong".
  static std::optional<std::vector<PromoFile>> ListFromJson(const nlohmann::json& document, std::string_view fileName,
                                                            eng::Log& log);
};

}  // namespace glyph
