#pragma once
// The real window: SDL window and renderer, the event pump (keyboard, mouse, touch, gamepads,
// quit, focus and the mobile background/foreground events) and the presented frame. Absent when
// headless.

#include <SDL.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/math.h"
#include "engine/core/engine_system.h"
#include "engine/render/platform_input.h"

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
  // Asked when the window is to be closed (scripted "close" too): false holds the window open, and
  // the tool that said so ends the run itself when its user has answered (World::RequestQuit).
  // Unset, the window closes.
  static std::function<bool()>& CloseGuard();
  static bool MayClose() { return !CloseGuard() || CloseGuard()(); }
  // In the background nothing is drawn.
  bool inBackground() const { return inBackground_; }
  void SetInBackground(bool background) { inBackground_ = background; }
  // Frames drawn and presented so far.
  int framesDrawn() const { return framesDrawn_; }

  // Called with every SDL event before the window handles it (ImGui hooks in here).
  using EventHook = std::function<void(World&, const SDL_Event&)>;
  void AddEventHook(EventHook hook) { hooks_.push_back(std::move(hook)); }
  // Called with every input the pump applies (what a recording of the run keeps).
  using InputTap = std::function<void(World&, const PlatformInput&)>;
  void SetInputTap(InputTap tap) { inputTap_ = std::move(tap); }
  // While a recorded run is played in the window, what the player does reaches nothing; the
  // window still closes and keeps its size.
  void SetLiveInputIgnored(bool ignored) { liveInputIgnored_ = ignored; }

  // Called every rendered frame, in the order added, before the present. The first one clears.
  // A `redrawable` hook does nothing but draw, so it may run twice in a frame; the redrawable
  // hooks added first can be drawn again when the draw pass asks for it.
  using DrawHook = std::function<void(World&, SDL_Renderer*)>;
  void AddDrawHook(DrawHook hook, bool redrawable = false) { drawHooks_.push_back({std::move(hook), redrawable}); }
  // Around the leading redrawable hooks: `begin` before them; then `again`, which answers
  // whether they must draw the frame again (it has made what they lacked the first time).
  struct DrawPass {
    std::function<void()> begin;
    std::function<bool()> again;
  };
  void SetDrawPass(DrawPass pass) { drawPass_ = std::move(pass); }

  // Saves the picture of frame `frame` (World time frameCount), taken after everything is drawn
  // and before it is presented: PNG, or BMP when the path ends in ".bmp".
  void RequestScreenshot(std::string path, int frame);
  bool screenshotTaken() const { return screenshotTaken_; }
  // Saves what has been drawn so far this frame (call it from a draw hook).
  bool SaveScreenshot(const std::string& path) const;

 private:
  WindowSystem() = default;
  void Pump(World& world);
  // What an SDL event is as input, if anything (the pump's own books of fingers and pads kept).
  std::optional<PlatformInput> Translate(const SDL_Event& e);
  void Deliver(World& world, const PlatformInput& input);
  void Draw(World& world);
  // A mouse position in window coordinates as a screen point in pixels (y up).
  Vector2 MousePoint(int x, int y) const;
  int FingerPointer(SDL_FingerID finger, bool create);

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  bool closeRequested_ = false;
  bool inBackground_ = false;
  bool liveInputIgnored_ = false;
  InputTap inputTap_;
  int framesDrawn_ = 0;
  std::vector<EventHook> hooks_;
  struct Hook {
    DrawHook draw;
    bool redrawable;
  };
  std::vector<Hook> drawHooks_;
  DrawPass drawPass_;
  std::string screenshotPath_;
  int screenshotFrame_ = -1;
  bool screenshotTaken_ = false;
  std::map<SDL_FingerID, int> fingers_;  // finger -> pointer id
  std::map<SDL_JoystickID, SDL_GameController*> pads_;
};

// Sends the app to the background or brings it back: pause callbacks at once, as phones do.
void SetApplicationInBackground(World& world, bool background);

}  // namespace engine
