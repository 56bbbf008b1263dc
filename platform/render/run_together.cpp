#include "platform/render/run_together.h"

#include <system_error>
#include <thread>
#include <vector>

namespace eng {

void runTogether(unsigned threads, const std::function<void(unsigned index)>& work) {
  if (threads <= 1) {
    work(0);
    return;
  }
  unsigned started = 1;  // index 0 is the caller's
  std::vector<std::jthread> helpers;
  helpers.reserve(threads - 1);
  try {
    for (; started < threads; ++started) helpers.emplace_back(work, started);
  } catch (const std::system_error&) {
    // No more threads to be had: the rest is done here.
  }
  work(0);
  for (unsigned index = started; index < threads; ++index) work(index);
}

}  // namespace eng
