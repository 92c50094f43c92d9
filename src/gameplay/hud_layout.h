#pragma once
// Lays the in-game display out for the screen's shape: the Hold and Jump buttons and the level
// and boss bars share a band below the road, so nothing the player needs to see (the knight, the
// road ahead, a spawn point) is ever under a button; on screens wider than 16:9 the camera drops
// until that band fits. Runs once when created and again whenever the screen size changes.

#include "engine/base/math.h"
#include "engine/core/component.h"
#include "engine/core/object_fields.h"
#include "engine/core/ref.h"
#include "engine/serialization/field_declaration.h"
#include "engine/ui/rect_transform.h"

namespace quillbox {

class HudLayout : public engine::Component {
  QB_COMPONENT(HudLayout, engine::Component)

 public:
  engine::Ref<engine::RectTransform> buttonHold;
  engine::Ref<engine::RectTransform> buttonJump;
  engine::Ref<engine::RectTransform> levelBar;
  engine::Ref<engine::RectTransform> bossBar;

  template <class V>
  void Fields(V& v) {
    QB_FIELD(v, buttonHold);
    QB_FIELD(v, buttonJump);
    QB_FIELD(v, levelBar);
    QB_FIELD(v, bossBar);
  }

  static constexpr float kRoadTop = -3.0f;               // world height of the road's surface
  static constexpr float kRoadDepth = 0.5f;              // the grass and the dirt hazards stand in
  static constexpr float kVisibleWidth = 16.9f;          // world units across every screen
  static constexpr float kButtonShareOfHeight = 0.115f;  // landscape: of the screen's height
  static constexpr float kButtonShareOfWidth = 0.18f;    // portrait: of the screen's width
  static constexpr float kGapShareOfButton = 0.06f;
  static constexpr float kSideShareOfButton = 0.3f;
  static constexpr float kButtonAspect = 216.0f / 227.0f;  // width / height of the button art

  // Where things go on a screen of w x h pixels, in pixels from the bottom-left corner.
  struct Plan {
    float buttonHeight = 0;
    float buttonWidth = 0;
    float gap = 0;      // between a button and the screen's edges, and above the buttons
    float cameraY = 0;  // world height of the camera's centre
    engine::Vector2 holdMin;
    engine::Vector2 jumpMin;
    float barBottom = 0;  // the bars sit centred on the band, their bottom this high
    float bandTop = 0;    // everything of the display's lower part stays below this line
  };
  static Plan Compute(float w, float h, bool leftHanded = false);

  // Applies the plan for the current screen size (and moves the main camera).
  void Apply();

 protected:
  void Awake() override;
  void LateUpdate() override;

 private:
  int appliedWidth_ = 0;
  int appliedHeight_ = 0;
  bool appliedLeftHanded_ = false;
};

}  // namespace quillbox
