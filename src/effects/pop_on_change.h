#pragma once
// Makes a counter jump when its text changes: a quick swell and settle of the text's object, so
// the eye catches a score, a life or energy going up or down.

#include <string>

#include "engine/core/component.h"
#include "engine/serialization/field_declaration.h"

namespace quillbox {

class PopOnChange : public engine::Component {
  QB_COMPONENT(PopOnChange, engine::Component)

 public:
  float peak = 1.3f;      // scale at the top of the swell
  float seconds = 0.12f;  // each way

  template <class V>
  void Fields(V& v) {
    QB_FIELD(v, peak);
    QB_FIELD(v, seconds);
  }

 protected:
  void Start() override;
  void LateUpdate() override;

 private:
  std::string shown_;
  bool popping_ = false;
};

}  // namespace quillbox
