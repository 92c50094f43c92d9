/*
 * Fills, opens and closes the special-item popup. SetDataSpecialItem stores the type, logs an
 * analytics event and looks up the record; Start traces the opening, plays the bonus sound and
 * hooks up the OK button, whose click traces the result and closes the popup. Each authored
 * reference is tested before use, so an unset one drops its own part and the rest still works.
 */
#include "popups/popup_special_item.h"

#include <string>

#include "audio/sound_manager.h"
#include "engine/base/log.h"
#include "popups/popup_trace.h"
#include "services/my_config.h"
#include "services/my_fire_base_core.h"

namespace quillbox {

void PopupSpecialItem::SetDataSpecialItem(TypeSpecialItem type) {
  // Stored before the lookup, so the close trace in OnClickOK names the item even when the table
  // has no record of it.
  type_ = type;
  const std::string name(ToName(type));
  MyFireBaseCore::LogEvent(std::string(MyConfig::UNLOCK_SPECIAL_ITEM) + name);
  const JsSpecialItemData* record = dataSpecialItem ? dataSpecialItem->GetSpecialItem(type) : nullptr;
  if (!record) {
    // Content the table lacks: the popup still says what was found, and the run goes on.
    engine::Debug::LogError("PopupSpecialItem: no record of " + name + " in the special-item table");
    if (content) content->SetText(name);
    return;
  }
  if (content) content->SetText(record->description);
  // The text is already set by now, so an empty icon name or a failed load costs the picture and
  // not the description.
  if (imageIcon && !record->imageIcon.empty()) {
    try {
      imageIcon->SetSprite(engine::Asset<engine::Sprite>::Load(record->imageIcon));
    } catch (const engine::FieldError& e) {
      engine::Debug::LogError(e.what());
    }
  }
}

void PopupSpecialItem::Start() {
  PopupBase::Start();
  TracePopupOpen(NAME);
  if (SoundManager::HasInstance()) SoundManager::Instance()->PlaySoundWithId(SoundEffectId::Bonus, 1.0f, false);
  if (btnOK) btnOK->onClick.AddListener(engine::Bind(this, &PopupSpecialItem::OnClickOK));
}

void PopupSpecialItem::OnClickOK() {
  // A click that comes when the popup is no longer open must not emit a second close line.
  if (!IsOpen()) return;
  TracePopupClose(NAME, std::string(ToName(type_)));
  ClosePopup();
}

}  // namespace quillbox
