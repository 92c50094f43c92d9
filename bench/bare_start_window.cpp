// The yardstick of the game's start-up: a bare SDL program that opens the same window and draws
// the same sprites as the first frame of the start scene at 1280x720 (the sky, clouds and hills
// three times across, the soil, the ground's 55 tiles, the logo, the energy panel with its icon
// and number), each rasterised once from its SVG at the size the engine rasterises it, then
// exits; with --wheel also the daily wheel that is open on a first launch. Time it against
// the game as whole processes, side by side, under Xvfb:
//
//   xvfb-run -a -s "-screen 0 1280x720x24" <timer> bench_bare_start_window ASSETS_DIR [--wheel]
//   xvfb-run -a -s "-screen 0 1280x720x24" <timer> quillbox-trek --window 1280x720 --frames 1
//
// the game with a data folder whose save spun the wheel today, or an empty one for --wheel.
//
// It links SDL, SDL_image and SDL_ttf only.

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

struct Draw {
  const char* file;  // under ASSETS_DIR
  int w, h;          // pixels
  float x, y;        // top-left corner
  int copies;        // side by side, each w to the right of the last
};

// What the engine rasterises for that frame (the zoom's first step, about 39 pixels a unit;
// the interface at 2/3 of its 1920x1080 reference) and where it goes.
const std::vector<Draw> kFirstFrame = {
    {"sprites/bg_sky.svg", 1268, 713, -628, 4, 3},       {"sprites/bg_clouds.svg", 1268, 713, -628, 4, 3},
    {"sprites/bg_far_hills.svg", 1268, 713, -628, 4, 3}, {"sprites/bg_near_hills.svg", 1268, 713, -628, 4, 3},
    {"sprites/soil.svg", 75, 75, -570, 520, 24},         {"sprites/ground_mid.svg", 75, 75, -570, 480, 55},
    {"sprites/logo.svg", 594, 261, 343, 16, 1},          {"sprites/bubble.svg", 220, 110, 1033, 20, 1},
    {"sprites/icon_energy.svg", 60, 60, 1040, 42, 1},
};

// On a first launch (or a day after the last spin) the daily wheel is open over that frame.
const std::vector<Draw> kWheelOpen = {
    {"sprites/wheel.svg", 540, 540, 370, 90, 1},       {"sprites/wheel_pointer.svg", 68, 90, 606, 60, 1},
    {"sprites/panel_header.svg", 384, 89, 448, 20, 1}, {"sprites/button_blank.svg", 252, 145, 514, 560, 1},
    {"sprites/badge.svg", 101, 101, 900, 40, 1},
};

// Texts of that frame: the energy count, and with the wheel its amounts, title and button.
struct Label {
  const char* text;
  int size;  // pixels
  float x, y;
  int wrap;  // wrap width in pixels, 0 for one line
};
const std::vector<Label> kFirstLabels = {{"250", 39, 1125, 30, 0}};
const std::vector<Label> kWheelLabels = {
    {"10", 40, 560, 500, 0},         {"20", 40, 640, 400, 0},
    {"30", 40, 600, 280, 0},         {"40", 40, 480, 210, 0},
    {"50", 40, 350, 250, 0},         {"60", 40, 300, 370, 0},
    {"70", 40, 330, 490, 0},         {"100", 40, 440, 550, 0},
    {"DAILY SPIN", 43, 890, 105, 0}, {"Spin the wheel once a day for free energy!", 28, 840, 235, 420},
    {"SPIN", 48, 576, 600, 0},
};

SDL_Texture* Rasterise(SDL_Renderer* renderer, const std::string& path, int w, int h) {
  SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
  if (!rw) return nullptr;
  SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, w, h);
  SDL_RWclose(rw);
  if (!s) return nullptr;
  SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, s);
  SDL_FreeSurface(s);
  return t;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string assets = argc > 1 ? argv[1] : "assets";
  std::vector<Draw> frame = kFirstFrame;
  std::vector<Label> labels = kFirstLabels;
  if (argc > 2 && std::string(argv[2]) == "--wheel") {
    frame.insert(frame.end(), kWheelOpen.begin(), kWheelOpen.end());
    labels.insert(labels.end(), kWheelLabels.begin(), kWheelLabels.end());
  }
  SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0 || TTF_Init() != 0) {
    std::fprintf(stderr, "bare_start_window: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720,
                                        SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  SDL_Renderer* renderer =
      window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC) : nullptr;
  if (!renderer) {
    std::fprintf(stderr, "bare_start_window: %s\n", SDL_GetError());
    return 1;
  }
  struct Ready {
    SDL_Texture* texture;
    const Draw* draw;
  };
  std::vector<Ready> ready;
  for (const Draw& d : frame) {
    SDL_Texture* t = Rasterise(renderer, assets + "/" + d.file, d.w, d.h);
    if (!t) {
      std::fprintf(stderr, "bare_start_window: %s: %s\n", d.file, SDL_GetError());
      return 1;
    }
    ready.push_back({t, &d});
  }
  struct ReadyLabel {
    SDL_Texture* texture;
    SDL_FRect dst;
  };
  std::vector<ReadyLabel> texts;
  std::vector<std::pair<int, TTF_Font*>> fonts;  // one per size, as the engine keeps them
  for (const Label& l : labels) {
    auto f = std::find_if(fonts.begin(), fonts.end(), [&](const auto& p) { return p.first == l.size; });
    if (f == fonts.end())
      f = fonts.insert(fonts.end(), {l.size, TTF_OpenFont((assets + "/fonts/DejaVuSans-Bold.ttf").c_str(), l.size)});
    if (!f->second) continue;
    const SDL_Color white{255, 255, 255, 255};
    SDL_Surface* s = l.wrap > 0 ? TTF_RenderUTF8_Blended_Wrapped(f->second, l.text, white, static_cast<Uint32>(l.wrap))
                                : TTF_RenderUTF8_Blended(f->second, l.text, white);
    if (!s) continue;
    texts.push_back(
        {SDL_CreateTextureFromSurface(renderer, s), {l.x, l.y, static_cast<float>(s->w), static_cast<float>(s->h)}});
    SDL_FreeSurface(s);
  }
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
  }
  SDL_SetRenderDrawColor(renderer, 79, 179, 246, 255);
  SDL_RenderClear(renderer);
  for (const Ready& r : ready)
    for (int i = 0; i < r.draw->copies; ++i) {
      const SDL_FRect dst{r.draw->x + static_cast<float>(i * r.draw->w), r.draw->y, static_cast<float>(r.draw->w),
                          static_cast<float>(r.draw->h)};
      SDL_RenderCopyF(renderer, r.texture, nullptr, &dst);
    }
  for (const ReadyLabel& t : texts) SDL_RenderCopyF(renderer, t.texture, nullptr, &t.dst);
  SDL_RenderPresent(renderer);
  for (auto& [size, font] : fonts)
    if (font) TTF_CloseFont(font);
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  TTF_Quit();
  SDL_Quit();
  return 0;
}
