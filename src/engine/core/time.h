#pragma once
// Game time of the current World, read the way gameplay code expects: Time::deltaTime() etc.

namespace engine {

struct TimeState {
  float deltaTime = 0;  // scaled, capped
  float unscaledDeltaTime = 0;
  float timeScale = 1;
  float time = 0;  // scaled seconds since start
  float unscaledTime = 0;
  float fixedDeltaTime = 0.02f;
  float fixedTime = 0;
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
