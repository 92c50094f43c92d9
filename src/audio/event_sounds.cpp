#include "audio/event_sounds.h"

#include <algorithm>
#include <array>
#include <string>

#include "audio/sound_manager.h"
#include "engine/core/time.h"
#include "engine/platform/trace.h"

namespace quillbox {

namespace {

// The last pick-up of each kind and the step it played (-1: none yet), shared by the whole game
// like the jump's alternation.
struct Streak {
  float last = 0;
  int step = -1;
};
std::array<Streak, 3> g_streaks{};

struct Scale {
  SoundEffectId first;
  int steps;
};

constexpr Scale ScaleOf(PickUpKind kind) {
  switch (kind) {
    case PickUpKind::Star:
      return {SoundEffectId::PickStar1, kPickStarSteps};
    case PickUpKind::Heart:
      return {SoundEffectId::PickHeart1, kPickHeartSteps};
    case PickUpKind::Energy:
      return {SoundEffectId::PickEnergy1, kPickEnergySteps};
  }
  return {SoundEffectId::PickStar1, 1};
}

}  // namespace

void EventSounds::Play(SoundEffectId id, float volume) {
  // A scene without sound (a tool, a test of one popup) is not an error here.
  SoundManager* m = SoundManager::HasInstance() ? SoundManager::Instance() : nullptr;
  if (m && m->PlaySoundWithId(id, volume, false)) engine::Trace::Emit("sound", {{"clip", std::string(ToName(id))}});
}

SoundEffectId EventSounds::NextPickUp(PickUpKind kind, float now) {
  Streak& streak = g_streaks[static_cast<std::size_t>(kind)];
  const Scale scale = ScaleOf(kind);
  const bool quick = streak.step >= 0 && now >= streak.last && now - streak.last <= STREAK_GAP;
  // At the top of the scale a streak stays there: a long row of stars ends on its brightest note.
  streak.step = quick ? std::min(streak.step + 1, scale.steps - 1) : 0;
  streak.last = now;
  return static_cast<SoundEffectId>(static_cast<int>(scale.first) + streak.step);
}

void EventSounds::ResetStreaks() { g_streaks = {}; }

void EventSounds::PlayPickUp(PickUpKind kind) { Play(NextPickUp(kind, engine::Time::unscaledTime()), PICK_UP_VOLUME); }

void EventSounds::PlayLifeLost() { Play(SoundEffectId::LifeLost, LIFE_LOST_VOLUME); }

void EventSounds::PlayCountdownSecond() { Play(SoundEffectId::CountdownTick, COUNTDOWN_VOLUME); }

void EventSounds::PlayGameLost() { Play(SoundEffectId::GameLost, GAME_LOST_VOLUME); }

}  // namespace quillbox
