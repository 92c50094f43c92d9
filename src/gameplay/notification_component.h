#pragma once
// A small text badge on a button (a count of new things, "New").

#include <string>

#include "engine/core/component.h"
#include "engine/core/object_fields.h"
#include "engine/core/ref.h"
#include "engine/serialization/field_declaration.h"
#include "engine/ui/text.h"

namespace quillbox {

class NotificationComponent : public engine::Component {
  QB_COMPONENT(NotificationComponent, engine::Component)

 public:
  engine::Ref<engine::Text> text;

  template <class V>
  void Fields(V& v) {
    QB_FIELD(v, text);
  }

  // Shows the badge's text object with `str`.
  void SetText(const std::string& str);
};

}  // namespace quillbox
