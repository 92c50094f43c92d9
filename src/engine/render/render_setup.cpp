/*
 * Connects rendering to the engine in two separate steps: component types, and the sprite tracks
 * that animation clips drive, go into a registry, and a render system goes into a world. The
 * window is passed straight on, so a null one gives a headless system.
 */
#include "engine/render/render_setup.h"

#include "engine/animation/animated_properties.h"
#include "engine/core/component_registry.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_mesh.h"

namespace engine {

void RegisterRenderComponents(ComponentRegistry& registry) {
  registry.Register<Camera>();
  registry.Register<SpriteRenderer>();
  registry.Register<TextMesh>();
  // What animation clips drive on sprites: frames and tints.
  AnimatedProperties::RegisterSprite<SpriteRenderer>(
      "sprite",
      [](SpriteRenderer& r, const std::string& name) {
        // The name check below goes through the same Load, so a name passes only when it yields a
        // sprite.
        r.SetSprite(Asset<Sprite>(name, Resources::Load<Sprite>(name)));
      },
      [](const std::string& name) { return static_cast<bool>(Resources::Load<Sprite>(name)); });
  AnimatedProperties::RegisterColor<SpriteRenderer>("color", [](SpriteRenderer& r, Color c) { r.SetColor(c); });
}

void InstallRenderSystem(World& world, WindowSystem* window) {
  world.AddSystem(std::make_unique<RenderSystem>(window), {});
}

}  // namespace engine
