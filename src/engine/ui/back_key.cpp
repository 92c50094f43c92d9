/*
 * Keeps one process-wide list of back-key handlers in opening order, so its end is the top. Open
 * and Close edit it per owner; BackKeySystem turns a key press into Press, which walks the list
 * from the end and stops at the first handler whose owner qualifies.
 */
#include "engine/ui/back_key.h"

#include <SDL_keycode.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/world.h"

namespace engine {

namespace {

struct Handler {
  Ref<Component> owner;
  std::function<void()> onBack;
};

std::vector<Handler>& Handlers() {
  static std::vector<Handler> handlers;
  return handlers;
}

// Also sweeps out entries whose owner is gone, so a null argument removes just those.
void Forget(const Component* owner) {
  std::erase_if(Handlers(), [owner](const Handler& h) { return !h.owner || h.owner.Get() == owner; });
}

}  // namespace

void BackKey::Open(Component& owner, std::function<void()> onBack) {
  Forget(&owner);
  Handlers().push_back({Ref<Component>(&owner), std::move(onBack)});
}

void BackKey::Close(const Component& owner) { Forget(&owner); }

bool BackKey::IsOpen(const Component& owner) {
  return std::any_of(Handlers().begin(), Handlers().end(), [&](const Handler& h) { return h.owner.Get() == &owner; });
}

bool BackKey::Press(World& world) {
  // Leaves only entries with a live owner, which the dereference in the loop relies on.
  Forget(nullptr);
  auto& handlers = Handlers();
  for (auto it = handlers.rbegin(); it != handlers.rend(); ++it) {
    Component* owner = it->owner.Get();
    if (&owner->world() != &world || !owner->isActiveAndEnabled()) continue;
    // The handler may open or close handlers: call a copy.
    const std::function<void()> onBack = it->onBack;
    // An empty function still uses up the press.
    if (onBack) onBack();
    return true;
  }
  return false;
}

void BackKeySystem::Run(World& world, FramePhase, float) {
  const InputState& input = world.input();
  if (input.GetKeyDown(SDLK_AC_BACK) || input.GetKeyDown(SDLK_ESCAPE)) BackKey::Press(world);
}

}  // namespace engine
