/*
 * Turns the bytes of an SVG or PNG into a sprite that knows its size at once and makes its pixels
 * later. Load finds the file, FromData keeps the bytes, takes an id and reads the size, and
 * ApplyManifest then sets what the folder's manifest says. Rasterize decodes the kept bytes again
 * on each call and changes no member.
 */
#include "engine/render/sprite.h"

#include <SDL_image.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <map>

#include "engine/base/files.h"
#include "engine/base/log.h"

namespace engine {

namespace {

std::atomic<std::uint64_t> g_nextSpriteId{1};

// A numeric attribute of the root <svg> element ("64", "64px"); 0 when absent.
float SvgAttribute(const std::string& tag, const char* attribute) {
  // The leading space keeps "width=" from matching inside "stroke-width=". It is also why SvgSize
  // turns tabs and line breaks into spaces before asking.
  const std::string key = std::string(" ") + attribute + "=";
  size_t at = tag.find(key);
  if (at == std::string::npos) return 0;
  at += key.size();
  if (at >= tag.size() || (tag[at] != '"' && tag[at] != '\'')) return 0;
  return std::strtof(tag.c_str() + at + 1, nullptr);
}

bool SvgSize(const std::string& bytes, float& width, float& height) {
  const size_t start = bytes.find("<svg");
  if (start == std::string::npos) return false;
  const size_t end = bytes.find('>', start);
  if (end == std::string::npos) return false;
  // Cut out first, so that attributes of inner elements are not taken for those of the root.
  std::string tag = bytes.substr(start, end - start);
  for (char& c : tag)
    if (c == '\n' || c == '\t' || c == '\r') c = ' ';
  // Past any texture a renderer makes (and "1e39" reads as infinity): not a size.
  constexpr float kLargest = 16384;
  // NaN is refused as well, since every comparison with it is false.
  const auto usable = [](float w, float h) { return w > 0 && h > 0 && w <= kLargest && h <= kLargest; };
  width = SvgAttribute(tag, "width");
  height = SvgAttribute(tag, "height");
  if (usable(width, height)) return true;
  const size_t vb = tag.find("viewBox=");
  if (vb == std::string::npos) return false;
  // The 9 skips the eight characters of the attribute name with its equals sign, and the quote.
  // For "0 0 64 32" the first two reads pass over the origin and the next two give 64 by 32. A
  // missing number reads as 0, which the final check refuses.
  const char* p = tag.c_str() + vb + 9;
  char* next = nullptr;
  std::strtof(p, &next);
  std::strtof(next, &next);
  width = std::strtof(next, &next);
  height = std::strtof(next, &next);
  return usable(width, height);
}

// The manifest of one art folder, read once.
const Json& Manifest(const std::string& folder) {
  // A std::map does not move its elements, so the references handed out stay valid as more folders
  // are added. A missing or broken manifest is kept as an empty object, so it is neither read nor
  // reported again.
  static std::map<std::string, Json> manifests;
  auto it = manifests.find(folder);
  if (it != manifests.end()) return it->second;
  Json j = Json::object();
  const std::string name = folder.empty() ? "sprites.json" : folder + "/sprites.json";
  if (auto text = Resources::LoadText(name)) {
    try {
      j = ReadOutsideText(name, [&] { return ParseJson(*text, name); });
    } catch (const FieldError& e) {
      Debug::LogError(e.what());
    }
  }
  return manifests.emplace(folder, std::move(j)).first->second;
}

void ApplyManifest(Sprite& sprite, const std::string& name) {
  const size_t slash = name.find_last_of('/');
  const std::string folder = slash == std::string::npos ? std::string() : name.substr(0, slash);
  std::string stem = slash == std::string::npos ? name : name.substr(slash + 1);
  // "sprites/hero.svg" gives the folder "sprites" and the stem "hero", so an SVG and a PNG with
  // the same stem share one entry.
  if (const size_t dot = stem.find_last_of('.'); dot != std::string::npos) stem.erase(dot);
  const Json& manifest = Manifest(folder);
  if (!manifest.is_object() || !manifest.contains(stem)) return;
  const Json& entry = manifest[stem];
  ReadContext ctx(folder + "/sprites.json");
  ctx.Push(stem);
  JsonFieldReader r(entry, ctx);
  float ppu = 100;
  Vector2 pivot{0.5f, 0.5f};
  bool ui = false;
  std::vector<float> border;
  r("ppu", ppu);
  r("pivot", pivot);
  r("ui", ui);
  r("border", border);
  // The setter turns zero or less into 100, which keeps the divisions by it in worldSize defined.
  sprite.SetPixelsPerUnit(ppu);
  sprite.SetPivot(pivot);
  sprite.SetUi(ui);
  // A list of any other length leaves the border at zero.
  if (border.size() == 4) sprite.SetBorder({border[0], border[1], border[2], border[3]});
}

}  // namespace

std::shared_ptr<Sprite> Sprite::FromData(std::string name, std::string bytes, Format format) {
  auto sprite = std::make_shared<Sprite>();
  sprite->name_ = std::move(name);
  sprite->bytes_ = std::move(bytes);
  sprite->format_ = format;
  // Each call takes a new id, even for the same bytes. The texture cache builds its keys from it,
  // so two sprites do not share pixels.
  sprite->id_ = g_nextSpriteId++;
  if (format == Format::Svg) {
    if (!SvgSize(sprite->bytes_, sprite->width_, sprite->height_))
      throw FieldError(sprite->name_ + ": an SVG needs width and height (or a viewBox) on its <svg> element");
  } else {
    // The PNG is decoded whole to learn its size, which also refuses a broken file at load time.
    // The stream reads from bytes_ without copying them, and the 1 passed to IMG_Load_RW makes it
    // close the stream.
    SDL_RWops* rw = SDL_RWFromConstMem(sprite->bytes_.data(), static_cast<int>(sprite->bytes_.size()));
    SDL_Surface* s = rw ? IMG_Load_RW(rw, 1) : nullptr;
    if (!s) throw FieldError(sprite->name_ + ": not a readable picture (" + SDL_GetError() + ")");
    sprite->width_ = static_cast<float>(s->w);
    sprite->height_ = static_cast<float>(s->h);
    SDL_FreeSurface(s);
  }
  return sprite;
}

SDL_Surface* Sprite::Rasterize(float scale) const {
  SDL_RWops* rw = SDL_RWFromConstMem(bytes_.data(), static_cast<int>(bytes_.size()));
  if (!rw) return nullptr;
  // A PNG comes back at its source size whatever the scale; only the SVG path below uses it, and
  // that path has to close the stream itself.
  if (format_ == Format::Png) return IMG_Load_RW(rw, 1);
  // The lower bound keeps tiny scales from asking for an empty picture: a width of 8 at 1/32 is
  // 0.25, which rounds to 0 and is raised to 1.
  const int w = std::max(1, static_cast<int>(std::lround(width_ * scale)));
  const int h = std::max(1, static_cast<int>(std::lround(height_ * scale)));
  SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, w, h);
  SDL_RWclose(rw);
  return s;
}

std::shared_ptr<Sprite> AssetLoader<Sprite>::Load(const std::string& name, const std::string& path) {
  std::string file = path;
  auto endsWith = [](const std::string& s, const char* tail) {
    const std::string t(tail);
    return s.size() >= t.size() && s.compare(s.size() - t.size(), t.size(), t) == 0;
  };
  if (!endsWith(file, ".svg") && !endsWith(file, ".png")) {
    if (Files::Exists(file + ".svg"))
      file += ".svg";
    else
      file += ".png";
  }
  // When neither file exists, the .png name fails here and the result is null. A file that can be
  // read but gives no size throws from FromData instead.
  auto bytes = Files::ReadAllText(file);
  if (!bytes) return nullptr;
  auto sprite =
      Sprite::FromData(name, std::move(*bytes), endsWith(file, ".png") ? Sprite::Format::Png : Sprite::Format::Svg);
  ApplyManifest(*sprite, name);
  return sprite;
}

}  // namespace engine
