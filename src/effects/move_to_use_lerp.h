#pragma once
// Homes in on a target at a steady speed, turning its x axis towards it, and reports the
// arrival once. A target that disappears on the way ends the move without the report.

#include "engine/core/callback.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object_fields.h"
#include "engine/core/ref.h"
#include "engine/serialization/field_declaration.h"

namespace quillbox {

class MoveToUseLerp : public engine::Component {
  QB_COMPONENT(MoveToUseLerp, engine::Component)

 public:
  // Closer than this counts as arrived, world units.
  static constexpr float ARRIVE_DISTANCE = 0.001f;

  float speed = 1.0f;  // world units per second
  // The object whose transform is the target.
  engine::Ref<engine::GameObject> target;
  engine::Callback<> OnFinishMove;
  bool canMove = false;

  template <class V>
  void Fields(V& v) {
    QB_FIELD(v, speed);
    QB_FIELD(v, target);
  }

  void StartMove(engine::Transform* targetPos, float speedToMove, engine::Callback<> OnComplete);

 protected:
  void Update() override;
};

}  // namespace quillbox
