// Runs one piece of work on a few threads at once, the calling thread
// among them, and returns when all are done: for the pictures a frame
// needs, made side by side before it is drawn.
#pragma once

#include <functional>

namespace eng {

// Calls work(index) once for each index below `threads`, index 0 on the
// calling thread. When the system gives no more threads, the indices it
// could not start run on the calling thread after its own, so that all the
// work is always done.
void runTogether(unsigned threads, const std::function<void(unsigned index)>& work);

}  // namespace eng
