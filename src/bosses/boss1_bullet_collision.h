#pragma once
// On every bullet a boss releases, on a child of the bullet's root (the root carries the rigid
// body that moves it). The first solid contact spends the bullet: it is hidden and stops
// touching anything, kills the character if that is what it hit, and bursts if it landed on
// the ground. A spent bullet falls on and goes 2 seconds after a landing, or once it has
// fallen out of the world.

#include "engine/core/component.h"
#include "engine/core/object_fields.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/serialization/field_declaration.h"

namespace quillbox {

class Boss1BulletCollision : public engine::Component {
  QB_COMPONENT(Boss1BulletCollision, engine::Component)

 public:
  static constexpr const char* LAYER_GROUND = "Ground";
  static constexpr float FALL_OUT_HEIGHT = -20.0f;      // world y
  static constexpr float DESTROY_AFTER_LANDING = 2.0f;  // seconds

  engine::Ref<engine::GameObject> effect;  // the burst; may be none

  template <class V>
  void Fields(V& v) {
    QB_FIELD(v, effect);
  }

  void OnCollisionEnter2D(const engine::Collision2D& collision) override;
  engine::Routine WaitToDestroy();

 protected:
  void Update() override;

 private:
  engine::GameObject& Root() const;
};

}  // namespace quillbox
