#pragma once
// What a player sees wrong on the screen as it stands: every interface text drawn as it would be
// (at its pixel size, the readable floor included, wrapped at its box) must fit its box, stay on
// the screen and inside the picture it sits on (a panel, a card, a bubble), and no text or button
// may lie over another that is not its own part. What a full-screen backdrop covers (the scene
// under a menu, the run under a popup) is passed over.

#include <string>
#include <utility>
#include <vector>

#include "engine/core/world.h"

namespace layout_check {

// Pairs of path prefixes whose elements may lie over each other (a bubble over the grid it
// describes). A button and a text beside it under one parent (its caption) always may.
using Allowed = std::vector<std::pair<std::string, std::string>>;

std::vector<std::string> ScreenProblems(engine::World& world, const Allowed& allowed = {});

// Screen pixels, from the bottom-left corner.
struct Area {
  float minX, minY, maxX, maxY;
};

// The texts drawn over `area` (something of the world moving under the display) with no
// picture of their own under them to keep them readable.
std::vector<std::string> BareTextsOver(engine::World& world, const Area& area);

}  // namespace layout_check
