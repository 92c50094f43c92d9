#pragma once
// On the run controller's object: places one attack item at a random point of an on-screen
// rectangle, edges included.

#include "engine/core/component.h"
#include "engine/core/object_fields.h"
#include "engine/core/ref.h"
#include "engine/core/template_asset.h"
#include "engine/serialization/field_declaration.h"
#include "engine/ui/rect_transform.h"

namespace quillbox {

class RandomRangePlayerAttack : public engine::Component {
  QB_COMPONENT(RandomRangePlayerAttack, engine::Component)

 public:
  engine::Ref<engine::RectTransform> randomRange;  // where the item may appear
  engine::Prefab templateEffectHold;               // the attack item

  template <class V>
  void Fields(V& v) {
    QB_FIELD(v, randomRange);
    QB_FIELD(v, templateEffectHold);
  }

  // The new item, or null without a rectangle or a template.
  engine::GameObject* ShowAttackHold();
};

}  // namespace quillbox
