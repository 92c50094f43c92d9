#pragma once
// Short vibrations through SDL's haptic devices (a phone's vibrator, a gamepad's rumble; in a
// phone's browser, the page's vibration). Every rumble asked for is traced ("vibrate": cause,
// strength, ms) whether or not anything can be felt, so a run reads the same on any machine.
// Without a device, headless, or before InstallHaptics, it is the trace line and nothing else.
// The device is opened when the game asks for it to be ready (at a moment where a pause does not
// show) or else at the first rumble, never at start: most players never ask for one.

#include <SDL_haptic.h>

#include <cstdint>
#include <string_view>

#include "engine/core/engine_system.h"

namespace engine {

class World;

class HapticsSystem : public EngineSystem {
 public:
  explicit HapticsSystem(bool withDevice) : withDevice_(withDevice) {}
  ~HapticsSystem() override;

  void Run(World&, FramePhase, float) override {}
  // A rumble must not outlast the app's going away.
  void OnApplicationPause(bool paused) override;

  // `strength` 0 to 1.
  void Rumble(float strength, std::uint32_t milliseconds);
  // Opens the device now if it may have one and has not tried yet.
  void Prepare();
  bool hasDevice() const { return device_ != nullptr; }

 private:
  void Open();

  bool withDevice_;
  bool triedOpen_ = false;
  SDL_Haptic* device_ = nullptr;
};

class Haptics {
 public:
  // `cause` names what is felt, for the trace ("jump", "hit", ...).
  static void Rumble(float strength, std::uint32_t milliseconds, std::string_view cause);
  // Readies the device for the first rumble (finding one can take a moment).
  static void Prepare();
};

void InstallHaptics(World& world, bool withDevice);

}  // namespace engine
