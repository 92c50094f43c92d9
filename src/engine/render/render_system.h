#pragma once
// Draws the world every frame the window shows: clears to the main camera's background, then
// every enabled renderer on an active object by sorting layer, order and creation. Keeps the
// renderers and cameras that are enabled, so lookups need no scene walk. Headless it keeps the
// same lists (Camera::main, bounds) and draws nothing.

#include <SDL_render.h>

#include <memory>
#include <vector>

#include "engine/core/engine_system.h"
#include "engine/core/ref.h"
#include "engine/render/camera_view.h"
#include "engine/render/texture_cache.h"

namespace engine {

class Camera;
class Renderer;
class Sprite;
class WindowSystem;

class RenderSystem : public EngineSystem {
 public:
  // `window` null: headless.
  explicit RenderSystem(WindowSystem* window);
  ~RenderSystem() override;

  void Run(World& world, FramePhase phase, float dt) override;

  void Add(Renderer& renderer);
  void Remove(Renderer& renderer);
  void AddCamera(Camera& camera);
  void RemoveCamera(Camera& camera);
  Camera* mainCamera() const;

  // Enabled renderers on active objects, in drawing order.
  std::vector<Renderer*> DrawOrder() const;
  // The main camera's view of the current screen as it is drawn this frame (an identity view at
  // the origin when there is no camera).
  CameraView FrameView() const;
  // Textures of the window's renderer; null headless.
  TextureCache* cache() { return cache_.get(); }
  SDL_Renderer* renderer() const;
  int lastDrawCount() const { return lastDrawCount_; }

  // The scale world sprites are rasterised at: the screen's pixels per unit at the project's
  // reference camera size, over the sprite's pixels per unit. It does not follow zooms, so a
  // zooming camera never makes art be rasterised again.
  static float WorldRasterScale(const Sprite& sprite, const CameraView& view);

 private:
  void Draw(SDL_Renderer* renderer);

  WindowSystem* window_;
  std::unique_ptr<TextureCache> cache_;
  std::vector<Renderer*> renderers_;
  std::vector<Ref<Camera>> cameras_;
  int lastDrawCount_ = 0;
};

}  // namespace engine
