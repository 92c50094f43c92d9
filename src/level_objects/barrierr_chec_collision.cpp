/*
 * Passes a player's collision straight on to PlayerDie, with false as argument.
 */
#include "level_objects/barrierr_chec_collision.h"

#include "player/player_controller.h"

namespace quillbox {

void BarrierrChecCollision::OnPlayerCollision(PlayerController& player) { player.PlayerDie(false); }

}  // namespace quillbox
