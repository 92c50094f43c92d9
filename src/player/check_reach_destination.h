#pragma once
// Calls back once when its object has passed a given x, from whichever height.

#include "engine/base/math.h"
#include "engine/core/callback.h"
#include "engine/core/component.h"

namespace quillbox {

class CheckReachDestination : public engine::Component {
  QB_COMPONENT(CheckReachDestination, engine::Component)

 public:
  engine::Callback<> OnReachDesination;
  bool isCheck = false;         // a destination is being watched
  engine::Vector3 destination;  // only its x counts

  // Replaces a pending check.
  void StartCheckDestination(engine::Vector3 pos, engine::Callback<> onReachDestination);

 protected:
  void Update() override;
};

}  // namespace quillbox
