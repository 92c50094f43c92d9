/*
 * Holds one replaceable function that gives an offset for a transform; with none set, the offset
 * is zero.
 */
#include "engine/render/render_pose.h"

namespace engine {

namespace {
RenderPose::Source& Slot() {
  static RenderPose::Source source;
  return source;
}
}  // namespace

void RenderPose::SetSource(Source source) { Slot() = std::move(source); }
Vector2 RenderPose::OffsetOf(const Transform& transform) { return Slot() ? Slot()(transform) : Vector2{}; }

}  // namespace engine
