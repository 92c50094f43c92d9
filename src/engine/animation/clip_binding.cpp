/*
 * Binds a clip's tracks to live objects and components once, then turns playhead movement into
 * property writes and event calls. Play has Sample write the pose first and FireEvents send events
 * after it, so receivers see the new pose. FireEvents cuts the movement into stretches that each
 * lie within one pass of the clip, and FireStretch tests event times against a stretch's ends. A
 * receiver may destroy the root or the caller's owner, so both are checked around each call, and
 * false tells the caller to stop.
 */
#include "engine/animation/clip_binding.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/animation_events.h"
#include "engine/base/log.h"
#include "engine/core/game_object.h"

namespace engine {

namespace {
// A playhead that jumps over more loops than this in one step fires only the last ones' events.
constexpr long kMaxPassesPerStep = 16;

// Takes the first live component of the type or of one derived from it, so with duplicates the
// earliest in the list wins.
Component* FindComponent(GameObject& g, const ComponentType* type) {
  for (const auto& c : g.components())
    if (c && c->IsAlive() && c->Type()->IsA(type)) return c.get();
  return nullptr;
}
}  // namespace

ClipBinding::ClipBinding(std::shared_ptr<const AnimationClip> clip, GameObject& root)
    : clip_(std::move(clip)), root_(&root) {
  for (const AnimationClip::Track& track : clip_->tracks) {
    GameObject* object = &root;
    if (!track.path.empty()) {
      Transform* t = root.transform().Find(track.path);
      if (!t) {
        Debug::LogError("Animation clip '" + clip_->name + "': '" + root.name() + "' has no child '" + track.path +
                        "'");
        continue;
      }
      object = &t->gameObject();
    }
    // The raw track pointer stays valid because clip_ shares ownership of the clip for as long as
    // the binding lives.
    Target target{&track, Ref<GameObject>(object), Ref<Component>()};
    if (track.property->type) {
      Component* c = FindComponent(*object, track.property->type);
      if (!c) {
        Debug::LogError("Animation clip '" + clip_->name + "': '" + object->name() + "' has no " +
                        track.property->component + " for its " + track.property->name);
        continue;
      }
      target.component = Ref<Component>(c);
    }
    targets_.push_back(std::move(target));
  }
}

void ClipBinding::Restart() {
  for (Target& t : targets_) t.lastKey = static_cast<size_t>(-1);
}

void ClipBinding::Sample(double playhead) {
  const float time = clip_->ClipTime(playhead);
  for (Target& t : targets_) {
    GameObject* object = t.object.Get();
    if (!object) continue;
    const AnimationClip::Track& track = *t.track;
    const AnimatedProperty& p = *track.property;
    if (track.step) {
      // Stepped values are written when their key changes, so a sprite is set once per frame
      // of the animation rather than every frame of the game.
      const size_t key = track.KeyAt(time);
      if (key == t.lastKey) continue;
      t.lastKey = key;
    }
    if (p.setOnObject) {
      p.setOnObject(*object, track.NumbersAt(time));
    } else if (Component* c = t.component.Get()) {
      if (p.kind == AnimatedKind::Sprite)
        p.setSprite(*c, track.sprites[track.KeyAt(time)]);
      else
        p.setNumbers(*c, track.NumbersAt(time));
    }
  }
}

bool ClipBinding::Play(double from, double to, bool includeFrom, const Lifetime& owner) {
  Sample(to);
  return FireEvents(from, to, includeFrom, owner);
}

bool ClipBinding::FireEvents(double from, double to, bool includeFrom, const Lifetime& owner) {
  if (clip_->events.empty()) return true;
  const double len = clip_->length;
  const bool backwards = to < from;
  if (!clip_->loop) {
    // Clamping keeps a playhead beyond the end from firing twice: with length 1 and includeFrom
    // false, the step 0.9 to 1.2 covers (0.9, 1], and 1.2 to 1.5 gives lo == hi and returns.
    const auto lo = static_cast<float>(std::clamp(std::min(from, to), 0.0, len));
    const auto hi = static_cast<float>(std::clamp(std::max(from, to), 0.0, len));
    if (lo == hi && !includeFrom) return true;
    return backwards ? FireStretch(lo, hi, true, includeFrom, true, owner)
                     : FireStretch(lo, hi, includeFrom, true, false, owner);
  }
  // Looping: one stretch per pass. Going backwards is the same walk on the mirrored time line.
  const double a = backwards ? -from : from;
  const double b = backwards ? -to : to;
  // With length 1, a step from 0.75 to 2.25 gives passes 0 to 2: (0.75, 1], [0, 1] and [0, 0.25].
  // Floor, unlike a plain cast, also puts negative times in the pass below, which the mirrored
  // walk needs.
  long first = static_cast<long>(std::floor(a / len));
  const long last = static_cast<long>(std::floor(b / len));
  double start = a;
  if (last - first > kMaxPassesPerStep) {
    // From pass 0 to pass 40 this starts at 24, on a pass boundary, so events at time 0 count
    // there.
    first = last - kMaxPassesPerStep;
    start = static_cast<double>(first) * len;
    includeFrom = true;
  }
  for (long k = first; k <= last; ++k) {
    const double base = static_cast<double>(k) * len;
    const auto s = static_cast<float>((k == first ? start : base) - base);
    const auto e = static_cast<float>((k == last ? b : base + len) - base);
    const bool sIncluded = k == first ? includeFrom : true;
    // Mirroring back swaps the ends: 1.25 down to 0.5 with length 1 becomes passes -2 and -1,
    // which cover [0, 0.25) and then [0.5, 1].
    const bool ok =
        backwards ? FireStretch(static_cast<float>(len) - e, static_cast<float>(len) - s, true, sIncluded, true, owner)
                  : FireStretch(s, e, sIncluded, true, false, owner);
    if (!ok) return false;
  }
  return true;
}

bool ClipBinding::FireStretch(float lo, float hi, bool loIncluded, bool hiIncluded, bool backwards,
                              const Lifetime& owner) {
  const auto& events = clip_->events;
  const auto inside = [&](float t) { return (loIncluded ? t >= lo : t > lo) && (hiIncluded ? t <= hi : t < hi); };
  for (size_t n = 0; n < events.size(); ++n) {
    const AnimationClip::Event& e = events[backwards ? events.size() - 1 - n : n];
    if (!inside(e.time)) continue;
    GameObject* root = root_.Get();
    if (!root || !owner.IsAlive()) return false;
    // Each function name is reported once per binding, not once per loop.
    if (!AnimationEvents::Send(*root, e.function, e.intParameter) &&
        std::find(unanswered_.begin(), unanswered_.end(), e.function) == unanswered_.end()) {
      unanswered_.push_back(e.function);
      Debug::LogError("Animation event '" + e.function + "' of clip '" + clip_->name + "' has no receiver on '" +
                      root->name() + "'");
    }
  }
  return root_ && owner.IsAlive();
}

}  // namespace engine
