#pragma once
// Base of what the interface draws (images, text). Drawn in hierarchy order (later siblings on
// top), coloured by `color`, the tint of the button that targets it and the opacity of the
// groups above it. A raycast target is what pointers hit.

#include "engine/base/math.h"
#include "engine/core/component.h"
#include "engine/render/draw_context.h"
#include "engine/serialization/field_declaration.h"

namespace engine {

class RectTransform;

// What the groups and buttons above a graphic do to it this frame.
struct UiDrawState {
  float alpha = 1;
  float canvasScale = 1;  // screen pixels per canvas unit
  bool scaled = false;    // a pressed button shrinks what it holds
  Vector2 scaleCenter;
  float scale = 1;
  WorldQuad Apply(const WorldQuad& q) const { return scaled ? q.ScaledAbout(scaleCenter, scale) : q; }
};

class Graphic : public Component {
  QB_COMPONENT(Graphic, Component)

 public:
  Color color = Color::white();
  bool raycastTarget = true;

  void SetColor(Color value) { color = value; }
  // Set by the button or toggle that targets this graphic.
  Color tint() const { return tint_; }
  void SetTint(Color value) { tint_ = value; }
  RectTransform* rectTransform() const;
  // The graphic's rectangle as a world quad (empty without a RectTransform).
  WorldQuad worldQuad() const;

  virtual void DrawUi(DrawContext& context, const UiDrawState& state) const = 0;

 protected:
  template <class V>
  void GraphicFields(V& v) {
    QB_FIELD(v, color);
    QB_FIELD(v, raycastTarget);
  }
  void Awake() override;
  Color DrawColor(const UiDrawState& state) const {
    Color c = color * tint_;
    c.a *= state.alpha;
    return c;
  }

 private:
  Color tint_ = Color::white();
};

}  // namespace engine
