#pragma once
// Gives every interface image on its object and below a random colour, at the first frame and
// whenever SetColor is called.

#include "engine/core/component.h"

namespace quillbox {

class RandomColor : public engine::Component {
  QB_COMPONENT(RandomColor, engine::Component)

 public:
  void SetColor();

 protected:
  void Start() override { SetColor(); }
};

}  // namespace quillbox
