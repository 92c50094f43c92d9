#pragma once
// Test tooling beside the editor: a frame-rate and ad-button overlay and a button back to the
// start scene.

#include "engine/core/component.h"
#include "engine/core/event.h"

namespace quillbox {

// The smoothed frame rate in the lower right and eight buttons that drive the ads.
class TestManager : public engine::Component {
  QB_COMPONENT(TestManager, engine::Component)

 public:
  float deltaTime = 0;  // smoothed frame time

  // The label's text: "{0:0.} fps" of 1 / deltaTime.
  std::string FpsText() const;

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void OnGUI();
  engine::Subscription gui_;
};

class TestScene : public engine::Component {
  QB_COMPONENT(TestScene, engine::Component)

 public:
  void ClickButtonStart();
};

}  // namespace quillbox
