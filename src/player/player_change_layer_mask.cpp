/*
 * Sets a physics layer by name on the objects that hold the character's colliders, either the
 * authored list or those found in the hierarchy. The name is resolved before anything is touched,
 * so an unknown one leaves every collider where it was.
 */
#include "player/player_change_layer_mask.h"

#include <string>

#include "engine/base/log.h"
#include "engine/core/layers.h"

namespace quillbox {

namespace {
// -1 (logged) for a name the project does not have.
int LayerNamed(std::string_view name) {
  const int layer = engine::Layers::NameToLayer(name);
  if (layer < 0) engine::Debug::LogError("No physics layer named " + std::string(name));
  return layer;
}
}  // namespace

void PlayerChangeLayerMask::ChangeLayerMask(std::string_view nameMask) {
  const int layer = LayerNamed(nameMask);
  if (layer < 0) return;
  // Empty list entries are skipped.
  for (const auto& collider : listCollider)
    if (collider) collider->gameObject().SetLayer(layer);
}

void PlayerChangeLayerMask::ChangeAllLayerMask(std::string_view nameMask) {
  const int layer = LayerNamed(nameMask);
  if (layer < 0) return;
  for (engine::Collider2D* collider : gameObject().GetComponentsInChildren<engine::Collider2D>())
    collider->gameObject().SetLayer(layer);
}

}  // namespace quillbox
