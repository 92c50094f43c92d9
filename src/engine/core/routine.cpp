#include "engine/core/routine.h"

#include <algorithm>
#include <cstdio>
#include <exception>

#include "engine/core/component.h"
#include "engine/platform/log.h"

namespace engine {

struct RoutineScheduler::Entry {
  unsigned id = 0;
  Ref<Component> owner;
  const Component* ownerKey = nullptr;
  std::string name;
  Routine::Handle root;
  std::coroutine_handle<> current;  // innermost running routine
  enum class Wait { None, GameTime, RealTime, Frame, Predicate } wait = Wait::None;
  float until = 0;
  std::function<bool()> predicate;
  bool running = false;
  bool dead = false;
};

namespace {
thread_local RoutineScheduler::Entry* tCurrent = nullptr;
thread_local float tGameTime = 0;
thread_local float tRealTime = 0;
}  // namespace

// --- Routine -------------------------------------------------------------------------------

Routine& Routine::operator=(Routine&& o) noexcept {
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
  try {
    throw;
  } catch (const std::exception& e) {
    Debug::LogError(std::string("Routine failed: ") + e.what());
  } catch (...) {
    Debug::LogError("Routine failed with an unknown exception");
  }
}

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
  auto cont = h.promise().continuation;
  if (cont) {
    if (tCurrent) tCurrent->current = cont;
    return cont;
  }
  return std::noop_coroutine();
}

std::coroutine_handle<> Routine::await_suspend(std::coroutine_handle<> awaiting) noexcept {
  handle_.promise().continuation = awaiting;
  if (tCurrent) tCurrent->current = handle_;
  return handle_;
}

// --- waits ---------------------------------------------------------------------------------

void WaitForSeconds::await_suspend(std::coroutine_handle<>) const noexcept {
  if (!tCurrent) return;
  tCurrent->wait = RoutineScheduler::Entry::Wait::GameTime;
  tCurrent->until = tGameTime + seconds;
}

void WaitForSecondsRealtime::await_suspend(std::coroutine_handle<>) const noexcept {
  if (!tCurrent) return;
  tCurrent->wait = RoutineScheduler::Entry::Wait::RealTime;
  tCurrent->until = tRealTime + seconds;
}

void NextFrame::await_suspend(std::coroutine_handle<>) const noexcept {
  if (tCurrent) tCurrent->wait = RoutineScheduler::Entry::Wait::Frame;
}

void WaitUntil::await_suspend(std::coroutine_handle<>) const noexcept {
  if (!tCurrent) return;
  tCurrent->wait = RoutineScheduler::Entry::Wait::Predicate;
  tCurrent->predicate = predicate;
}

// --- scheduler -----------------------------------------------------------------------------

RoutineScheduler::RoutineScheduler() = default;
RoutineScheduler::~RoutineScheduler() { Clear(); }

void RoutineScheduler::Clear() {
  for (auto& e : entries_) {
    e->running = false;
    Kill(*e);
  }
  entries_.clear();
}

unsigned RoutineScheduler::Start(Component& owner, Routine routine, std::string name) {
  if (!routine.Valid()) return 0;
  auto entry = std::make_unique<Entry>();
  entry->id = nextId_++;
  entry->owner = Ref<Component>(&owner);
  entry->ownerKey = &owner;
  entry->name = std::move(name);
  entry->root = routine.Release();
  entry->current = entry->root;
  Entry& e = *entry;
  entries_.push_back(std::move(entry));
  const unsigned id = e.id;
  Resume(e);
  return e.dead ? 0 : id;
}

void RoutineScheduler::Resume(Entry& e) {
  Entry* previous = tCurrent;
  const float prevGame = tGameTime, prevReal = tRealTime;
  tCurrent = &e;
  tGameTime = gameTime_;
  tRealTime = realTime_;
  e.wait = Entry::Wait::None;
  e.predicate = nullptr;
  e.running = true;
  e.current.resume();
  e.running = false;
  tCurrent = previous;
  tGameTime = prevGame;
  tRealTime = prevReal;
  if (e.root.done()) e.dead = true;
  if (e.dead) Kill(e);
}

void RoutineScheduler::Kill(Entry& e) {
  e.dead = true;
  if (e.running) return;  // destroyed once it yields
  if (e.root) {
    e.root.destroy();
    e.root = {};
  }
  e.predicate = nullptr;
}

void RoutineScheduler::Stop(const Component& owner, const std::string& name) {
  for (auto& e : entries_)
    if (e->ownerKey == &owner && e->name == name && !e->dead) Kill(*e);
}

void RoutineScheduler::StopId(const Component& owner, unsigned id) {
  for (auto& e : entries_)
    if (e->ownerKey == &owner && e->id == id && !e->dead) Kill(*e);
}

void RoutineScheduler::StopAll(const Component& owner) {
  for (auto& e : entries_)
    if (e->ownerKey == &owner && !e->dead) Kill(*e);
}

bool RoutineScheduler::IsRunning(const Component& owner, const std::string& name) const {
  return std::any_of(entries_.begin(), entries_.end(),
                     [&](const auto& e) { return e->ownerKey == &owner && e->name == name && !e->dead; });
}

int RoutineScheduler::Count() const {
  return static_cast<int>(
      std::count_if(entries_.begin(), entries_.end(), [](const auto& e) { return !e->dead; }));
}

void RoutineScheduler::Tick(float gameTime, float realTime) {
  gameTime_ = gameTime;
  realTime_ = realTime;
  // Routines started during this tick wait for the next one.
  const size_t count = entries_.size();
  for (size_t i = 0; i < count; ++i) {
    Entry& e = *entries_[i];
    if (e.dead) continue;
    if (!e.owner) {
      Kill(e);
      continue;
    }
    bool ready = false;
    switch (e.wait) {
      case Entry::Wait::None:
      case Entry::Wait::Frame: ready = true; break;
      case Entry::Wait::GameTime: ready = gameTime_ >= e.until - 1e-6f; break;
      case Entry::Wait::RealTime: ready = realTime_ >= e.until - 1e-6f; break;
      case Entry::Wait::Predicate: ready = e.predicate && e.predicate(); break;
    }
    if (ready && !e.dead) Resume(e);
  }
  Prune();
}

void RoutineScheduler::Prune() {
  for (auto& e : entries_)
    if (!e->dead && !e->owner) Kill(*e);
  std::erase_if(entries_, [](const auto& e) { return e->dead && !e->running; });
}

}  // namespace engine
