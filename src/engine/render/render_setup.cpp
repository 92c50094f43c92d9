#include "engine/component_registry.h"
#include "engine/engine_setup.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_mesh.h"
#include "engine/world.h"

namespace engine {

void RegisterRenderComponents(ComponentRegistry& registry) {
  registry.Register<Camera>();
  registry.Register<SpriteRenderer>();
  registry.Register<TextMesh>();
}

void InstallRenderSystem(World& world, WindowSystem* window) {
  world.AddSystem(std::make_unique<RenderSystem>(window), {});
}

}  // namespace engine
