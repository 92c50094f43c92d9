/*
 * Opens fonts on demand, keeps them in one table by pixel size and boldness, and measures and
 * renders text with them. Measure and Render both go through Get, which starts SDL_ttf when a font
 * is not in the table yet. The table owns the fonts: callers must not close them, nor use them
 * after CloseAll.
 */
#include "engine/render/font_library.h"

#include <algorithm>
#include <map>
#include <utility>

#include "engine/base/files.h"
#include "engine/base/log.h"

namespace engine {

namespace {

constexpr int kMaxPixelSize = 512;

struct FontsCloser {
  ~FontsCloser();
};

std::map<std::pair<int, bool>, TTF_Font*>& Fonts() {
  static std::map<std::pair<int, bool>, TTF_Font*> fonts;
  // Made after the map, so it goes first: the fonts close while the map still holds them.
  static FontsCloser closer;
  return fonts;
}

FontsCloser::~FontsCloser() {
  FontLibrary::CloseAll();
  if (TTF_WasInit()) TTF_Quit();
}

bool EnsureTtf() {
  if (TTF_WasInit()) return true;
  if (TTF_Init() == 0) return true;
  static bool reported = false;
  if (!reported) Debug::LogError(std::string("Couldn't start the font library: ") + TTF_GetError());
  reported = true;
  return false;
}

}  // namespace

TTF_Font* FontLibrary::Get(int pixelSize, bool bold) {
  // Clamped before the key is made, so sizes above 512 share one font and sizes below 1 use the
  // font for 1.
  pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
  auto key = std::make_pair(pixelSize, bold);
  auto it = Fonts().find(key);
  if (it != Fonts().end()) return it->second;
  // Nothing is stored on this path, so a later call tries to start the library again.
  if (!EnsureTtf()) return nullptr;
  const std::string path =
      Files::Combine(Files::dataPath(), bold ? "fonts/DejaVuSans-Bold.ttf" : "fonts/DejaVuSans.ttf");
  TTF_Font* font = TTF_OpenFont(path.c_str(), pixelSize);
  if (!font) {
    static bool reported = false;
    if (!reported) Debug::LogError("Couldn't open the font " + path + ": " + TTF_GetError());
    reported = true;
  }
  // A failed open is stored as null too, so the same size is not tried again until CloseAll
  // empties the table.
  Fonts()[key] = font;
  return font;
}

Vector2 FontLibrary::Measure(std::string_view text, int pixelSize, bool bold) {
  TTF_Font* font = Get(pixelSize, bold);
  if (!font || text.empty()) return {0, 0};
  int widest = 0, lines = 0;
  size_t start = 0;
  // The <= gives a trailing newline its empty last line: "ab\n" has size 3, the loop runs at 0 and
  // at 3, and two lines are counted.
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string line(text.substr(start, end - start));
    int w = 0, h = 0;
    if (!line.empty()) TTF_SizeUTF8(font, line.c_str(), &w, &h);
    widest = std::max(widest, w);
    ++lines;
    start = end + 1;
  }
  return {static_cast<float>(widest), static_cast<float>(lines * TTF_FontLineSkip(font))};
}

SDL_Surface* FontLibrary::Render(std::string_view text, int pixelSize, bool bold, int wrapWidth, TextAlignment align) {
  TTF_Font* font = Get(pixelSize, bold);
  if (!font || text.empty()) return nullptr;
  // The alignment is a setting of the shared font, so each render sets it again.
  TTF_SetFontWrappedAlign(font, align == TextAlignment::Left     ? TTF_WRAPPED_ALIGN_LEFT
                                : align == TextAlignment::Center ? TTF_WRAPPED_ALIGN_CENTER
                                                                 : TTF_WRAPPED_ALIGN_RIGHT);
  const std::string s(text);
  // A negative width becomes 0 before the cast, which would otherwise make it huge; with 0, lines
  // break only at newlines.
  return TTF_RenderUTF8_Blended_Wrapped(font, s.c_str(), SDL_Color{255, 255, 255, 255},
                                        static_cast<Uint32>(std::max(0, wrapWidth)));
}

void FontLibrary::CloseAll() {
  for (auto& [_, font] : Fonts())
    if (font) TTF_CloseFont(font);
  Fonts().clear();
}

}  // namespace engine
