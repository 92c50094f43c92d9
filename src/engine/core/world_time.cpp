// The World's clock: game and unscaled time advanced once a frame, and Time, which reads the
// current world's.
#include <algorithm>

#include "engine/core/world.h"

namespace engine {

void World::AdvanceTime(float unscaledDeltaTime) {
  time_.frameCount++;
  time_.unscaledDeltaTime = unscaledDeltaTime;
  time_.deltaTime = std::min(unscaledDeltaTime, time_.maximumDeltaTime) * time_.timeScale;
  time_.clock += time_.deltaTime;
  time_.unscaledClock += unscaledDeltaTime;
  time_.time = static_cast<float>(time_.clock);
  time_.unscaledTime = static_cast<float>(time_.unscaledClock);
  // Waits begun from here on in this frame count from its time.
  routines_.BeginFrame(time_.clock, time_.unscaledClock);
}

float World::fixedStepAlpha() const {
  // Keeps a zero step length out of the division below. Otherwise 0.005 s accumulated towards a
  // 0.02 s step gives 0.25.
  if (time_.fixedDeltaTime <= 0) return 1;
  return std::clamp(static_cast<float>(fixedAccumulator_ / time_.fixedDeltaTime), 0.0f, 1.0f);
}

float Time::deltaTime() {
  const TimeState& t = World::Get().time();
  // Code running inside a fixed step gets the step's length, so the same movement code works in
  // both kinds of update.
  return t.inFixedStep ? t.fixedDeltaTime : t.deltaTime;
}
float Time::unscaledDeltaTime() { return World::Get().time().unscaledDeltaTime; }
float Time::timeScale() { return World::Get().time().timeScale; }
void Time::SetTimeScale(float scale) { World::Get().time().timeScale = std::max(0.0f, scale); }
float Time::time() { return World::Get().time().time; }
float Time::unscaledTime() { return World::Get().time().unscaledTime; }
float Time::fixedDeltaTime() { return World::Get().time().fixedDeltaTime; }
int Time::frameCount() { return World::Get().time().frameCount; }

}  // namespace engine
