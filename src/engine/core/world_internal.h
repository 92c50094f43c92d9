#pragma once
// Helpers shared by the files of the World. Internal to the core.

#include <vector>

#include "engine/core/game_object.h"

namespace engine::detail {

// `f` on the object, then depth-first on its children.
template <class F>
void ForSubtree(GameObject& g, F&& f) {
  f(g);
  // Copy: a callback may re-parent.
  const std::vector<Transform*> children = g.transform().children();
  for (Transform* c : children) ForSubtree(c->gameObject(), f);
}

}  // namespace engine::detail
