#pragma once
// The description bubble of a special item: its body lines up with the tapped entry's row and
// its arrow points at the entry's column (left, middle or right of a three-column grid). A tap
// on it, or the back key, closes it; it goes, it is not reused.

#include <string>

#include "engine/core/object_fields.h"
#include "engine/core/ref.h"
#include "engine/serialization/field_declaration.h"
#include "engine/ui/text.h"
#include "popups/popup_base.h"

namespace quillbox {

enum class AlignArrowType { Left = 0, Center = 1, Right = 2 };

class MiniPopupSkillItem : public Popup<> {
  QB_COMPONENT(MiniPopupSkillItem, Popup<>)

 public:
  // Horizontal places, from the bubble's origin, of the arrow and of the body for an entry in
  // the left, middle and right column.
  static constexpr int ArrowLeft = -237, ArrowCenter = 0, ArrowRight = 237;
  static constexpr int GroupLeft = -71, GroupCenter = 0, GroupRight = 71;

  // Authored.
  engine::Ref<engine::Text> textDes;
  engine::Ref<engine::GameObject> arrow;  // a child of the body
  engine::Ref<engine::GameObject> group;  // the body

  template <class V>
  void Fields(V& v) {
    PopupBase::Fields(v);
    QB_FIELD(v, textDes);
    QB_FIELD(v, arrow);
    QB_FIELD(v, group);
  }

  // `posArrow` is the column (AlignArrowType); any other value keeps the current places.
  // `posYItem` is the entry's world height.
  void SetData(const std::string& text, int posArrow, float posYItem);
  // Under the entry instead of over it: for the top row, whose bubble would cover the title.
  void HangBelow();
  // Where the arrow stands, horizontally, from the bubble's origin.
  float ArrowX() const;
  void Close();

 protected:
  void Start() override;
  void OnBackKey() override { Close(); }
};

}  // namespace quillbox
