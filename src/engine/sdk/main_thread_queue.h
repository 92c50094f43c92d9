#pragma once
// The one way work gets back onto the main thread. Outside SDKs finish their tasks on threads of
// their own; whatever they report touches the game, so it is posted here and run by the frame
// loop, at the start of the next frame. Timed posts (an ad that takes a moment to load, a fetch
// with its latency) run on unscaled time, so they go on while a popup stops game time, and come
// on the same frame every time a run is repeated with the same fixed step.

#include <functional>
#include <future>

namespace engine {

class World;

class MainThreadQueue {
 public:
  // Any thread: `task` runs on the main thread at the next drain.
  static void Post(std::function<void()> task);
  // Main thread: `task` runs at the first drain once `seconds` of unscaled time have passed.
  static void PostAfter(float seconds, std::function<void()> task);
  // Main thread: `then` runs at the first drain once `seconds` have passed and `work` (running
  // on another thread) is done; that drain waits for it if it is not, so the completion lands on
  // the same frame in every repeat of a run.
  static void PostWhenDone(std::shared_future<void> work, float seconds, std::function<void()> then);

  // The frame loop, once per frame: advances the timers by `unscaledDt` and runs what is due, in
  // the order it was posted. Tasks posted while it runs wait for the next drain.
  static void Drain(float unscaledDt);
  // Drops everything waiting (tests, world teardown).
  static void Clear();
  // Tasks waiting, timed ones included.
  static int Pending();
  static bool IsMainThread();

  // Puts the drain into the world's frame, before anything reads input, and at the frame's end
  // hands the saves it asked for to the background writer.
  static void Install(World& world);
};

}  // namespace engine
