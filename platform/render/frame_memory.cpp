#include "platform/render/frame_memory.h"

#include <sys/mman.h>

#include <cstdint>

namespace eng {

namespace {
// The large page size of x86-64 and arm64 kernels; where pages are another
// size or none are offered the hint is simply not taken.
constexpr std::size_t kLargePage = std::size_t{2} << 20;
}  // namespace

namespace {

void* startOnLargePage(void* mapping) {
  return reinterpret_cast<void*>((reinterpret_cast<std::uintptr_t>(mapping) + kLargePage - 1) & ~(kLargePage - 1));
}

void adviseLargePages([[maybe_unused]] void* data, [[maybe_unused]] std::size_t bytes) {
#ifdef MADV_HUGEPAGE
  if (bytes > 0) madvise(data, bytes, MADV_HUGEPAGE);  // a hint: refused or ignored, small pages serve as well
#endif
}

}  // namespace

std::unique_ptr<FrameMemory> FrameMemory::mapWithin(std::size_t bytes) {
  if (bytes == 0) bytes = 1;
  // One large page more, so that the memory can start on a large page
  // boundary; what lies beyond the bytes is never touched.
  const std::size_t length = bytes + kLargePage;
  void* mapping = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapping == MAP_FAILED) return nullptr;
  void* data = startOnLargePage(mapping);
  adviseLargePages(data, bytes / kLargePage * kLargePage);
  return std::unique_ptr<FrameMemory>(new FrameMemory(mapping, length, data));
}

std::unique_ptr<FrameMemory> FrameMemory::map(std::size_t bytes) {
  if (bytes == 0) bytes = 1;
  const std::size_t rounded = (bytes + kLargePage - 1) / kLargePage * kLargePage;
  // One large page more, so that the frame can start on a large page boundary.
  const std::size_t length = rounded + kLargePage;
  void* mapping = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapping == MAP_FAILED) return nullptr;
  void* data = startOnLargePage(mapping);
  adviseLargePages(data, rounded);
  return std::unique_ptr<FrameMemory>(new FrameMemory(mapping, length, data));
}

FrameMemory::~FrameMemory() { munmap(mapping_, length_); }

}  // namespace eng
