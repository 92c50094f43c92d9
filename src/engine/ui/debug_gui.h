#pragma once
// Dear ImGui in the frame, for tools (the level editor, test overlays): an ImGui frame starts
// after the events are read and is drawn last, over the world and the interface. Tools draw
// their windows when onGui() runs (once per drawn frame), or call ImGui anywhere between input
// and drawing.
//
// Headless the same frames run without a renderer backend: the display is the screen size,
// the mouse and keys come from the input state (scripted input included), and nothing is drawn.
// A headless world opens no ImGui context until a tool subscribes to onGui().

#include <string>

#include "engine/base/math.h"
#include "engine/core/engine_system.h"
#include "engine/core/event.h"

struct SDL_Renderer;

namespace engine {

class WindowSystem;

class DebugGui : public EngineSystem {
 public:
  // Null window: headless.
  explicit DebugGui(WindowSystem* window);
  ~DebugGui() override;

  void Run(World& world, FramePhase phase, float dt) override;

  static Event<>& onGui();
  // ImGui is using the mouse (a tool window is under it): the game's interface leaves it alone.
  static bool WantsPointer();
  // ImGui is taking key presses (a text field is being edited): tools leave their shortcuts be.
  static bool WantsKeyboard();

  // Scripted input reaches tool windows by name: a tool calls TrackItem(path) right after it
  // drew an item ("Levels/Save over"); a scripted click on that path presses the mouse at the
  // item's centre for one frame and releases it the next, through ImGui's own input.
  static void TrackItem(const std::string& path);
  // False when no item of that path was drawn in the last frame.
  static bool ClickItem(const std::string& path);
  // Text typed into the active field (scripted "text" events).
  static void TypeText(const std::string& text);
  // The mouse as scripted input moves it (screen pixels, y up like every screen point; button
  // 0 down or not): it stands in for the real mouse in ImGui from then on.
  static void ScriptMouse(Vector2 screen, bool down);
  // The mouse pressed and let go within one frame: down for that frame, up from the next, as
  // ImGui sees such a click from the window's events.
  static void ScriptMouseBriefPress(Vector2 screen);
  // Wheel notches (x right, y away from the user), taken at the next frame as the window's own.
  static void ScriptWheel(int x, int y);
  // The tools' font (a TrueType file at a pixel size), taken at the next frame; ImGui's own
  // small bitmap font until then.
  static void UseFont(const std::string& file, float pixelSize);

 private:
  void NewFrame(World& world);
  void Render(SDL_Renderer* renderer);
  void* context_ = nullptr;
  WindowSystem* window_ = nullptr;
  bool frameOpen_ = false;
};

}  // namespace engine
