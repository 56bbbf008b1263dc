// Reading and writing pictures as PNG files: screenshots, reference images
// of the tests.
#pragma once

#include <filesystem>
#include <optional>

#include "platform/base/log.h"
#include "platform/render/rgba_image.h"

namespace eng {

// False, with a log line naming the file, when it cannot be written (the
// folder is created when missing).
bool savePng(const RgbaImage& image, const std::filesystem::path& path, Log& log);
// Any format the image library reads; empty, with a log line, on failure.
std::optional<RgbaImage> loadImageFile(const std::filesystem::path& path, Log& log);

}  // namespace eng
