#pragma once
// One special item of the inventory: its icon, and either the lock (not unlocked yet) or a tick
// that chooses it for the coming runs. A tap on an unlocked entry opens its description bubble.

#include <cstdint>

#include "data/data_special_item.h"
#include "engine/core/callback.h"
#include "engine/core/component.h"
#include "engine/core/object_fields.h"
#include "engine/core/ref.h"
#include "engine/core/template_asset.h"
#include "engine/serialization/field_declaration.h"
#include "engine/ui/image.h"
#include "engine/ui/toggle.h"

namespace engine {
class Transform;
}

namespace quillbox {

enum class StatusItem { LOCK = 0, UNLOCK = 1, USE = 2 };

class ItemScrollInventory : public engine::Component {
  QB_COMPONENT(ItemScrollInventory, engine::Component)

 public:
  static constexpr float DIMMED_OPACITY = 0.3f;

  // Set by the menu; called whenever the tick changes.
  engine::Callback<> OnChangeValueToogle;

  // Authored.
  engine::Ref<engine::Image> imageIcon;
  engine::Ref<engine::Image> lockIcon;
  engine::Ref<engine::Toggle> tickObject;
  engine::Prefab templateMiniPopup;  // the description bubble

  // Run time.
  StatusItem currentState = StatusItem::LOCK;
  std::int32_t currentIndex = 0;

  template <class V>
  void Fields(V& v) {
    QB_FIELD(v, imageIcon);
    QB_FIELD(v, lockIcon);
    QB_FIELD(v, tickObject);
    QB_FIELD(v, templateMiniPopup);
  }

  const JsSpecialItemData& CurrentData() const { return currentData_; }
  // The tick; writing it changes the toggle as a click would.
  bool IsChoiced() const { return tickObject && tickObject->isOn(); }
  void SetIsChoiced(bool value) {
    if (tickObject) tickObject->SetIsOn(value);
  }

  void SetData(const JsSpecialItemData& data, std::int32_t index);
  bool IsUnLock() const { return currentState == StatusItem::UNLOCK; }
  void OnChangeTick(bool isOn);
  // Lock shown, no bubble, no tick, dimmed.
  void SetLockItem();
  // Dimmed, unticked and not tickable: two others are chosen.
  void SetItemCanNotSelect();
  void SetItemCanSelect();
  void CreateMiniPopup(engine::Transform& parentG);
  // The entry's opacity (its CanvasGroup's), 1 without one.
  float Opacity() const;

 protected:
  void Start() override;

 private:
  void SetOpacity(float alpha);
  JsSpecialItemData currentData_;
};

}  // namespace quillbox
