/*
 * Runs coroutines on behalf of components. Each started routine has an Entry, owned by entries_
 * under its id, listed by owner in byOwner_ and, while suspended, held in one wait queue. Resume
 * publishes the entry and the clocks through thread-local variables; the awaiters record there
 * what the routine waits for, and Queue files it accordingly. BeginFrame has to set the frame
 * number and clocks before Tick wakes what is due. Kill takes an entry out of the indexes before
 * destroying its coroutine.
 */
#include "engine/core/routine.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>

#include "engine/base/log.h"
#include "engine/core/component.h"
#include "engine/core/wait_end_time.h"

namespace engine {

struct RoutineScheduler::Entry {
  unsigned id = 0;
  Ref<Component> owner;
  // The plain address, used as the key into byOwner_: the Ref above reads as null once the owner
  // is destroyed, but the entry must still be found and removed.
  const Component* ownerKey = nullptr;
  std::string name;
  Routine::Handle root;
  coro::coroutine_handle<> current;  // innermost running routine
  enum class Wait { None, GameTime, RealTime, Frame, Predicate } wait = Wait::None;
  double until = 0;              // a timed wait is over once its clock reads this
  unsigned long long since = 0;  // the frame the wait began in: it ends in a later one
  std::function<bool()> predicate;
  bool running = false;
  bool dead = false;
  bool queued = false;  // in everyFrame_ or a timer queue, as `wait` tells
};

namespace {
// The entry being resumed, null outside Resume. The awaiters leave the wait unrecorded when it is
// null.
thread_local RoutineScheduler::Entry* tCurrent = nullptr;
thread_local double tGameTime = 0;
thread_local double tRealTime = 0;

// When a wait of `seconds` begun at `now` is over. It ends a millionth of its length (at least a
// microsecond) early rather than a frame late: float seconds and float frame steps may add up a
// hair short (fifteen steps of 0.02 fall short of 0.3). A wait that is not a number waits 0.
double WaitEnd(double now, float seconds) { return WaitEndTime(now, seconds); }
}  // namespace

// --- Routine -------------------------------------------------------------------------------

Routine& Routine::operator=(Routine&& o) noexcept {
  // Without this check a self-move would destroy the very coroutine it is meant to keep.
  if (this != &o) {
    if (handle_) handle_.destroy();
    handle_ = o.handle_;
    o.handle_ = {};
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

void Routine::promise_type::unhandled_exception() {
  // Rethrows to get at the message. The exception stops here, so a routine that awaited this one
  // isn't handed it.
  try {
    throw;
  } catch (const std::exception& e) {
    Debug::LogError(std::string("Routine failed: ") + e.what());
  } catch (...) {
    Debug::LogError("Routine failed with an unknown exception");
  }
}

// When a nested routine ends, control goes straight to the one awaiting it, which becomes the
// entry's current again. A root has no continuation, so the no-op handle returns control to
// Resume.
coro::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
  auto cont = h.promise().continuation;
  if (cont) {
    if (tCurrent) tCurrent->current = cont;
    return cont;
  }
  return coro::noop_coroutine();
}

// Starts the nested routine at once, within the same resume. Making it current lets the next
// wake-up go directly to the innermost routine, while the entry's root stays the same.
coro::coroutine_handle<> Routine::await_suspend(coro::coroutine_handle<> awaiting) noexcept {
  handle_.promise().continuation = awaiting;
  if (tCurrent) tCurrent->current = handle_;
  return handle_;
}

// --- waits ---------------------------------------------------------------------------------

void WaitForSeconds::await_suspend(coro::coroutine_handle<>) const noexcept {
  if (!tCurrent) return;
  tCurrent->wait = RoutineScheduler::Entry::Wait::GameTime;
  // An absolute time on the game clock: 2 seconds begun at 10 end at about 12.
  tCurrent->until = WaitEnd(tGameTime, seconds);
}

void WaitForSecondsRealtime::await_suspend(coro::coroutine_handle<>) const noexcept {
  if (!tCurrent) return;
  tCurrent->wait = RoutineScheduler::Entry::Wait::RealTime;
  tCurrent->until = WaitEnd(tRealTime, seconds);
}

void NextFrame::await_suspend(coro::coroutine_handle<>) const noexcept {
  if (tCurrent) tCurrent->wait = RoutineScheduler::Entry::Wait::Frame;
}

void WaitUntil::await_suspend(coro::coroutine_handle<>) const noexcept {
  if (!tCurrent) return;
  tCurrent->wait = RoutineScheduler::Entry::Wait::Predicate;
  tCurrent->predicate = predicate;
}

// --- scheduler -----------------------------------------------------------------------------

RoutineScheduler::RoutineScheduler() = default;
RoutineScheduler::~RoutineScheduler() { Clear(); }

RoutineScheduler::Entry* RoutineScheduler::Find(unsigned id) const {
  auto it = entries_.find(id);
  return it == entries_.end() ? nullptr : it->second.get();
}

// Returns ids, not pointers, because killing one routine edits this list and may free others;
// callers look each id up again.
std::vector<unsigned> RoutineScheduler::OwnedIds(const Component& owner) const {
  std::vector<unsigned> ids;
  auto it = byOwner_.find(&owner);
  if (it == byOwner_.end()) return ids;
  ids.reserve(it->second.size());
  for (const Entry* e : it->second) ids.push_back(e->id);
  return ids;
}

void RoutineScheduler::Clear() {
  std::vector<unsigned> ids;
  ids.reserve(entries_.size());
  for (const auto& [id, e] : entries_) ids.push_back(id);
  std::sort(ids.begin(), ids.end());
  for (unsigned id : ids)
    if (Entry* e = Find(id)) {
      e->running = false;
      Kill(*e);
    }
  entries_.clear();
  byOwner_.clear();
  everyFrame_.clear();
  gameTimers_.clear();
  realTimers_.clear();
}

// Runs the routine right away up to its first wait. Returns 0 if it was invalid or has already
// finished.
unsigned RoutineScheduler::Start(Component& owner, Routine routine, std::string name) {
  if (!routine.Valid()) return 0;
  auto entry = std::make_unique<Entry>();
  Entry& e = *entry;
  e.id = nextId_++;
  e.owner = Ref<Component>(&owner);
  e.ownerKey = &owner;
  e.name = std::move(name);
  e.root = routine.Release();
  e.current = e.root;
  // Copied now because Resume may free the entry.
  const unsigned id = e.id;
  entries_.emplace(id, std::move(entry));
  byOwner_[&owner].push_back(&e);
  return Resume(e) ? id : 0;
}

void RoutineScheduler::Queue(Entry& e) {
  // A wait begun in frame 7 can't end before frame 8, however short it is.
  e.since = frame_;
  switch (e.wait) {
    case Entry::Wait::GameTime:
      // Ordered by end time, so Tick can stop at the first timer that isn't due.
      gameTimers_.emplace(e.until, e.id);
      break;
    case Entry::Wait::RealTime:
      realTimers_.emplace(e.until, e.id);
      break;
    case Entry::Wait::None:
    case Entry::Wait::Frame:
    case Entry::Wait::Predicate:
      everyFrame_.emplace(e.id, &e);
      break;
  }
  e.queued = true;
}

void RoutineScheduler::Unqueue(Entry& e) {
  if (!e.queued) return;
  switch (e.wait) {
    case Entry::Wait::GameTime:
      gameTimers_.erase({e.until, e.id});
      break;
    case Entry::Wait::RealTime:
      realTimers_.erase({e.until, e.id});
      break;
    case Entry::Wait::None:
    case Entry::Wait::Frame:
    case Entry::Wait::Predicate:
      everyFrame_.erase(e.id);
      break;
  }
  e.queued = false;
}

bool RoutineScheduler::Resume(Entry& e) {
  // Must come before wait is reset: Unqueue uses wait and until to find the queue and the key to
  // erase.
  Unqueue(e);
  // Saved because a running routine may start another, which nests a second Resume inside this
  // one.
  Entry* previous = tCurrent;
  const double prevGame = tGameTime, prevReal = tRealTime;
  tCurrent = &e;
  tGameTime = gameTime_;
  tRealTime = realTime_;
  // If the routine suspends without recording a wait, None stays and it wakes in the next frame,
  // like Frame.
  e.wait = Entry::Wait::None;
  e.predicate = nullptr;
  e.running = true;
  e.current.resume();
  e.running = false;
  tCurrent = previous;
  tGameTime = prevGame;
  tRealTime = prevReal;
  if (e.root.done()) e.dead = true;
  // Also true when the routine was stopped during its own run: Kill only marked it then, and this
  // call finishes the job.
  if (e.dead) {
    Kill(e);
    return false;
  }
  Queue(e);
  return true;
}

void RoutineScheduler::Kill(Entry& e) {
  e.dead = true;
  if (e.running) return;  // destroyed once it yields
  Unqueue(e);
  if (auto owned = byOwner_.find(e.ownerKey); owned != byOwner_.end()) {
    std::erase(owned->second, &e);
    if (owned->second.empty()) byOwner_.erase(owned);
  }
  // Out of every index before the frame goes: its destructors may start or stop routines.
  std::unique_ptr<Entry> keep;
  // The entry is moved out before erasing, so that e stays valid for the lines below.
  if (auto it = entries_.find(e.id); it != entries_.end()) {
    keep = std::move(it->second);
    entries_.erase(it);
  }
  if (e.root) {
    e.root.destroy();
    e.root = {};
  }
  e.predicate = nullptr;
}

void RoutineScheduler::Stop(const Component& owner, const std::string& name) {
  for (unsigned id : OwnedIds(owner))
    if (Entry* e = Find(id); e && e->name == name && !e->dead) Kill(*e);
}

void RoutineScheduler::StopId(const Component& owner, unsigned id) {
  // An id that belongs to another component's routine is ignored.
  if (Entry* e = Find(id); e && e->ownerKey == &owner && !e->dead) Kill(*e);
}

void RoutineScheduler::StopAll(const Component& owner) {
  for (unsigned id : OwnedIds(owner))
    if (Entry* e = Find(id); e && !e->dead) Kill(*e);
}

bool RoutineScheduler::IsRunning(const Component& owner, const std::string& name) const {
  auto it = byOwner_.find(&owner);
  if (it == byOwner_.end()) return false;
  return std::any_of(it->second.begin(), it->second.end(), [&](const Entry* e) { return e->name == name && !e->dead; });
}

int RoutineScheduler::Count() const {
  return static_cast<int>(
      std::count_if(entries_.begin(), entries_.end(), [](const auto& e) { return !e.second->dead; }));
}

void RoutineScheduler::BeginFrame(double gameTime, double realTime) {
  ++frame_;
  gameTime_ = gameTime;
  realTime_ = realTime;
}

void RoutineScheduler::Tick() {
  // What may wake now, in start order; a wait begun in this frame (before this tick or during
  // it) is left for a later one.
  due_.clear();
  for (const auto& [id, e] : everyFrame_)
    if (e->since < frame_) due_.push_back(id);
  // Timers aren't checked against the frame here; the loop below does that. A zero-second wait
  // begun earlier in this frame is collected, skipped there and stays queued for the next tick.
  for (auto it = gameTimers_.begin(); it != gameTimers_.end() && gameTime_ >= it->first; ++it)
    due_.push_back(it->second);
  for (auto it = realTimers_.begin(); it != realTimers_.end() && realTime_ >= it->first; ++it)
    due_.push_back(it->second);
  // Ids grow with each start, so sorting merges the three queues into start order: 5 from a timer
  // runs before 8 from everyFrame_.
  std::sort(due_.begin(), due_.end());
  for (unsigned id : due_) {
    // Looked up afresh because a routine resumed earlier in this loop may have stopped this one.
    Entry* e = Find(id);
    if (!e || e->dead || e->since >= frame_) continue;
    if (!e->owner) {
      Kill(*e);
      continue;
    }
    bool ready = false;
    switch (e->wait) {
      case Entry::Wait::None:
      case Entry::Wait::Frame:
        ready = true;
        break;
      case Entry::Wait::GameTime:
        ready = gameTime_ >= e->until;
        break;
      case Entry::Wait::RealTime:
        ready = realTime_ >= e->until;
        break;
      case Entry::Wait::Predicate:
        // Asked once per tick; while it is false the entry just stays in its queue.
        ready = e->predicate && e->predicate();
        break;
    }
    if (ready) Resume(*e);
  }
}

}  // namespace engine
