#pragma once
// Vectors across the Box2D boundary. Internal to the physics facility.

#include <box2d/b2_math.h>

#include "engine/base/math.h"

namespace engine {

inline b2Vec2 ToBox2D(Vector2 v) { return {v.x, v.y}; }
inline Vector2 FromBox2D(const b2Vec2& v) { return {v.x, v.y}; }

}  // namespace engine
