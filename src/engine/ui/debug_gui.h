#pragma once
// Dear ImGui in the frame, for tools (the level editor, test overlays): an ImGui frame starts
// after the events are read and is drawn last, over the world and the interface. Tools draw
// their windows when onGui() runs (once per drawn frame), or call ImGui anywhere between input
// and drawing. Headless there is no ImGui at all and onGui() never runs.

#include "engine/core/engine_system.h"
#include "engine/core/event.h"

struct SDL_Renderer;

namespace engine {

class WindowSystem;

class DebugGui : public EngineSystem {
 public:
  explicit DebugGui(WindowSystem& window);
  ~DebugGui() override;

  void Run(World& world, FramePhase phase, float dt) override;

  static Event<>& onGui();
  // ImGui is using the mouse (a tool window is under it): the game's interface leaves it alone.
  static bool WantsPointer();

 private:
  void Render(SDL_Renderer* renderer);
  void* context_ = nullptr;
  bool frameOpen_ = false;
};

}  // namespace engine
