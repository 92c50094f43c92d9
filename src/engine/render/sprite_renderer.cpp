/*
 * Builds the sprite's quad in world space with its pivot on the transform, then boxes it for
 * bounds or hands it to the DrawContext. Drawing adds the RenderPose offset; bounds leave it out
 * and follow the transform itself.
 */
#include "engine/render/sprite_renderer.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/render/draw_context.h"
#include "engine/render/render_pose.h"
#include "engine/render/render_system.h"

namespace engine {

namespace {
WorldQuad QuadOf(const SpriteRenderer& r, const Sprite& s, Vector2 offset) {
  const Vector2 size = s.worldSize();
  return WorldQuad::Of(r.transform(), -s.pivot().x * size.x, -s.pivot().y * size.y, size.x, size.y, r.flipX, r.flipY,
                       offset);
}
}  // namespace

Bounds SpriteRenderer::bounds() const {
  if (!sprite) return {transform().position(), {}};
  const WorldQuad q = QuadOf(*this, *sprite, {});
  const Vector2 hx = q.axisX * 0.5f, hy = q.axisY * 0.5f;
  // Half extents of the turned quad: for a unit square at 45 degrees the half axes have parts of
  // about 0.354, so ex is about 0.707.
  const float ex = std::fabs(hx.x) + std::fabs(hy.x), ey = std::fabs(hx.y) + std::fabs(hy.y);
  const float z = transform().position().z;
  return Bounds::FromMinMax({q.center.x - ex, q.center.y - ey, z}, {q.center.x + ex, q.center.y + ey, z});
}

void SpriteRenderer::Draw(DrawContext& context) const {
  if (!sprite) return;
  const WorldQuad q = QuadOf(*this, *sprite, RenderPose::OffsetOf(transform()));
  context.DrawSprite(*sprite, RenderSystem::WorldRasterScale(*sprite, context.view()), q, color * materialColor);
}

}  // namespace engine
