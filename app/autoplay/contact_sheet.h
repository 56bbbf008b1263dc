// One picture of many levels: a small copy of each level's frame in a grid,
// each with a caption, under a heading line. Headless runs leave it for the
// player to see what was played.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/base/log.h"
#include "platform/render/rgba_image.h"

namespace glyph::autoplay {

class ContactSheet {
 public:
  static constexpr int kColumns = 6;
  static constexpr int kThumbWidth = 240;

  // Frames are shrunk as they come, so a long run holds little memory.
  void add(const eng::RgbaImage& frame, std::string caption);
  std::size_t size() const { return thumbs_.size(); }

  // The grid under the heading. Text needs the font library of an open SDL
  // session; without one the captions are left out.
  eng::RgbaImage compose(const std::string& heading, eng::Log& log) const;
  bool save(const std::filesystem::path& file, const std::string& heading, eng::Log& log) const;

 private:
  struct Thumb {
    eng::RgbaImage picture;
    std::string caption;
  };
  std::vector<Thumb> thumbs_;
};

}  // namespace glyph::autoplay
