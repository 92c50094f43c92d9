#pragma once
// The phone's back key (SDL's AC Back on Android, Escape on a keyboard). Whatever can be left
// with it (a menu, a popup, a scene) opens a handler while it is shown, on its world's front
// stack; each press goes to the handler opened last whose owner is still alive and active, and
// to it alone. A layer that must not be left yet still takes the press and does nothing with
// it, so the press never falls through to what lies under it.

#include <functional>

#include "engine/core/engine_system.h"

namespace engine {

class Component;

class BackKey {
 public:
  // Opens (or reopens, on top) the handler of `owner` in the owner's world; it lasts until
  // Close or until the owner is destroyed. A disabled owner is skipped.
  static void Open(Component& owner, std::function<void()> onBack);
  static void Close(const Component& owner);
  // Hands one back press of `world` to the handler on top. False when none took it.
  static bool Press(World& world);
  // Whether `owner` has a handler open.
  static bool IsOpen(const Component& owner);
};

// Turns the back key's presses into BackKey::Press, once the frame's components and routines
// have run (scripted key presses of the frame included).
class BackKeySystem : public EngineSystem {
 public:
  void Run(World& world, FramePhase phase, float dt) override;
};

}  // namespace engine
