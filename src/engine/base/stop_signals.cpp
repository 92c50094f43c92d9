/*
 * Installs one handler for both stop signals, which stores the signal's number in an atomic that
 * Received reads. Nothing sets it back to 0, so a received signal stays visible to every later
 * poll.
 */
#include "engine/base/stop_signals.h"

#include <atomic>
#include <csignal>

namespace engine {

namespace {
// 0 can stand for none, as no signal has that number.
std::atomic<int> g_received{0};
static_assert(std::atomic<int>::is_always_lock_free, "the signal handler may only touch a lock-free atomic");

extern "C" void RecordStopSignal(int signal) { g_received.store(signal, std::memory_order_relaxed); }
}  // namespace

void StopSignals::Install() {
  struct sigaction action {};
  action.sa_handler = &RecordStopSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESETHAND;  // the next one is the default: a stuck program can still be stopped
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

int StopSignals::Received() { return g_received.load(std::memory_order_relaxed); }

const char* StopSignals::Name(int signal) {
  switch (signal) {
    case SIGINT:
      return "SIGINT";
    case SIGTERM:
      return "SIGTERM";
    default:
      return "signal";
  }
}

}  // namespace engine
