/*
 * Writes a badge's text and switches its object on; without a text it does nothing.
 */
#include "gameplay/notification_component.h"

#include "engine/core/game_object.h"

namespace quillbox {

void NotificationComponent::SetText(const std::string& str) {
  if (!text) return;
  text->gameObject().SetActive(true);
  text->SetText(str);
}

}  // namespace quillbox
