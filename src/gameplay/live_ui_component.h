#pragma once
// Shows the lives left and follows every change of them.

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object_fields.h"
#include "engine/core/ref.h"
#include "engine/serialization/field_declaration.h"
#include "engine/ui/text.h"

namespace quillbox {

class LiveUIComponent : public engine::Component {
  QB_COMPONENT(LiveUIComponent, engine::Component)

 public:
  engine::Ref<engine::Text> text;

  template <class V>
  void Fields(V& v) {
    QB_FIELD(v, text);
  }

  // Called with the lives at every change while enabled (and once before the first frame).
  void OnValueChange(std::int32_t number);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;

 private:
  engine::Subscription subscription_;
  bool started_ = false;
};

}  // namespace quillbox
