// Reading and writing pictures as PNG files: screenshots, reference images
// of the tests, image sprites.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "platform/base/log.h"
#include "platform/render/rgba_image.h"

namespace eng {

// False, with a log line naming the file, when it cannot be written (the
// folder is created when missing). A file already there is replaced only by
// a whole new picture: a failed write leaves it as it was.
bool savePng(const RgbaImage& image, const std::filesystem::path& path, Log& log);
// Empty, with a log line naming the file and the reason, when it cannot be
// read or is not a PNG picture.
std::optional<RgbaImage> loadImageFile(const std::filesystem::path& path, Log& log);
// The same without the log line: why goes into error.
std::optional<RgbaImage> readPng(const std::filesystem::path& path, std::string& error);

}  // namespace eng
