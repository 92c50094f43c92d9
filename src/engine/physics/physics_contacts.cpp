// Delivery of the step's contact begins to the components of both sides, after the step.
#include <vector>

#include "engine/core/game_object.h"
#include "engine/physics/collision_2d.h"
#include "engine/physics/contact_tracker.h"
#include "engine/physics/physics_system.h"

namespace engine {

void PhysicsSystem::DispatchContacts() {
  if (tracker_->reports().empty()) return;
  delivering_.swap(tracker_->reports());
  for (const ContactReport& r : delivering_) {
    Collider2D* a = r.a.Get();
    Collider2D* b = r.b.Get();
    // Disabled or gone since the step: a collider off is off at once.
    if (!a || !b || !a->isActiveAndEnabled() || !b->isActiveAndEnabled()) continue;
    Deliver(*a, *b, r, true);
    a = r.a.Get();
    b = r.b.Get();
    if (a && b) Deliver(*b, *a, r, false);
  }
  delivering_.clear();
}

void PhysicsSystem::Deliver(Collider2D& self, Collider2D& other, const ContactReport& r, bool selfIsA) {
  const Ref<Collider2D> selfRef(&self), otherRef(&other);
  Collision2D collision;
  if (!r.trigger) {
    collision.collider = &other;
    collision.otherCollider = &self;
    collision.gameObject = &other.gameObject();
    collision.relativeVelocity = selfIsA ? r.velocityB - r.velocityA : r.velocityA - r.velocityB;
    collision.contactCount = r.pointCount;
    for (int i = 0; i < r.pointCount; ++i)
      collision.contacts[static_cast<size_t>(i)] = {r.points[i], selfIsA ? -r.normal : r.normal, r.separations[i]};
  }
  // The collider's object hears it, and so does its body's object when that is another one.
  Ref<GameObject> receivers[2] = {&self.gameObject(), nullptr};
  if (self.attached_ && &self.attached_->gameObject() != &self.gameObject())
    receivers[1] = &self.attached_->gameObject();
  std::vector<Ref<Component>> components;
  for (const Ref<GameObject>& receiver : receivers) {
    GameObject* g = receiver.Get();
    if (!g) continue;
    components.clear();
    for (const auto& comp : g->components())
      if (comp && comp->IsAlive()) components.emplace_back(comp.get());
    for (const Ref<Component>& ref : components) {
      if (!selfRef || !otherRef) return;
      Component* comp = ref.Get();
      if (!comp || !comp->enabled()) continue;
      if (r.trigger) {
        comp->OnTriggerEnter2D(other);
      } else {
        collision.rigidbody = other.attached_;
        collision.otherRigidbody = self.attached_;
        comp->OnCollisionEnter2D(collision);
      }
    }
  }
}

}  // namespace engine
