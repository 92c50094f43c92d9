#include "menus/mini_popup_skill_item.h"

#include "engine/core/callback.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"

namespace quillbox {

void MiniPopupSkillItem::SetData(const std::string& text, int posArrow, float posYItem) {
  if (textDes) textDes->SetText(text);
  if (!group) return;
  engine::Transform& body = group->transform();
  float bodyX = body.localPosition().x;
  float arrowX = ArrowX();
  switch (posArrow) {
    case static_cast<int>(AlignArrowType::Left):
      bodyX = GroupLeft, arrowX = ArrowLeft;
      break;
    case static_cast<int>(AlignArrowType::Center):
      bodyX = GroupCenter, arrowX = ArrowCenter;
      break;
    case static_cast<int>(AlignArrowType::Right):
      bodyX = GroupRight, arrowX = ArrowRight;
      break;
    default:
      break;
  }
  engine::Vector3 local = body.localPosition();
  body.SetLocalPosition({bodyX, local.y, local.z});
  const engine::Vector3 world = body.position();
  body.SetPosition({world.x, posYItem, world.z});
  // The arrow rides on the body but points from the bubble's origin, whatever the body's shift.
  if (arrow) {
    engine::Transform& a = arrow->transform();
    const engine::Vector3 p = a.localPosition();
    a.SetLocalPosition({arrowX - bodyX, p.y, p.z});
  }
}

void MiniPopupSkillItem::HangBelow() {
  if (!group) return;
  // The body's pivot mirrored about its middle puts it under the entry; the arrow moves to its
  // top edge and turns to point up.
  if (auto* body = group->GetComponent<engine::RectTransform>()) {
    const engine::Vector2 pivot = body->pivot();
    body->SetPivot({pivot.x, 1 - pivot.y});
  }
  if (!arrow) return;
  if (auto* a = arrow->GetComponent<engine::RectTransform>()) {
    const engine::Vector2 anchor = a->anchorMin();
    a->SetAnchorMin({anchor.x, 1 - anchor.y});
    a->SetAnchorMax({a->anchorMax().x, 1 - a->anchorMax().y});
    const engine::Vector2 at = a->anchoredPosition();
    a->SetAnchoredPosition({at.x, -at.y});
  }
  const engine::Vector3 s = arrow->transform().localScale();
  arrow->transform().SetLocalScale({s.x, -s.y, s.z});
}

float MiniPopupSkillItem::ArrowX() const {
  if (!arrow || !group) return 0;
  return arrow->transform().localPosition().x + group->transform().localPosition().x;
}

void MiniPopupSkillItem::Start() {
  Popup<>::Start();
  auto close = engine::Bind(this, [this] { Close(); });
  for (engine::Button* button : gameObject().GetComponentsInChildren<engine::Button>())
    button->onClick.AddListener(close);
}

void MiniPopupSkillItem::Close() {
  ClosePopup();
  // Hidden at once too, so the next press goes to what lies under it; gone at the end of the frame.
  gameObject().SetActive(false);
}

}  // namespace quillbox
