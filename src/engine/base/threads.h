#pragma once
// Threads of the program's own, where the platform has them. The browser build runs without
// them (its page then needs no cross-origin isolation): the same work runs on the main thread,
// with the same results in the same order.

#include <future>

namespace engine {

class Threads {
 public:
  // Whether threads of our own can be started.
  static constexpr bool kAvailable =
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
      false;
#else
      true;
#endif
  // How many threads may share a piece of work, the caller's included, at most `most`: 1 where
  // there are no threads to spare.
  static unsigned SideBySide(unsigned most);
  // How a job for the background is launched: on a thread of its own, or (without threads)
  // deferred, run on the main thread when its result is waited for.
  static std::launch BackgroundLaunch() { return kAvailable ? std::launch::async : std::launch::deferred; }
};

}  // namespace engine
