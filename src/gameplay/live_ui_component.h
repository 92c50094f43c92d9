#pragma once
// Shows the lives left and follows every change of them.

#include <cstdint>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/object_fields.h"
#include "engine/ref.h"
#include "engine/ui/text.h"

namespace quillbox {

class LiveUIComponent : public engine::Component {
  QB_COMPONENT(LiveUIComponent, engine::Component)

 public:
  engine::Ref<engine::Text> text;

  template <class V>
  void Fields(V& v) {
    v("text", text);
  }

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
