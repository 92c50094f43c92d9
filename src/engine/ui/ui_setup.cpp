#include "engine/serialization/component_registry.h"
#include "engine/engine_setup.h"
#include "engine/ui/back_key.h"
#include "engine/platform/input_script.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/debug_gui.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/static_layout_group.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/virtual_button.h"
#include "engine/core/world.h"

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
  // Last, so tool windows draw over everything.
  if (window) world.AddSystem(std::make_unique<DebugGui>(*window), {FramePhase::PollInput});
  ScriptedInput::ClickHandler() = [](World& w, const std::string& path) {
    UiSystem* ui = w.GetSystem<UiSystem>();
    return ui && ui->Click(w, path);
  };
  ScriptedInput::TapHandler() = [](World& w, float x, float y) {
    if (UiSystem* ui = w.GetSystem<UiSystem>()) ui->Tap(w, {x, y});
  };
}

}  // namespace engine
