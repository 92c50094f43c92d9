/*
 * Finds the first SDL haptic device that can rumble and plays timed rumbles on it. The static
 * calls reach the system through the current world, and the static Rumble writes its trace line
 * before looking for either. Opening is tried once, by whichever of Prepare or Rumble comes first.
 * In a browser nothing is opened and the page's own vibrator is called, which takes no strength.
 */
#include "engine/audio/haptics.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "engine/base/log.h"
#include "engine/core/world.h"
#include "engine/platform/trace.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace engine {

HapticsSystem::~HapticsSystem() {
  // The haptic subsystem stays initialised only while a device is held, because an Open that finds
  // none gives it back itself; so without a device there is nothing to undo.
  if (!device_) return;
  SDL_HapticRumbleStop(device_);
  SDL_HapticClose(device_);
  SDL_QuitSubSystem(SDL_INIT_HAPTIC);
}

void HapticsSystem::Open() {
  // Set before the attempt, so that a failure is remembered too and later rumbles do not search
  // again.
  triedOpen_ = true;
#ifndef __EMSCRIPTEN__
  if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) {
    Debug::Log(std::string("No vibration: ") + SDL_GetError());
    return;
  }
  for (int i = 0; i < SDL_NumHaptics() && !device_; ++i) {
    SDL_Haptic* haptic = SDL_HapticOpen(i);
    if (!haptic) continue;
    // A device that opens but cannot rumble is closed again and the search goes on; the loop's
    // condition ends it at the first one kept.
    if (SDL_HapticRumbleSupported(haptic) == SDL_TRUE && SDL_HapticRumbleInit(haptic) == 0)
      device_ = haptic;
    else
      SDL_HapticClose(haptic);
  }
  if (!device_) {
    Debug::Log("No vibration: no device can rumble");
    SDL_QuitSubSystem(SDL_INIT_HAPTIC);
  }
#endif
}

void HapticsSystem::Prepare() {
  if (withDevice_ && !triedOpen_) Open();
}

void HapticsSystem::Rumble(float strength, std::uint32_t milliseconds) {
  if (!withDevice_) return;
#ifdef __EMSCRIPTEN__
  // SDL has no haptics in the browser; a phone's browser has its vibrator.
  EM_ASM(
      {
        if (navigator.vibrate) navigator.vibrate($0);
      },
      milliseconds);
  (void)strength;
#else
  Prepare();
  // Clamped only here, after the trace: a strength of 1.5 is traced as 1.5 and played as 1.
  if (device_) SDL_HapticRumblePlay(device_, std::clamp(strength, 0.0f, 1.0f), milliseconds);
#endif
}

void HapticsSystem::OnApplicationPause(bool paused) {
  if (paused && device_) SDL_HapticRumbleStop(device_);
}

void Haptics::Rumble(float strength, std::uint32_t milliseconds, std::string_view cause) {
  // Hundredths: the trace holds the same text on every platform.
  const double shown = std::round(static_cast<double>(strength) * 100.0) / 100.0;
  Trace::Emit("vibrate", {{"cause", std::string(cause)}, {"strength", shown}, {"ms", milliseconds}});
  if (World* w = World::Current())
    if (HapticsSystem* system = w->GetSystem<HapticsSystem>()) system->Rumble(strength, milliseconds);
}

void Haptics::Prepare() {
  if (World* w = World::Current())
    if (HapticsSystem* system = w->GetSystem<HapticsSystem>()) system->Prepare();
}

void InstallHaptics(World& world, bool withDevice) { world.AddSystem(std::make_unique<HapticsSystem>(withDevice), {}); }

}  // namespace engine
