/*
 * Passes a collider's changes on to the physics system it has joined. Setters store the new value
 * first, because the system is handed the collider itself, and with no system_ the value simply
 * waits in the field.
 */
#include "engine/physics/collider_2d.h"

#include "engine/core/world.h"
#include "engine/physics/physics_system.h"

namespace engine {

void Collider2D::OnEnable() {
  if (auto* system = world().GetSystem<PhysicsSystem>()) system->AddCollider(*this);
}

void Collider2D::OnDisable() {
  if (system_) system_->RemoveCollider(*this);
}

void Collider2D::SetOffset(Vector2 offset) {
  offset_ = offset;
  ShapeChanged();
}

void Collider2D::SetIsTrigger(bool trigger) {
  if (trigger == isTrigger_) return;
  isTrigger_ = trigger;
  // A new kind of contact: reported anew.
  if (system_) system_->RebuildCollider(*this, false);
}

void Collider2D::SetMaterial(const PhysicsMaterial2D& material) {
  material_ = material;
  if (system_) system_->UpdateMaterial(*this);
}

void Collider2D::ShapeChanged() {
  if (system_) system_->RebuildCollider(*this, true);
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
  // Colliders whose body went away are attached anew first, so attached_ is current even between
  // steps.
  if (system_) system_->AttachOrphans();
  return attached_;
}

Bounds2D Collider2D::bounds() const {
  if (system_) return system_->BoundsOf(*this);
  const Vector3 p = transform().position();
  return {{p.x, p.y}, {p.x, p.y}};
}

}  // namespace engine
