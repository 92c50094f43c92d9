/*
 * Connects the interface's systems to a World and scripted input to those systems. The handlers
 * set here capture nothing; those that need a system or the input state take it from the World
 * passed with the call, so they are not tied to the World being installed. Clicks and taps go to
 * UiSystem, text to DebugGui, and mouse events to both the input state and DebugGui.
 */
#include "engine/ui/ui_setup.h"

#include "engine/base/log.h"
#include "engine/core/component_registry.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/ui/back_key.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/debug_gui.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/image.h"
#include "engine/ui/input_script.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/static_layout_group.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/virtual_button.h"

namespace engine {

void RegisterUiComponents(ComponentRegistry& registry) {
  registry.Register<RectTransform>();
  registry.Register<Canvas>();
  registry.Register<CanvasGroup>();
  registry.Register<Image>();
  registry.Register<Text>();
  registry.Register<Button>();
  registry.Register<Toggle>();
  registry.Register<GridLayoutGroup>();
  registry.Register<StaticLayoutGroup>();
  registry.Register<VirtualButton>();
}

void InstallUiSystem(World& world, WindowSystem* window) {
  world.AddSystem(std::make_unique<UiSystem>(window), {FramePhase::PollInput});
  world.AddSystem(std::make_unique<BackKeySystem>(), {FramePhase::EndOfFrame});
  // Last, so tool windows draw over everything; headless its frames run undrawn.
  world.AddSystem(std::make_unique<DebugGui>(window), {FramePhase::PollInput, FramePhase::Render});
  ScriptedInput::ClickHandler() = [](World& w, const std::string& path) {
    UiSystem* ui = w.GetSystem<UiSystem>();
    // The interface is tried first; a path it cannot click, because the object is missing or
    // covered, is then offered to DebugGui.
    return (ui && ui->Click(w, path)) || DebugGui::ClickItem(path);
  };
  ScriptedInput::MouseHandler() = [](World& w, const ScriptedInputEvent& e) {
    Vector2 p{e.x, e.y};
    if (e.worldPoint) {
      const Camera* camera = Camera::main();
      if (!camera) {
        Debug::LogError("Scripted mouse at a world point, but there is no main camera");
        return;
      }
      // The point lies on the z = 0 plane and is converted with the camera as it stands now, so
      // the same world point can give another screen point once the camera has moved.
      const Vector3 s = camera->WorldToScreenPoint({e.x, e.y, 0});
      p = {s.x, s.y};
    }
    InputState& input = w.input();
    using K = ScriptedInputEvent::Kind;
    if (e.kind == K::MouseDown)
      input.PointerDown(InputState::kMousePointer, p);
    else if (e.kind == K::MouseMove)
      input.PointerMove(InputState::kMousePointer, p);
    else
      input.PointerUp(InputState::kMousePointer, p);
    // Comes after the input call, so that the held state passed on already counts this event.
    DebugGui::ScriptMouse(p, input.IsPointerDown(InputState::kMousePointer));
  };
  ScriptedInput::TextHandler() = [](World&, const std::string& text) { DebugGui::TypeText(text); };
  ScriptedInput::TapHandler() = [](World& w, float x, float y) {
    if (UiSystem* ui = w.GetSystem<UiSystem>()) ui->Tap(w, {x, y});
  };
}

}  // namespace engine
