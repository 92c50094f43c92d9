#include "engine/sdk/main_thread_queue.h"

#include <chrono>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "engine/base/stop_signals.h"
#include "engine/core/engine_system.h"
#include "engine/core/world.h"
#include "engine/platform/background_writer.h"

namespace engine {

namespace {

struct Timed {
  float remaining;
  std::shared_future<void> work;  // invalid when there is nothing to wait for
  std::function<void()> task;
};

struct QueueState {
  std::mutex mutex;
  std::vector<std::function<void()>> posted;  // from any thread
  std::vector<Timed> timed;                   // main thread only
  // Set when State() is first called, so that first call has to come from the main thread.
  std::thread::id mainThread = std::this_thread::get_id();
};

QueueState& State() {
  static QueueState state;
  return state;
}

class QueueDrain : public EngineSystem {
 public:
  void Run(World&, FramePhase, float unscaledDt) override { MainThreadQueue::Drain(unscaledDt); }
};

// Waits for `work`, in short slices so that a stop signal is seen at once. False if one came.
bool WaitOrStop(const std::shared_future<void>& work) {
  while (work.wait_for(std::chrono::milliseconds(20)) != std::future_status::ready)
    if (StopSignals::Received()) return false;
  return true;
}

// The saves a frame asked for go to the background writer once the frame is done.
class WriterHandOver : public EngineSystem {
 public:
  void Run(World&, FramePhase, float) override { BackgroundWriter::HandOver(); }
};

}  // namespace

void MainThreadQueue::Post(std::function<void()> task) {
  QueueState& s = State();
  std::lock_guard lock(s.mutex);
  s.posted.push_back(std::move(task));
}

void MainThreadQueue::PostAfter(float seconds, std::function<void()> task) {
  State().timed.push_back({seconds, {}, std::move(task)});
}

void MainThreadQueue::PostWhenDone(std::shared_future<void> work, float seconds, std::function<void()> then) {
  State().timed.push_back({seconds, std::move(work), std::move(then)});
}

void MainThreadQueue::Drain(float unscaledDt) {
  QueueState& s = State();
  std::vector<std::function<void()>> due;
  {
    std::lock_guard lock(s.mutex);
    due.swap(s.posted);
  }
  // Timers first advance, then whatever is due joins the plain posts in posting order.
  std::vector<Timed> waiting;
  std::vector<Timed> ready;
  for (Timed& t : s.timed) {
    t.remaining -= unscaledDt;
    (t.remaining <= 0 ? ready : waiting).push_back(std::move(t));
  }
  s.timed.clear();
  // A stop signal must end the run even while a worker is slow: the wait gives way to it, and
  // what it waited for stays queued.
  for (Timed& t : ready) {
    if (t.work.valid() && !WaitOrStop(t.work)) {
      s.timed.push_back(std::move(t));
      continue;
    }
    due.push_back(std::move(t.task));
  }
  s.timed.insert(s.timed.begin(), std::make_move_iterator(waiting.begin()), std::make_move_iterator(waiting.end()));
  for (auto& task : due)
    if (task) task();
}

void MainThreadQueue::Clear() {
  QueueState& s = State();
  std::vector<Timed> timed;
  {
    std::lock_guard lock(s.mutex);
    s.posted.clear();
  }
  // The lock is released before the waits below, since a worker that calls Post needs the mutex to
  // finish.
  timed.swap(s.timed);
  for (Timed& t : timed)
    if (t.work.valid()) t.work.wait();  // no worker outlives what it reports to
}

int MainThreadQueue::Pending() {
  // The lock covers the plain posts; the timed count is read without protection, so call this from
  // the main thread.
  QueueState& s = State();
  std::lock_guard lock(s.mutex);
  return static_cast<int>(s.posted.size() + s.timed.size());
}

bool MainThreadQueue::IsMainThread() { return std::this_thread::get_id() == State().mainThread; }

void MainThreadQueue::Install(World& world) {
  world.AddSystem(std::make_unique<QueueDrain>(), {FramePhase::PollInput});
  world.AddSystem(std::make_unique<WriterHandOver>(), {FramePhase::EndOfFrame});
}

}  // namespace engine
