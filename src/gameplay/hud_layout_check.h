#pragma once
// Whether the in-game display suits the screen it is on: the Hold and Jump buttons and the level
// and boss bars lie inside the screen and never over the knight's path, the road ahead or the
// first spawn; the buttons are thumb-sized and of one height. The tests run it at every screen
// shape; the browser's page asks it at the phone's own.

#include <string>
#include <vector>

namespace quillbox {

class HudLayout;

// What is wrong with the display laid out by `layout` on the current screen, one line each;
// empty when nothing is. Needs the scene's main camera.
std::vector<std::string> CheckHudLayout(const HudLayout& layout);

}  // namespace quillbox
