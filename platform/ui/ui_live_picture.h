// A picture that changes while it is on screen, such as a playing video,
// drawn over its object's UI rect. Whoever plays into it hands it each new
// frame, or gives it a feed that the renderer asks for the frame of the
// moment just before drawing it, so that a picture nobody draws (a run
// without drawing, a paused window) decodes nothing. The renderer draws
// whatever it holds on every frame, so a changed picture is always
// repainted.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/scene/component.h"

namespace eng {

class UiLivePicture : public ComponentOf<UiLivePicture> {
 public:
  // Hands the picture the frame of the moment, with setPixels.
  using Feed = std::function<void(UiLivePicture&)>;

  UiLivePicture() = default;
  // A copy holds the frame but no feed: the feed belongs to whoever plays
  // into this picture.
  UiLivePicture(const UiLivePicture& other)
      : ComponentOf(other),
        width_(other.width_),
        height_(other.height_),
        pixels_(other.pixels_),
        version_(other.version_),
        fit_(other.fit_) {}

  // How the picture fills its rect: stretched over it, fitted inside it
  // with its shape kept (bars left where it does not reach), or covering it
  // with its shape kept (the overhang cut off).
  enum class Fit { Stretch, Contain, Cover };

  int width() const { return width_; }
  int height() const { return height_; }
  bool empty() const { return width_ <= 0 || height_ <= 0; }
  // Rows from the top, four bytes a pixel in R, G, B, A order, straight alpha.
  const std::uint8_t* rgba() const { return pixels_.data(); }
  // Counts the frames handed in.
  std::uint64_t version() const { return version_; }

  // Copies a frame of width x height pixels laid out as rgba() describes.
  void setPixels(int width, int height, const std::uint8_t* rgba) {
    width_ = std::max(0, width);
    height_ = std::max(0, height);
    const std::size_t bytes = static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4;
    pixels_.assign(rgba, rgba + bytes);
    ++version_;
  }
  void clear() {
    width_ = height_ = 0;
    pixels_.clear();
    ++version_;
  }

  // An empty feed stops asking.
  void setFeed(Feed feed) { feed_ = std::move(feed); }
  // Called by the renderer before it draws the picture.
  void refresh() {
    if (feed_) feed_(*this);
  }

  Fit fit() const { return fit_; }
  void setFit(Fit fit) { fit_ = fit; }

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint8_t> pixels_;
  std::uint64_t version_ = 0;
  Fit fit_ = Fit::Contain;
  Feed feed_;
};

}  // namespace eng
