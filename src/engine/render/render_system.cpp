/*
 * Keeps the lists of renderers and cameras and turns them into a picture when the window calls the
 * draw hook. Draw picks the main camera, clears, draws the renderers in DrawOrder and then ages
 * the texture cache. The window's draw pass wraps this: its first callback starts deferring, and
 * its second either ends deferring or rasterises the noted sprites and returns true for another
 * draw.
 */
#include "engine/render/render_system.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/draw_context.h"
#include "engine/render/render_pose.h"
#include "engine/render/render_settings.h"
#include "engine/render/renderer.h"
#include "engine/render/screen.h"
#include "engine/render/sprite.h"
#include "engine/render/window_system.h"

namespace engine {

RenderSystem::RenderSystem(WindowSystem* window) : window_(window) {
  // Headless, cache_ stays null; Draw dereferences it but is reached only through the hook added
  // below.
  if (!window_) return;
  cache_ = std::make_unique<TextureCache>(window_->renderer());
  window_->AddDrawHook([this](World&, SDL_Renderer* r) { Draw(r); }, true);
  // Sprites new to a frame are rasterised together once the frame has named them all.
  window_->SetDrawPass({[this] { cache_->SetDeferring(true); },
                        [this] {
                          // Nothing was noted, so the picture is complete. Deferring is ended by
                          // hand here because only RasterizeDeferred would do it otherwise.
                          if (!cache_->HasDeferred()) {
                            cache_->SetDeferring(false);
                            return false;
                          }
                          cache_->RasterizeDeferred();
                          return true;
                        }});
}

RenderSystem::~RenderSystem() = default;

void RenderSystem::Run(World&, FramePhase, float) {}

SDL_Renderer* RenderSystem::renderer() const { return window_ ? window_->renderer() : nullptr; }

// The list's order does not matter (DrawOrder sorts), so a renderer keeps its slot and leaves by
// swapping with the last.
void RenderSystem::Add(Renderer& renderer) {
  // The slot number alone proves nothing, so the pointer is compared too; a second Add then
  // changes nothing.
  if (renderer.systemSlot_ < renderers_.size() && renderers_[renderer.systemSlot_] == &renderer) return;
  renderer.systemSlot_ = renderers_.size();
  renderers_.push_back(&renderer);
}

void RenderSystem::Remove(Renderer& renderer) {
  const size_t slot = renderer.systemSlot_;
  if (slot >= renderers_.size() || renderers_[slot] != &renderer) return;
  // Removing A from A, B, C moves C into slot 0 and tells it so before the pop. When the renderer
  // is itself the last, this only rewrites its own slot, which is why the reset to SIZE_MAX comes
  // at the end.
  renderers_[slot] = renderers_.back();
  renderers_[slot]->systemSlot_ = slot;
  renderers_.pop_back();
  renderer.systemSlot_ = SIZE_MAX;
}

void RenderSystem::AddCamera(Camera& camera) {
  // Dead references go out along with this camera, so adding it twice leaves one entry, moved to
  // the end.
  std::erase_if(cameras_, [&](const Ref<Camera>& c) { return !c || c.Get() == &camera; });
  cameras_.emplace_back(&camera);
}

void RenderSystem::RemoveCamera(Camera& camera) {
  std::erase_if(cameras_, [&](const Ref<Camera>& c) { return !c || c.Get() == &camera; });
}

Camera* RenderSystem::mainCamera() const {
  Camera* first = nullptr;
  for (const Ref<Camera>& ref : cameras_) {
    Camera* c = ref.Get();
    if (!c || !c->isActiveAndEnabled()) continue;
    // A tagged camera wins at once; without one, the usable camera added earliest is returned.
    if (c->gameObject().CompareTag("MainCamera")) return c;
    if (!first) first = c;
  }
  return first;
}

std::vector<Renderer*> RenderSystem::DrawOrder() const {
  std::vector<Renderer*> order;
  order.reserve(renderers_.size());
  for (Renderer* r : renderers_)
    if (r->IsAlive() && r->isActiveAndEnabled()) order.push_back(r);
  std::sort(order.begin(), order.end(), [](const Renderer* a, const Renderer* b) {
    const int la = a->sortingLayerIndex(), lb = b->sortingLayerIndex();
    if (la != lb) return la < lb;
    if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
    // std::sort is not stable, so without the serial two renderers of equal layer and order could
    // swap places between frames.
    return a->creationSerial() < b->creationSerial();
  });
  return order;
}

CameraView RenderSystem::FrameView() const {
  CameraView v;
  if (Camera* c = mainCamera()) {
    v = c->view();
    // The offset goes into this copy only; the camera's own view stays without it.
    const Vector2 offset = RenderPose::OffsetOf(c->transform());
    v.position.x += offset.x;
    v.position.y += offset.y;
  } else {
    v.pixelWidth = Screen::width();
    v.pixelHeight = Screen::height();
  }
  return v;
}

float RenderSystem::WorldRasterScale(const Sprite& sprite, const CameraView& view) {
  // With a view 1080 pixels high and a reference size of 5, a unit is 1080 / 10 = 108 pixels, and
  // a sprite of 100 pixels per unit gets a scale of 1.08.
  const float screenPixelsPerUnit =
      static_cast<float>(view.pixelHeight) / (2.0f * RenderSettings::referenceOrthographicSize());
  return screenPixelsPerUnit / sprite.pixelsPerUnit();
}

void RenderSystem::Draw(SDL_Renderer* renderer) {
  Camera* camera = mainCamera();
  const Color32 clear = Color32::From(camera ? camera->backgroundColor : RenderSettings::clearColor());
  SDL_SetRenderDrawColor(renderer, clear.r, clear.g, clear.b, clear.a);
  SDL_RenderClear(renderer);
  DrawContext context(renderer, *cache_, FrameView());
  // With no camera the screen is still cleared and the cache still ages, but no renderer is drawn.
  if (camera)
    for (Renderer* r : DrawOrder()) r->Draw(context);
  lastDrawCount_ = context.draws();
  // This counts calls of Draw, so a frame drawn twice ages the cache by two.
  cache_->EndFrame();
}

}  // namespace engine
