#pragma once
// A picture from the art folder, SVG or PNG, with its pixels per unit and pivot from the
// folder's manifest (sprites.json: per file stem {"ppu": 100, "pivot": [x, y]} with the pivot
// normalised from the bottom-left corner, or {"ui": true, "pivot": [..], "border": [l, b, r, t]}
// for interface art drawn in reference-canvas pixels; a missing entry means ppu 100, pivot
// centre). Loading reads the size from the file alone, so sizes and bounds hold with no
// renderer; pixels are made per renderer when first drawn, at the screen's density.

#include <SDL_surface.h>

#include <cstdint>
#include <memory>
#include <string>

#include "engine/base/math.h"
#include "engine/platform/resources.h"

namespace engine {

// Left, bottom, right, top, in source pixels.
struct SpriteBorder {
  float left = 0, bottom = 0, right = 0, top = 0;
  bool any() const { return left > 0 || bottom > 0 || right > 0 || top > 0; }
};

class Sprite {
 public:
  enum class Format { Svg, Png };

  // From the bytes of a file (tests build sprites this way too). Throws FieldError naming
  // `name` when the size cannot be read.
  static std::shared_ptr<Sprite> FromData(std::string name, std::string bytes, Format format);

  const std::string& name() const { return name_; }
  // Size of the art in source pixels (SVG user units, PNG pixels).
  float width() const { return width_; }
  float height() const { return height_; }
  float pixelsPerUnit() const { return pixelsPerUnit_; }
  // Normalised from the bottom-left corner.
  Vector2 pivot() const { return pivot_; }
  const SpriteBorder& border() const { return border_; }
  bool isUi() const { return isUi_; }
  // Size in world units.
  Vector2 worldSize() const { return {width_ / pixelsPerUnit_, height_ / pixelsPerUnit_}; }
  Format format() const { return format_; }
  // Identity for texture caches (unique for the process).
  std::uint64_t id() const { return id_; }

  void SetPixelsPerUnit(float ppu) { pixelsPerUnit_ = ppu > 0 ? ppu : 100; }
  void SetPivot(Vector2 pivot) { pivot_ = pivot; }
  void SetBorder(SpriteBorder border) { border_ = border; }
  void SetUi(bool ui) { isUi_ = ui; }

  // Pixels at `scale` times the source size (the caller frees the surface); null on failure.
  SDL_Surface* Rasterize(float scale) const;

 private:
  std::string name_;
  std::string bytes_;
  Format format_ = Format::Svg;
  float width_ = 0, height_ = 0;
  float pixelsPerUnit_ = 100;
  Vector2 pivot_{0.5f, 0.5f};
  SpriteBorder border_;
  bool isUi_ = false;
  std::uint64_t id_ = 0;
};

template <>
struct AssetLoader<Sprite> {
  // "sprites/star.svg" (".svg" is tried, then ".png", when the name has no extension).
  static std::shared_ptr<Sprite> Load(const std::string& name, const std::string& path);
};

}  // namespace engine
