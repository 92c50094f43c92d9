#pragma once
// What a Box2D body's user data points at: the component that owns the body. Internal to the
// physics facility.

#include <cstdint>

namespace engine {

class Rigidbody2D;
class Collider2D;

namespace detail {
struct BodyLink {
  Rigidbody2D* rigidbody = nullptr;  // a Rigidbody2D's body
  Collider2D* host = nullptr;        // the own body of a collider without a Rigidbody2D
  std::uint32_t dirtyStep = ~0u;     // last step in which it moved or changed shape, layer or type
};
}  // namespace detail

}  // namespace engine
