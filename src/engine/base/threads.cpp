/*
 * Picks a thread count from the hardware's, at least 1 even when that reads 0.
 */
#include "engine/base/threads.h"

#include <algorithm>
#include <thread>

namespace engine {

unsigned Threads::SideBySide(unsigned most) {
  if (!kAvailable) return 1;
  return std::clamp(std::thread::hardware_concurrency(), 1u, std::max(1u, most));
}

}  // namespace engine
