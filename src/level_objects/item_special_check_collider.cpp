/*
 * Hands over the carried special item once, then consumes the carrier.
 */
#include "level_objects/item_special_check_collider.h"

#include "player/player_controller.h"

namespace quillbox {

void ItemSpecialCheckCollider::OnPlayerTrigger(PlayerController& player) {
  if (isEat) return;
  // Set before the hand-over, so a touch arriving during it returns early.
  isEat = true;
  player.PlayerCollisionSpecialItem(item, typeSpecialItem);
  Consume();
}

}  // namespace quillbox
