#pragma once
// What a component is told when a solid contact begins. Each side gets its own view: `collider`
// is always the other side's collider, `otherCollider` this side's. Raw pointers: valid for the
// call only.

#include <array>

#include "engine/base/math.h"

namespace engine {

class Collider2D;
class Rigidbody2D;
class GameObject;

struct ContactPoint2D {
  Vector2 point;
  // Points from the other collider towards this one: (0, 1) for a body landing on the ground.
  Vector2 normal;
  // Negative while the shapes overlap.
  float separation = 0;
};

struct Collision2D {
  Collider2D* collider = nullptr;         // the other side's collider
  Collider2D* otherCollider = nullptr;    // this side's collider
  Rigidbody2D* rigidbody = nullptr;       // the other side's body; null for a collider without one
  Rigidbody2D* otherRigidbody = nullptr;  // this side's body, or null
  GameObject* gameObject = nullptr;       // the object of `collider`
  // Velocity of the other side relative to this one at the first contact point, as the contact
  // began (before the solver pushed the bodies apart).
  Vector2 relativeVelocity;
  std::array<ContactPoint2D, 2> contacts{};
  int contactCount = 0;

  const ContactPoint2D& GetContact(int index) const { return contacts.at(static_cast<size_t>(index)); }
};

}  // namespace engine
