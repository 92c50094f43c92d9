#pragma once
// The game's fonts (DejaVu Sans, regular and bold, from the data folder's fonts/), opened once
// per pixel size. Works with no window: measuring text needs no renderer.

#include <SDL_ttf.h>

#include <string>
#include <string_view>

#include "engine/base/math.h"

namespace engine {

enum class TextAlignment { Left, Center, Right };

// Where text sits in its box (and which point of it a world text's position marks).
enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

// The anchor as fractions of the box from its bottom-left corner: UpperLeft is (0, 1).
inline Vector2 AnchorFraction(TextAnchor anchor) {
  const int i = static_cast<int>(anchor);
  const int column = i % 3, row = i / 3;  // of the 3x3 grid, top row first
  return {static_cast<float>(column) * 0.5f, 1.0f - static_cast<float>(row) * 0.5f};
}
inline TextAlignment AlignmentOf(TextAnchor anchor) { return static_cast<TextAlignment>(static_cast<int>(anchor) % 3); }

class FontLibrary {
 public:
  // Null (with the reason logged once) when the font cannot be opened.
  static TTF_Font* Get(int pixelSize, bool bold);
  // Width of the widest line and the height of all lines, in pixels at `pixelSize`.
  static Vector2 Measure(std::string_view text, int pixelSize, bool bold);
  // White text on a transparent surface; lines break at '\n' and, when wrapWidth > 0, where a
  // line would pass wrapWidth pixels. Null for empty text. The caller frees the surface.
  static SDL_Surface* Render(std::string_view text, int pixelSize, bool bold, int wrapWidth, TextAlignment align);
  // Closes every font (before TTF_Quit; tests).
  static void CloseAll();
};

}  // namespace engine
