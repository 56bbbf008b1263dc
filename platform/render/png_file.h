// Reading and writing pictures as PNG files: screenshots, reference images
// of the tests, image sprites.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "platform/base/log.h"
#include "platform/render/pixel_rows.h"
#include "platform/render/render_target.h"
#include "platform/render/rgba_image.h"

namespace eng {

// How hard the writer works at making the file small; both are lossless.
// A working picture (the last frame, a frame every so often, the contact
// sheet) is written for speed: on a frame of flat colours and soft glows it
// is a few times larger and many times quicker to write. A picture that is
// kept (a reference image) is packed as small as the library's defaults do.
enum class PngPacking { Small, Fast };

// False, with a log line naming the file, when it cannot be written (the
// folder is created when missing). A file already there is replaced only by
// a whole new picture: a failed write leaves it as it was.
bool savePng(const PixelRows& pixels, const std::filesystem::path& path, Log& log,
             PngPacking packing = PngPacking::Small);
inline bool savePng(const RgbaImage& image, const std::filesystem::path& path, Log& log,
                    PngPacking packing = PngPacking::Small) {
  return savePng(PixelRows::of(image), path, log, packing);
}
// The frame last drawn on the target, the same way. A frame the software
// renderer draws in memory is written from its own pixels, without the copy
// a capture makes (a fresh eight megabytes for a 1080x1920 frame).
bool saveFramePng(const RenderTarget& target, const std::filesystem::path& path, Log& log,
                  PngPacking packing = PngPacking::Small);
// Empty, with a log line naming the file and the reason, when it cannot be
// read or is not a PNG picture.
std::optional<RgbaImage> loadImageFile(const std::filesystem::path& path, Log& log);
// The same without the log line: why goes into error.
std::optional<RgbaImage> readPng(const std::filesystem::path& path, std::string& error);

}  // namespace eng
