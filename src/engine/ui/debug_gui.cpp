#include "engine/ui/debug_gui.h"

#include <imgui.h>
#include <imgui_impl_sdl.h>
#include <imgui_impl_sdlrenderer.h>

#include "engine/platform/window_system.h"

namespace engine {

DebugGui::DebugGui(WindowSystem& window) {
  ImGuiContext* ctx = ImGui::CreateContext();
  ImGui::SetCurrentContext(ctx);
  context_ = ctx;
  ImGui::GetIO().IniFilename = nullptr;  // no imgui.ini next to the program
  ImGui_ImplSDL2_InitForSDLRenderer(window.window());
  ImGui_ImplSDLRenderer_Init(window.renderer());
  window.AddEventHook([](World&, const SDL_Event& e) { ImGui_ImplSDL2_ProcessEvent(&e); });
  window.AddDrawHook([this](World&, SDL_Renderer* r) { Render(r); });
}

DebugGui::~DebugGui() {
  ImGui::SetCurrentContext(static_cast<ImGuiContext*>(context_));
  if (frameOpen_) ImGui::EndFrame();
  ImGui_ImplSDLRenderer_Shutdown();
  ImGui_ImplSDL2_Shutdown();
  ImGui::DestroyContext(static_cast<ImGuiContext*>(context_));
}

Event<>& DebugGui::onGui() {
  static Event<> event;
  return event;
}

bool DebugGui::WantsPointer() { return ImGui::GetCurrentContext() && ImGui::GetIO().WantCaptureMouse; }

void DebugGui::Run(World&, FramePhase phase, float) {
  if (phase != FramePhase::PollInput) return;
  // A frame that was not drawn (in the background) is closed before the next one opens.
  if (frameOpen_) ImGui::EndFrame();
  ImGui_ImplSDLRenderer_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  ImGui::NewFrame();
  frameOpen_ = true;
}

void DebugGui::Render(SDL_Renderer*) {
  if (!frameOpen_) return;
  onGui().Invoke();
  ImGui::Render();
  ImGui_ImplSDLRenderer_RenderDrawData(ImGui::GetDrawData());
  frameOpen_ = false;
}

}  // namespace engine
