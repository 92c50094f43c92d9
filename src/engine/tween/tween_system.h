#pragma once
// Runs every tween of the World on scaled game time, in FramePhase::Tweens: a time scale of 0
// freezes them. A tween that moves an object, or is linked to one, dies silently with it: no
// further step and no completion. Build tweens with the helpers in tween.h.

#include <memory>
#include <vector>

#include "engine/base/math.h"
#include "engine/core/callback.h"
#include "engine/core/engine_system.h"
#include "engine/core/ref.h"
#include "engine/tween/ease.h"

namespace engine {

class GameObject;

enum class TweenKind { Move, MoveLocal, MoveX, MoveY, MoveLocalX, MoveLocalY, RotateZ, Scale, Value, ColorValue, Call };
enum class TweenLoop { None, PingPong, Restart };

// One tween: what it drives, its timing, and how far it has got.
struct TweenState {
  unsigned id = 0;
  TweenKind kind = TweenKind::Call;
  Ref<GameObject> target;  // the object moved, or the one the tween is linked to
  bool linked = false;     // dies with target
  // Start and end values. Movement tweens read their start when the delay is over; rotation
  // keeps the start's x and y angles and drives z.
  Vector3 from, to;
  Color fromColor, toColor;
  float delay = 0;
  float duration = 0;  // of one leg
  Ease ease = Ease::Linear;
  TweenLoop loop = TweenLoop::None;
  int loops = 0;  // round trips (ping-pong) or passes (restart); 0 or less: endless
  Callback<float> onValue;
  Callback<Color> onColor;
  Callback<> onLeg;       // at the end of every leg, the last one included
  Callback<> onComplete;  // once, after the last leg; never for endless loops

  float elapsed = 0;  // in the delay, then in the current leg
  bool started = false;
  bool backwards = false;  // the current ping-pong leg runs back to the start
  int legsDone = 0;
  bool paused = false;
  bool dead = false;

  bool Alive() const { return !dead && (!linked || target); }
};

class TweenSystem : public EngineSystem {
 public:
  // Takes the tween over and returns its id (never 0).
  unsigned Add(std::unique_ptr<TweenState> tween);
  // The live tween with this id, or null.
  TweenState* Find(unsigned id);

  // Kill tweens at once, without callbacks.
  void Cancel(unsigned id);
  void Cancel(const GameObject& object);
  void Pause(const GameObject& object);
  void Resume(const GameObject& object);
  bool IsTweening(const GameObject& object) const;
  int Count() const;

  void Run(World& world, FramePhase phase, float dt) override;

 private:
  template <class F>
  void ForEachOf(const GameObject& object, F&& f);
  void Advance(TweenState& t, float dt);
  void Begin(TweenState& t);
  void Apply(TweenState& t, float legProgress);
  bool EndLeg(TweenState& t);  // true when that was the last leg

  std::vector<std::unique_ptr<TweenState>> tweens_;
  std::vector<std::unique_ptr<TweenState>> added_;  // started during Run; stepped from the next frame
  bool running_ = false;
  unsigned nextId_ = 1;
};

}  // namespace engine
