#pragma once
// The sound on/off button. It owns the preference "sound_on": a new installation starts with
// sound on; a tap flips it, sets the master volume to match and saves. The button's picture is
// `spriteOn` or `spriteOff`.

#include "engine/core/component.h"
#include "engine/core/object_fields.h"
#include "engine/core/ref.h"
#include "engine/platform/resources.h"
#include "engine/render/sprite.h"
#include "engine/serialization/field_declaration.h"
#include "engine/ui/image.h"

namespace quillbox {

class SoundToggleButton : public engine::Component {
  QB_COMPONENT(SoundToggleButton, engine::Component)

 public:
  // The picture that changes; empty: the image on this object.
  engine::Ref<engine::Image> image;
  engine::Asset<engine::Sprite> spriteOn;
  engine::Asset<engine::Sprite> spriteOff;

  template <class V>
  void Fields(V& v) {
    QB_FIELD(v, image);
    QB_FIELD(v, spriteOn);
    QB_FIELD(v, spriteOff);
  }

  bool isOn() const { return isOn_; }
  // What a tap does.
  void ToggleSound();

 protected:
  void Start() override;

 private:
  void ShowState();
  bool isOn_ = true;
};

}  // namespace quillbox
