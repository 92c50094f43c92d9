#pragma once
// Game time of the current World, read the way gameplay code expects: Time::deltaTime() etc.

namespace engine {

struct TimeState {
  float deltaTime = 0;  // scaled, capped
  float unscaledDeltaTime = 0;
  float timeScale = 1;
  // The clocks, seconds since start summed in double: a float sum loses a step's worth of
  // microseconds within seconds, so waits would end a frame late at some moments of a run.
  double clock = 0;  // scaled
  double unscaledClock = 0;
  float time = 0;  // `clock` as gameplay reads it
  float unscaledTime = 0;
  float fixedDeltaTime = 0.02f;
  double fixedTime = 0;
  float maximumDeltaTime = 0.1f;
  int frameCount = 0;
  bool inFixedStep = false;
};

class Time {
 public:
  static float deltaTime();
  static float unscaledDeltaTime();
  static float timeScale();
  static void SetTimeScale(float scale);
  static float time();
  static float unscaledTime();
  static float fixedDeltaTime();
  static int frameCount();
};

}  // namespace engine
