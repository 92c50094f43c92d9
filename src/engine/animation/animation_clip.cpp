/*
 * Reads clips from JSON and samples their tracks. The asset loader fetches the text and hands it
 * to FromJson, which reads each track key by key, sorts the events and settles the length last,
 * since that depends on the latest key or event. Push and Pop on the ReadContext keep track of the
 * field an error names, and code after a Fail counts on it having thrown. For playback, ClipTime
 * brings a running playhead into the clip, and KeyAt and NumbersAt look a track up by time.
 */
#include "engine/animation/animation_clip.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/content_reading.h"
#include "engine/base/files.h"
#include "engine/serialization/fields.h"

namespace engine {

namespace {

// A clip of one pose still takes a frame.
constexpr float kShortestClip = 1.0f / 60.0f;

using detail::ForEachObjectIn;
using detail::ReadRequired;
using detail::RequiredText;

float ReadTime(const Json& j, ReadContext& ctx) {
  float t = 0;
  ReadRequired(j, "time", t, ctx);
  // Written as a negated test so that NaN, which fails the comparison, is refused too.
  if (!(t >= 0)) {
    ctx.Push("time");
    ctx.Fail("a time is 0 or more");
  }
  return t;
}

void ReadKeyValue(const Json& key, AnimationClip::Track& track, ReadContext& ctx) {
  const AnimatedProperty& p = *track.property;
  if (!key.contains("value")) {
    ctx.Push("value");
    ctx.Fail("missing");
  }
  const Json& j = key["value"];
  ctx.Push("value");
  AnimatedNumbers n = p.unset;
  switch (p.kind) {
    case AnimatedKind::Float:
      FieldCodec<float>::Read(j, n[0], ctx);
      break;
    case AnimatedKind::Vector3: {
      Vector3 v(n[0], n[1], n[2]);
      FieldCodec<Vector3>::Read(j, v, ctx);
      n = {v.x, v.y, v.z, 0};
      break;
    }
    case AnimatedKind::Bool: {
      bool b = false;
      FieldCodec<bool>::Read(j, b, ctx);
      n[0] = b ? 1.0f : 0.0f;
      break;
    }
    case AnimatedKind::Color: {
      Color c;
      FieldCodec<Color>::Read(j, c, ctx);
      n = {c.r, c.g, c.b, c.a};
      break;
    }
    case AnimatedKind::Sprite: {
      std::string sprite;
      FieldCodec<std::string>::Read(j, sprite, ctx);
      if (sprite.empty()) ctx.Fail("expected a sprite name");
      if (p.spriteExists && !p.spriteExists(sprite)) ctx.Fail("no sprite named '" + sprite + "'");
      track.sprites.push_back(std::move(sprite));
      break;
    }
  }
  // One value per key goes to numbers or to sprites, so the list in use matches times index for
  // index.
  if (p.kind != AnimatedKind::Sprite) track.numbers.push_back(n);
  ctx.Pop();
}

AnimationClip::Track ReadTrack(const Json& j, ReadContext& ctx) {
  AnimationClip::Track track;
  std::string component, property, interpolation;
  JsonFieldReader r(j, ctx);
  r("path", track.path);
  r("component", component);
  r("property", property);
  r("interpolation", interpolation);
  ctx.Push("property");
  if (property.empty()) ctx.Fail("missing");
  track.property = AnimatedProperties::Find(component, property);
  if (!track.property)
    ctx.Fail("no animated property '" + property + "'" +
             (component.empty() ? std::string(" of an object") : " on component '" + component + "'"));
  ctx.Pop();
  const bool stepsOnly = track.property->kind == AnimatedKind::Bool || track.property->kind == AnimatedKind::Sprite;
  ctx.Push("interpolation");
  if (interpolation.empty())
    track.step = stepsOnly;
  else if (interpolation == "step")
    track.step = true;
  else if (interpolation == "linear" && !stepsOnly)
    track.step = false;
  else if (interpolation == "linear")
    ctx.Fail("flags and sprites can only step");
  else
    ctx.Fail("expected \"linear\" or \"step\"");
  ctx.Pop();
  // A track must end up with at least one key: FromJson takes times.back() and NumbersAt returns
  // numbers[i] on that footing.
  ForEachObjectIn(j, "keys", ctx, true, [&](const Json& key, size_t) {
    const float t = ReadTime(key, ctx);
    // Equal times are allowed and make a jump: with keys at 0, 0.5 and 0.5, KeyAt(0.5) gives index
    // 2, the later one.
    if (!track.times.empty() && t < track.times.back()) {
      ctx.Push("time");
      ctx.Fail("keys must be in time order");
    }
    track.times.push_back(t);
    ReadKeyValue(key, track, ctx);
  });
  return track;
}

}  // namespace

size_t AnimationClip::Track::KeyAt(float t) const {
  // upper_bound finds the first key after t, and the one before it is wanted. With times 0, 0.25
  // and 0.5, t = 0.25 finds index 2 and gives 1; t = -1 finds index 0 and stays there.
  const auto it = std::upper_bound(times.begin(), times.end(), t);
  return it == times.begin() ? 0 : static_cast<size_t>(it - times.begin()) - 1;
}

AnimatedNumbers AnimationClip::Track::NumbersAt(float t) const {
  const size_t i = KeyAt(t);
  if (step || i + 1 >= times.size() || t <= times[i]) return numbers[i];
  const float span = times[i + 1] - times[i];
  // Values 0 at 0.25 and 10 at 0.75 give f = 0.25 at t = 0.375, so 2.5.
  const float f = span > 0 ? (t - times[i]) / span : 1.0f;
  AnimatedNumbers out;
  for (size_t c = 0; c < out.size(); ++c) out[c] = numbers[i][c] + (numbers[i + 1][c] - numbers[i][c]) * f;
  return out;
}

float AnimationClip::ClipTime(double playhead) const {
  if (!loop) return static_cast<float>(std::clamp(playhead, 0.0, static_cast<double>(length)));
  // fmod keeps the playhead's sign, hence the shift below. At length 0.5 a playhead of 1.25 gives
  // 0.25, and -0.125, reached by playing backwards, gives 0.375. The length must be above 0, which
  // FromJson ensures.
  double m = std::fmod(playhead, static_cast<double>(length));
  if (m < 0) m += length;
  return static_cast<float>(m);
}

std::shared_ptr<AnimationClip> AnimationClip::FromJson(const Json& j, const std::string& source, std::string name) {
  ReadContext ctx(source);
  if (!j.is_object()) ctx.Fail("expected a clip object");
  auto clip = std::make_shared<AnimationClip>();
  clip->name = std::move(name);
  JsonFieldReader r(j, ctx);
  r("name", clip->name);
  r("loop", clip->loop);
  float length = 0;
  r("length", length);
  ForEachObjectIn(j, "tracks", ctx, false, [&](const Json& t, size_t) { clip->tracks.push_back(ReadTrack(t, ctx)); });
  ForEachObjectIn(j, "events", ctx, false, [&](const Json& e, size_t) {
    Event ev;
    ev.time = ReadTime(e, ctx);
    ev.function = RequiredText(e, "function", ctx);
    JsonFieldReader(e, ctx)("int", ev.intParameter);
    clip->events.push_back(std::move(ev));
  });
  // Stable, so events at the same time keep their order in the file. Sorting also makes back()
  // below the latest event.
  std::stable_sort(clip->events.begin(), clip->events.end(),
                   [](const Event& a, const Event& b) { return a.time < b.time; });

  float last = 0;
  for (const Track& t : clip->tracks) last = std::max(last, t.times.back());
  if (!clip->events.empty()) last = std::max(last, clip->events.back().time);
  if (j.contains("length")) {
    ctx.Push("length");
    if (!(length > 0)) ctx.Fail("a clip's length is above 0");
    // The small allowance lets a key written at the clip's very end pass despite float rounding.
    if (last > length + 1e-5f) ctx.Fail("a key or event lies past the end of the clip");
    ctx.Pop();
    clip->length = length;
  } else {
    // A single key at 0 leaves last at 0; the clip then lasts 1/60 s, so dividing by its length
    // stays defined.
    clip->length = std::max(last, kShortestClip);
  }
  return clip;
}

std::optional<Json> LoadJsonAsset(const std::string& path, const std::string& name) {
  std::string file = path;
  if (file.size() < 5 || file.substr(file.size() - 5) != ".json") file += ".json";
  auto text = Files::ReadAllText(file);
  if (!text) return std::nullopt;
  return ParseJson(*text, name);
}

// Null when the file is missing. A name without a slash is kept whole, because npos + 1 wraps to
// 0.
std::shared_ptr<AnimationClip> AssetLoader<AnimationClip>::Load(const std::string& name, const std::string& path) {
  auto json = LoadJsonAsset(path, name);
  if (!json) return nullptr;
  // The file's own name, without folders or extension.
  std::string base = name.substr(name.find_last_of('/') + 1);
  if (base.size() > 5 && base.substr(base.size() - 5) == ".json") base.resize(base.size() - 5);
  return ReadOutsideText(name, [&] { return AnimationClip::FromJson(*json, name, base); });
}

}  // namespace engine
