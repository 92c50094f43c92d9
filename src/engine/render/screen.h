#pragma once
// The size of the drawable area in pixels. The window keeps it current; with no window it keeps
// the size the program was asked for (--window), so screen/world conversions run the same headless.
//
// Screen points are pixels from the bottom-left corner, y up: (0, 0) is the bottom-left corner of
// the bottom-left pixel and (width, height) the top-right corner of the top-right pixel.

namespace engine {

class Screen {
 public:
  static int width();
  static int height();
  static void SetSize(int width, int height);
};

}  // namespace engine
