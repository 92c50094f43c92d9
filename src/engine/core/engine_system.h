#pragma once
// A platform facility that takes part in the frame (physics, tweens, animation, rendering, input).

namespace engine {

class GameObject;
class World;

enum class FramePhase {
  PollInput,   // before anything else: input and window events
  FixedStep,   // inside each fixed step, after the components' FixedUpdate
  AfterFixed,  // after each fixed step's physics (contact callbacks)
  Tweens,      // after routines
  Animation,   // after tweens
  Render,      // after LateUpdate
  EndOfFrame,  // after destroys
};

class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  virtual void Run(World& world, FramePhase phase, float dt) = 0;
  // The object's layer changed; takes effect at the next step.
  virtual void OnLayerChanged(GameObject&) {}
  // The object is about to be destroyed (its components' OnDestroy already ran).
  virtual void OnObjectDestroyed(GameObject&) {}
  // The scene is being replaced; objects of the old scene are gone after this.
  virtual void OnSceneUnloading(World&) {}
  // The application went to the background (true) or came back (false).
  virtual void OnApplicationPause(bool) {}
};

}  // namespace engine
