#pragma once
// Routines: C++20 coroutines that resume over frames, owned by a component.
//
//   engine::Routine Blink() {
//     co_await engine::WaitForSeconds{0.5f};   // game time: slows with timeScale, stops at 0
//     co_await engine::NextFrame{};
//     co_await engine::WaitUntil{[this] { return ready; }};
//     co_await OtherRoutine();                 // runs to its end, then this one goes on
//   }
//   StartCoroutine(Blink(), "Blink");
//
// Write routines as member functions taking their arguments by value: a lambda coroutine's
// captures die with the lambda object.

#if __has_include(<coroutine>)
#include <coroutine>
#else
// The browser build's standard library still keeps coroutines under experimental/.
#include <experimental/coroutine>
#endif
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/ref.h"

namespace engine {

namespace coro {
#if __has_include(<coroutine>)
using std::coroutine_handle;
using std::noop_coroutine;
using std::suspend_always;
#else
using std::experimental::coroutine_handle;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
#endif
}  // namespace coro

class Component;

class Routine {
 public:
  struct promise_type;
  using Handle = coro::coroutine_handle<promise_type>;

  struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    coro::coroutine_handle<> await_suspend(Handle h) noexcept;
    void await_resume() noexcept {}
  };

  struct promise_type {
    coro::coroutine_handle<> continuation;  // the routine awaiting this one, if nested
    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };

  Routine() = default;
  Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
  Routine& operator=(Routine&& o) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  bool Valid() const { return static_cast<bool>(handle_); }
  Handle Release() {
    Handle h = handle_;
    handle_ = {};
    return h;
  }

  // Awaiting a routine runs it nested: the awaiting routine resumes when it has finished.
  bool await_ready() const noexcept { return !handle_ || handle_.done(); }
  coro::coroutine_handle<> await_suspend(coro::coroutine_handle<> awaiting) noexcept;
  void await_resume() const noexcept {}

 private:
  explicit Routine(Handle h) : handle_(h) {}
  Handle handle_;
};

// Wait a number of seconds of game time, counted from the moment of the wait. Every wait, even of
// 0 seconds or a frame, ends in a later frame than the one it began in.
struct WaitForSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(coro::coroutine_handle<>) const noexcept;
  void await_resume() const noexcept {}
};

// Wait a number of seconds of real time, regardless of timeScale.
struct WaitForSecondsRealtime {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(coro::coroutine_handle<>) const noexcept;
  void await_resume() const noexcept {}
};

// Resume on the next frame.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(coro::coroutine_handle<>) const noexcept;
  void await_resume() const noexcept {}
};

// Resume on the first frame the predicate holds (checked once per frame).
struct WaitUntil {
  std::function<bool()> predicate;
  bool await_ready() const { return predicate(); }
  void await_suspend(coro::coroutine_handle<>) const noexcept;
  void await_resume() const noexcept {}
};

// Runs the routines of all components. Owned by the World.
//
// Routines are indexed by owner, so stopping those of one component costs what it owns, and
// routines waiting for a time stand in a queue ordered by wake time, so a frame looks only at
// those that are due and at those that wait a frame or a condition. Routines resumed in one
// frame resume in the order they were started.
class RoutineScheduler {
 public:
  RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;
  ~RoutineScheduler();

  // Runs the routine up to its first wait; keeps it if it did not finish. Returns its id (0 if
  // it finished at once).
  unsigned Start(Component& owner, Routine routine, std::string name);
  void Stop(const Component& owner, const std::string& name);
  void StopId(const Component& owner, unsigned id);
  // The World calls this when the owner is disabled, deactivated or destroyed.
  void StopAll(const Component& owner);
  bool IsRunning(const Component& owner, const std::string& name) const;
  int Count() const;
  // Ends every routine at once (world teardown).
  void Clear();

  // The World calls this at the start of every frame, once its clocks have moved: waits begun
  // from then on count from these times and end in a later frame at the earliest.
  void BeginFrame(double gameTime, double realTime);
  // Resumes every routine whose wait is over. Called once per frame after Update.
  void Tick();

  struct Entry;  // one running routine; defined with the scheduler's code

 private:
  // Wake time, then start order: equal times wake in the order the routines were started.
  using TimerKey = std::pair<double, unsigned>;

  // Returns false when the routine ended (and its entry is gone).
  bool Resume(Entry& e);
  // Ends the routine; its entry is gone afterwards unless it is the one running.
  void Kill(Entry& e);
  void Queue(Entry& e);
  void Unqueue(Entry& e);
  std::vector<unsigned> OwnedIds(const Component& owner) const;
  Entry* Find(unsigned id) const;

  std::unordered_map<unsigned, std::unique_ptr<Entry>> entries_;
  std::unordered_map<const Component*, std::vector<Entry*>> byOwner_;  // in start order
  std::map<unsigned, Entry*> everyFrame_;                              // waiting a frame or a condition, by id
  std::set<TimerKey> gameTimers_;
  std::set<TimerKey> realTimers_;
  std::vector<unsigned> due_;  // scratch of Tick
  unsigned nextId_ = 1;
  unsigned long long frame_ = 0;  // frames begun
  double gameTime_ = 0;
  double realTime_ = 0;
};

}  // namespace engine
