/*
 * Forwards every handler call to the front stack of the owner's world and keeps no state here. The
 * system polls the frame's input and makes one back press of it, even when both keys go down in
 * the same frame.
 */
#include "engine/ui/back_key.h"

#include <SDL_keycode.h>

#include <utility>

#include "engine/core/component.h"
#include "engine/core/world.h"

namespace engine {

void BackKey::Open(Component& owner, std::function<void()> onBack) {
  owner.world().front().Open(owner, std::move(onBack));
}

void BackKey::Close(const Component& owner) { owner.world().front().Close(owner); }

bool BackKey::IsOpen(const Component& owner) { return owner.world().front().IsOpen(owner); }

bool BackKey::Press(World& world) { return world.front().PressBack(); }

void BackKeySystem::Run(World& world, FramePhase, float) {
  const InputState& input = world.input();
  if (input.GetKeyDown(SDLK_AC_BACK) || input.GetKeyDown(SDLK_ESCAPE)) BackKey::Press(world);
}

}  // namespace engine
