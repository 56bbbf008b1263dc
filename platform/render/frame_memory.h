// Pixel memory for an off-screen frame, or for many pictures read at once.
// It is mapped fresh from the system, so it starts cleared without being
// written, and in large pages where the system offers them: a 1080x1920
// frame is then four pages the kernel clears in one go instead of two
// thousand small ones faulted in one by one, which was most of what making
// the frame cost.
#pragma once

#include <cstddef>
#include <memory>

namespace eng {

class FrameMemory {
 public:
  // Null when the system has no memory to give.
  static std::unique_ptr<FrameMemory> map(std::size_t bytes);
  // The same with large pages only for the whole ones within the bytes, and
  // small ones for the rest: no more memory is taken than asked for.
  static std::unique_ptr<FrameMemory> mapWithin(std::size_t bytes);
  ~FrameMemory();
  FrameMemory(const FrameMemory&) = delete;
  FrameMemory& operator=(const FrameMemory&) = delete;

  // At least the bytes asked for, aligned for any pixel format, all zero.
  void* data() const { return data_; }

 private:
  FrameMemory(void* mapping, std::size_t length, void* data) : mapping_(mapping), length_(length), data_(data) {}

  void* mapping_;
  std::size_t length_;
  void* data_;
};

}  // namespace eng
