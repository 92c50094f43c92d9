#pragma once
// Base of everything drawn in the world (sprites, world text). Drawn by sorting layer (the
// project's order), then sortingOrder, then creation order.

#include <cstdint>
#include <string_view>

#include "engine/core/component.h"
#include "engine/render/bounds.h"
#include "engine/render/render_settings.h"
#include "engine/serialization/field_declaration.h"

namespace engine {

class DrawContext;

class Renderer : public Component {
  QB_COMPONENT(Renderer, Component)

 public:
  Renderer();

  int sortingOrder = 0;
  // Multiplies everything this renderer draws (its "material" colour).
  Color materialColor = Color::white();

  const std::string& sortingLayerName() const { return sortingLayer_.name(); }
  // An unknown name is logged as an error and changes nothing.
  void SetSortingLayerName(std::string_view name);
  int sortingLayerIndex() const { return sortingLayer_.index(); }
  std::uint64_t creationSerial() const { return serial_; }

  // World box covered by what is drawn (empty at the transform's position when nothing is).
  virtual Bounds bounds() const = 0;
  // Called by the render system with the frame's camera.
  virtual void Draw(DrawContext& context) const = 0;

 protected:
  template <class V>
  void RendererFields(V& v) {
    v("sortingLayerName", sortingLayer_);
    QB_FIELD(v, sortingOrder);
    QB_FIELD(v, materialColor);
  }
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class RenderSystem;
  SortingLayer sortingLayer_;
  std::uint64_t serial_;
  size_t systemSlot_ = SIZE_MAX;  // where the render system holds it, while it does
};

}  // namespace engine
