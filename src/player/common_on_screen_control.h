#pragma once
// Marks the object that holds the on-screen controls; it has no behaviour of its own.

#include "engine/core/component.h"

namespace quillbox {

class CommonOnScreenControl : public engine::Component {
  QB_COMPONENT(CommonOnScreenControl, engine::Component)
};

}  // namespace quillbox
