#pragma once
// A bar whose image fill (0 to 1) shows how far something has come, with a title. A health bar
// starts full (descending) and falls as SetProgress receives lower values.

#include <cstdint>
#include <string>

#include "engine/core/component.h"
#include "engine/core/object_fields.h"
#include "engine/core/ref.h"
#include "engine/serialization/field_declaration.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace quillbox {

class ProgressBarController : public engine::Component {
  QB_COMPONENT(ProgressBarController, engine::Component)

 public:
  // Authored.
  engine::Ref<engine::Image> progressImage;
  engine::Ref<engine::Text> text;

  // Run time.
  std::int32_t totalNumber = 0;
  std::int32_t currentNumber = 0;
  bool isDescending = false;

  template <class V>
  void Fields(V& v) {
    QB_FIELD(v, progressImage);
    QB_FIELD(v, text);
  }

  // A descending bar starts full at `number`, the other kind empty at 0.
  virtual void SetTotalNumber(std::int32_t number, bool isDes);
  // Fill = number / total; a bar without a total stays empty.
  virtual void SetProgress(std::int32_t number);
  virtual void SetTextTitle(const std::string& title);

  // 0 without an image.
  float fillAmount() const { return progressImage ? progressImage->fillAmount : 0.0f; }

 protected:
  void SetFill(float value);
};

}  // namespace quillbox
