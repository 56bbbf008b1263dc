#include "platform/render/png_encoder.h"

#include <zlib.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>
#include <thread>

#include "platform/render/run_together.h"

namespace eng {

namespace {

// Fewer rows than this to a band would cost more in threads than it saves.
constexpr int kLeastBandRows = 64;
constexpr unsigned kMostBands = 8;

void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

void chunk(std::vector<std::uint8_t>& out, const char (&type)[5], const std::uint8_t* data, std::size_t size) {
  put32(out, static_cast<std::uint32_t>(size));
  const std::size_t at = out.size();
  out.insert(out.end(), type, type + 4);
  if (size) out.insert(out.end(), data, data + size);
  put32(out, static_cast<std::uint32_t>(crc32(0, out.data() + at, static_cast<uInt>(size + 4))));
}

// Four pixels at once, as the compiler's vector type: SSE2 on every x86-64.
using Quad = std::uint32_t __attribute__((vector_size(16)));

// Pixels as R, G, B, A bytes in memory, read as words (one, or a Quad).
template <PixelRows::Order Order, class Words>
Words rgbaWords(const std::uint8_t* pixels) {
  Words p;
  std::memcpy(&p, pixels, sizeof p);
  if constexpr (Order == PixelRows::Order::Rgba) {
    return p;
  } else if constexpr (std::endian::native == std::endian::little) {
    return (p & 0xff00ff00u) | ((p >> 16) & 0xffu) | ((p & 0xffu) << 16);
  } else {
    return (p << 8) | (p >> 24);
  }
}

// Each byte of a less the byte of b in the same place, without borrowing
// across bytes: every channel subtracted at once.
template <class Words>
Words bytewiseDifference(Words a, Words b) {
  constexpr std::uint32_t kHigh = 0x80808080u;
  return ((a | kHigh) - (b & ~kHigh)) ^ ((a ^ ~b) & kHigh);
}

// One row stored as the change from the pixel to its left (which turns a
// run of one colour into zeros), RGBA whatever the source's order.
template <PixelRows::Order Order>
void filterRow(const std::uint8_t* in, std::uint8_t* out, int width) {
  out[0] = 1;  // the filter that subtracts the pixel to the left
  ++out;
  auto at = [](auto* row, int x) { return row + static_cast<std::size_t>(x) * 4; };
  const std::uint32_t first = rgbaWords<Order, std::uint32_t>(in);
  std::memcpy(out, &first, sizeof first);
  int x = 1;
  for (; x + 4 <= width; x += 4) {
    const Quad d = bytewiseDifference(rgbaWords<Order, Quad>(at(in, x)), rgbaWords<Order, Quad>(at(in, x - 1)));
    std::memcpy(at(out, x), &d, sizeof d);
  }
  for (; x < width; ++x) {
    const std::uint32_t d =
        bytewiseDifference(rgbaWords<Order, std::uint32_t>(at(in, x)), rgbaWords<Order, std::uint32_t>(at(in, x - 1)));
    std::memcpy(at(out, x), &d, sizeof d);
  }
}

// One band's rows, filtered as above, compressed by looking only for
// repeats of the byte before: zlib's quickest search, and all that the
// zeros need.
struct Band {
  int firstRow = 0, rows = 0;
  bool last = false;
  std::unique_ptr<std::uint8_t[]> packed;
  std::size_t packedSize = 0;
  uLong adler = 1;
  std::size_t rawSize = 0;
  bool ok = false;

  // The rows are filtered a few at a time, so that only the compressed
  // bytes are ever written to fresh memory.
  void pack(const PixelRows& pixels) {
    const std::size_t rowBytes = static_cast<std::size_t>(pixels.width) * 4;
    const std::size_t filteredRow = rowBytes + 1;
    rawSize = filteredRow * static_cast<std::size_t>(rows);
    const int rowsAtOnce = static_cast<int>(std::max<std::size_t>(1, (std::size_t{64} << 10) / filteredRow));
    std::vector<std::uint8_t> filtered(filteredRow * static_cast<std::size_t>(rowsAtOnce));
    z_stream z{};
    if (deflateInit2(&z, 1, Z_DEFLATED, -15, 8, Z_RLE) != Z_OK) return;
    const std::size_t bound = deflateBound(&z, static_cast<uLong>(rawSize)) + 16;
    packed = std::make_unique_for_overwrite<std::uint8_t[]>(bound);
    z.next_out = packed.get();
    z.avail_out = static_cast<uInt>(bound);
    int result = Z_OK;
    for (int row = 0; row < rows && result == Z_OK; row += rowsAtOnce) {
      const int count = std::min(rowsAtOnce, rows - row);
      for (int r = 0; r < count; ++r) {
        const std::uint8_t* in = pixels.first + static_cast<std::size_t>(firstRow + row + r) * pixels.pitch;
        std::uint8_t* out = filtered.data() + static_cast<std::size_t>(r) * filteredRow;
        if (pixels.order == PixelRows::Order::Rgba)
          filterRow<PixelRows::Order::Rgba>(in, out, pixels.width);
        else
          filterRow<PixelRows::Order::Argb32>(in, out, pixels.width);
      }
      const std::size_t bytes = filteredRow * static_cast<std::size_t>(count);
      adler = adler32(adler, filtered.data(), static_cast<uInt>(bytes));
      z.next_in = filtered.data();
      z.avail_in = static_cast<uInt>(bytes);
      // A band that is not the last ends on a byte, its stream open, so the
      // next band's blocks follow on.
      const bool end = row + count >= rows;
      result = deflate(&z, !end ? Z_NO_FLUSH : last ? Z_FINISH : Z_SYNC_FLUSH);
      if (!end && z.avail_in != 0) result = Z_BUF_ERROR;
    }
    ok = last ? result == Z_STREAM_END : result == Z_OK && z.avail_in == 0;
    packedSize = z.total_out;
    deflateEnd(&z);
  }
};

}  // namespace

std::vector<std::uint8_t> encodePngQuickly(const PixelRows& image) {
  if (image.empty()) return {};
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  const int bandCount = static_cast<int>(std::clamp<unsigned>(
      std::min(cores, kMostBands), 1, static_cast<unsigned>(std::max(1, image.height / kLeastBandRows))));
  std::vector<Band> bands(static_cast<std::size_t>(bandCount));
  for (int i = 0; i < bandCount; ++i) {
    Band& b = bands[static_cast<std::size_t>(i)];
    b.firstRow = image.height * i / bandCount;
    b.rows = image.height * (i + 1) / bandCount - b.firstRow;
    b.last = i + 1 == bandCount;
  }
  runTogether(static_cast<unsigned>(bands.size()), [&](unsigned i) { bands[i].pack(image); });

  std::vector<std::uint8_t> stream = {0x78, 0x01};  // a zlib stream, compressed for speed
  uLong adler = 1;
  for (const Band& b : bands) {
    if (!b.ok) return {};
    stream.insert(stream.end(), b.packed.get(), b.packed.get() + b.packedSize);
    adler = adler32_combine(adler, b.adler, static_cast<z_off_t>(b.rawSize));
  }
  put32(stream, static_cast<std::uint32_t>(adler));

  std::vector<std::uint8_t> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  std::vector<std::uint8_t> header;
  put32(header, static_cast<std::uint32_t>(image.width));
  put32(header, static_cast<std::uint32_t>(image.height));
  header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits a channel, RGBA, no interlacing
  chunk(file, "IHDR", header.data(), header.size());
  chunk(file, "IDAT", stream.data(), stream.size());
  chunk(file, "IEND", nullptr, 0);
  return file;
}

}  // namespace eng
