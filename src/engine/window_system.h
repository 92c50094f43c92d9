#pragma once
// The real window: SDL window and renderer, the event pump (keyboard, quit, focus and the
// mobile background/foreground events) and the presented frame. Absent when headless.

#include <SDL.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine_system.h"

namespace engine {

struct WindowOptions {
  int width = 1280;
  int height = 720;
  std::string title = "Quillbox Trek";
  bool vsync = true;
};

class WindowSystem : public EngineSystem {
 public:
  // Null (with the reason logged) when no window can be opened.
  static std::unique_ptr<WindowSystem> Open(const WindowOptions& options);
  ~WindowSystem() override;

  void Run(World& world, FramePhase phase, float dt) override;

  SDL_Window* window() const { return window_; }
  SDL_Renderer* renderer() const { return renderer_; }
  // Size of the drawable area in pixels (differs from the window size on high-DPI screens).
  int pixelWidth() const;
  int pixelHeight() const;
  bool closeRequested() const { return closeRequested_; }
  // In the background nothing is drawn.
  bool inBackground() const { return inBackground_; }

  // Called with every SDL event before the window handles it (UI, ImGui and touch hook in here).
  using EventHook = std::function<void(World&, const SDL_Event&)>;
  void AddEventHook(EventHook hook) { hooks_.push_back(std::move(hook)); }
  // Called every rendered frame after the clear and before the present.
  using DrawHook = std::function<void(World&, SDL_Renderer*)>;
  void AddDrawHook(DrawHook hook) { drawHooks_.push_back(std::move(hook)); }

  // Saves the next presented frame (or the current back buffer) as a PNG.
  bool SaveScreenshot(const std::string& path) const;

 private:
  WindowSystem() = default;
  void Pump(World& world);
  void Draw(World& world);

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  bool closeRequested_ = false;
  bool inBackground_ = false;
  std::vector<EventHook> hooks_;
  std::vector<DrawHook> drawHooks_;
};

// Sends the app to the background or brings it back: pause callbacks at once, as phones do.
void SetApplicationInBackground(World& world, bool background);

}  // namespace engine
