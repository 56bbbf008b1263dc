/*
 * Loads an install's identifier from its file, or makes one and tries to keep it there. Text that
 * fails isUuid counts as no identifier, so a damaged file is replaced by a newly made one. A
 * failure to write costs only permanence, since the caller gets a usable identifier either way.
 */
#include "platform/os/install_id.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <system_error>

#include "platform/base/regular_file.h"

namespace eng {

std::string makeUuidV4(std::mt19937_64& random) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::uint64_t high = random();
  std::uint64_t low = random();
  // The version is the 13th hex digit, bits 12 to 15 of high; the variant is the top two bits of
  // low, which makes the 17th digit 8, 9, a or b.
  high = (high & ~0xF000ull) | 0x4000ull;                        // version 4
  low = (low & ~0xC000000000000000ull) | 0x8000000000000000ull;  // RFC 4122 variant
  std::string out;
  out.reserve(36);
  for (int i = 0; i < 32; ++i) {
    std::uint64_t word = i < 16 ? high : low;
    int shift = 60 - 4 * (i % 16);
    out.push_back(kHex[(word >> shift) & 0xF]);
    // Dashes after digits 8, 12, 16 and 20 land at positions 8, 13, 18 and 23, the ones isUuid
    // checks.
    if (i == 7 || i == 11 || i == 15 || i == 19) out.push_back('-');
  }
  return out;
}

// Checks the shape alone: upper-case digits and other versions pass too.
bool isUuid(std::string_view text) {
  if (text.size() != 36) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    if (dash ? text[i] != '-' : std::isxdigit(static_cast<unsigned char>(text[i])) == 0) return false;
  }
  return true;
}

std::string loadOrCreateInstallId(const std::filesystem::path& file, Log& log) {
  {
    // A pipe or device under the name must not hold up the start.
    const std::optional<std::string> text = readRegularFile(file, 4096).content;
    const std::string stored = text ? text->substr(0, text->find('\n')) : std::string();
    if (isUuid(stored)) return stored;
  }
  std::random_device seed;
  std::mt19937_64 random((static_cast<std::uint64_t>(seed()) << 32) ^ seed());
  std::string id = makeUuidV4(random);

  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  // Written aside and renamed over, so a run killed while writing leaves
  // either no identifier or the whole one.
  std::filesystem::path aside = file;
  aside += ".new";
  bool kept = false;
  {
    std::ofstream out(aside, std::ios::trunc);
    out << id << '\n';
    // Buffered text may fail only when it reaches the file, so the stream is flushed before its
    // state is read.
    out.flush();
    kept = static_cast<bool>(out);
  }
  // The stream is closed by now, and a directory that could not be created shows up as a failed
  // write or rename.
  if (kept) std::filesystem::rename(aside, file, ec);
  if (!kept || ec) {
    std::filesystem::remove(aside, ec);
    log.warning("cannot keep the identifier in " + file.string() + "; it lasts for this run only");
  }
  return id;
}

}  // namespace eng
