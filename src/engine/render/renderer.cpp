/*
 * Enters and leaves the world's render system as the component is enabled and disabled, and hands
 * out the rising serial that settles the draw order between equals.
 */
#include "engine/render/renderer.h"

#include <atomic>

#include "engine/base/log.h"
#include "engine/core/world.h"
#include "engine/render/render_system.h"

namespace engine {

namespace {
// Atomic, so renderers constructed on different threads still get different serials.
std::atomic<std::uint64_t> g_serial{1};
}

Renderer::Renderer() : serial_(g_serial++) {}

void Renderer::SetSortingLayerName(std::string_view name) {
  if (!sortingLayer_.Set(name)) Debug::LogError("No sorting layer named '" + std::string(name) + "'");
}

void Renderer::OnEnable() {
  if (RenderSystem* s = world().GetSystem<RenderSystem>()) s->Add(*this);
}

void Renderer::OnDisable() {
  if (RenderSystem* s = world().GetSystem<RenderSystem>()) s->Remove(*this);
}

}  // namespace engine
