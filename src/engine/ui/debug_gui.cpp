#include "engine/ui/debug_gui.h"

#include <imgui.h>
#include <imgui_impl_sdl.h>
#include <imgui_impl_sdlrenderer.h>

#include <map>
#include <optional>

#include "engine/core/world.h"
#include "engine/render/screen.h"
#include "engine/render/window_system.h"

namespace engine {

namespace {

struct ItemRect {
  ImVec2 min, max;
};

// What scripted input does to ImGui, kept between frames.
struct ScriptState {
  std::map<std::string, ItemRect> drawnItems;  // this frame's tracked items
  std::map<std::string, ItemRect> lastItems;   // the last finished frame's
  std::optional<ImVec2> mouse;                 // scripted mouse, ImGui coordinates (y down)
  bool mouseDown = false;
  int releaseAfterFrames = -1;  // a scripted item click lets go after this many frames
  std::string pendingText;
  float wheelX = 0, wheelY = 0;
  std::string fontFile;  // a font to take at the next frame
  float fontSize = 0;
};

ScriptState& Script() {
  static ScriptState state;
  return state;
}

ImVec2 ToImGui(Vector2 screen) { return {screen.x, static_cast<float>(Screen::height()) - screen.y}; }

// Keys a text field needs, headless: ImGui's key map points into KeysDown by SDL scancode.
constexpr std::pair<ImGuiKey, SDL_Scancode> kFieldKeys[] = {
    {ImGuiKey_Tab, SDL_SCANCODE_TAB},
    {ImGuiKey_LeftArrow, SDL_SCANCODE_LEFT},
    {ImGuiKey_RightArrow, SDL_SCANCODE_RIGHT},
    {ImGuiKey_Home, SDL_SCANCODE_HOME},
    {ImGuiKey_End, SDL_SCANCODE_END},
    {ImGuiKey_Delete, SDL_SCANCODE_DELETE},
    {ImGuiKey_Backspace, SDL_SCANCODE_BACKSPACE},
    {ImGuiKey_Enter, SDL_SCANCODE_RETURN},
    {ImGuiKey_Escape, SDL_SCANCODE_ESCAPE},
    {ImGuiKey_A, SDL_SCANCODE_A},
};

}  // namespace

DebugGui::DebugGui(WindowSystem* window) : window_(window) {
  if (!window_) return;  // headless: the context opens when a tool first asks for frames
  ImGuiContext* ctx = ImGui::CreateContext();
  ImGui::SetCurrentContext(ctx);
  context_ = ctx;
  ImGui::GetIO().IniFilename = nullptr;  // no imgui.ini next to the program
  ImGui_ImplSDL2_InitForSDLRenderer(window_->window());
  ImGui_ImplSDLRenderer_Init(window_->renderer());
  window_->AddEventHook([](World&, const SDL_Event& e) { ImGui_ImplSDL2_ProcessEvent(&e); });
  window_->AddDrawHook([this](World&, SDL_Renderer* r) { Render(r); });
}

DebugGui::~DebugGui() {
  if (!context_) return;
  ImGui::SetCurrentContext(static_cast<ImGuiContext*>(context_));
  if (frameOpen_) ImGui::EndFrame();
  if (window_) {
    ImGui_ImplSDLRenderer_Shutdown();
    ImGui_ImplSDL2_Shutdown();
  }
  ImGui::DestroyContext(static_cast<ImGuiContext*>(context_));
}

Event<>& DebugGui::onGui() {
  static Event<> event;
  return event;
}

bool DebugGui::WantsPointer() { return ImGui::GetCurrentContext() && ImGui::GetIO().WantCaptureMouse; }
bool DebugGui::WantsKeyboard() { return ImGui::GetCurrentContext() && ImGui::GetIO().WantCaptureKeyboard; }

void DebugGui::TrackItem(const std::string& path) {
  // Only what can be seen can be clicked: an item scrolled out of its list is not there.
  if (!ImGui::GetCurrentContext() || !ImGui::IsItemVisible()) return;
  Script().drawnItems[path] = {ImGui::GetItemRectMin(), ImGui::GetItemRectMax()};
}

bool DebugGui::ClickItem(const std::string& path) {
  ScriptState& s = Script();
  auto it = s.lastItems.find(path);
  if (it == s.lastItems.end()) return false;
  const ItemRect& r = it->second;
  s.mouse = ImVec2((r.min.x + r.max.x) * 0.5f, (r.min.y + r.max.y) * 0.5f);
  s.mouseDown = true;
  s.releaseAfterFrames = 1;
  return true;
}

void DebugGui::TypeText(const std::string& text) { Script().pendingText += text; }

void DebugGui::ScriptMouse(Vector2 screen, bool down) {
  ScriptState& s = Script();
  s.mouse = ToImGui(screen);
  s.mouseDown = down;
  s.releaseAfterFrames = -1;
}

void DebugGui::ScriptMouseBriefPress(Vector2 screen) {
  ScriptState& s = Script();
  s.mouse = ToImGui(screen);
  s.mouseDown = true;
  s.releaseAfterFrames = 0;
}

void DebugGui::ScriptWheel(int x, int y) {
  // One step a notch whatever its size, as ImGui's SDL backend counts them.
  Script().wheelX += static_cast<float>((x > 0) - (x < 0));
  Script().wheelY += static_cast<float>((y > 0) - (y < 0));
}

void DebugGui::UseFont(const std::string& file, float pixelSize) {
  Script().fontFile = file;
  Script().fontSize = pixelSize;
}

void DebugGui::Run(World& world, FramePhase phase, float) {
  if (phase == FramePhase::PollInput) NewFrame(world);
  // Headless there is no draw hook: the frame's windows are built here and not drawn.
  if (phase == FramePhase::Render && !window_ && frameOpen_) Render(nullptr);
}

void DebugGui::NewFrame(World& world) {
  if (!context_) {
    if (onGui().HandlerCount() == 0) return;
    ImGuiContext* ctx = ImGui::CreateContext();
    context_ = ctx;
    ImGui::SetCurrentContext(ctx);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    for (const auto& [key, scancode] : kFieldKeys) io.KeyMap[key] = scancode;
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    io.Fonts->GetTexDataAsAlpha8(&pixels, &w, &h);  // built, never uploaded
  }
  ImGui::SetCurrentContext(static_cast<ImGuiContext*>(context_));
  // A frame that was not drawn (in the background) is closed before the next one opens.
  if (frameOpen_) ImGui::EndFrame();
  ImGuiIO& io = ImGui::GetIO();
  ScriptState& s = Script();
  if (!s.fontFile.empty()) {
    io.Fonts->Clear();
    if (!io.Fonts->AddFontFromFileTTF(s.fontFile.c_str(), s.fontSize)) io.Fonts->AddFontDefault();
    if (window_) ImGui_ImplSDLRenderer_DestroyFontsTexture();  // rebuilt by the backend's NewFrame
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    if (!window_) io.Fonts->GetTexDataAsAlpha8(&pixels, &w, &h);
    s.fontFile.clear();
  }
  const InputState& input = world.input();
  if (window_) {
    ImGui_ImplSDLRenderer_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    // Scripted keys reach the fields too (live ones arrive both ways, which changes nothing).
    for (const auto& [key, scancode] : kFieldKeys)
      io.KeysDown[scancode] = io.KeysDown[scancode] || input.GetKey(SDL_GetKeyFromScancode(scancode));
  } else {
    io.DisplaySize = ImVec2(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
    io.DeltaTime = world.time().unscaledDeltaTime > 0 ? world.time().unscaledDeltaTime : 1.0f / 60.0f;
    io.MousePos = ToImGui(input.mousePosition());
    io.MouseDown[0] = input.IsPointerDown(InputState::kMousePointer);
    for (const auto& [key, scancode] : kFieldKeys)
      io.KeysDown[scancode] = input.GetKey(SDL_GetKeyFromScancode(scancode));
    io.KeyCtrl = input.GetKey(SDLK_LCTRL) || input.GetKey(SDLK_RCTRL);
    io.KeyShift = input.GetKey(SDLK_LSHIFT) || input.GetKey(SDLK_RSHIFT);
  }
  if (s.mouse) {
    io.MousePos = *s.mouse;
    io.MouseDown[0] = s.mouseDown;
    if (s.releaseAfterFrames == 0) s.mouseDown = false;
    if (s.releaseAfterFrames >= 0) --s.releaseAfterFrames;
  }
  io.MouseWheelH += s.wheelX;
  io.MouseWheel += s.wheelY;
  s.wheelX = s.wheelY = 0;
  if (!s.pendingText.empty()) {
    io.AddInputCharactersUTF8(s.pendingText.c_str());
    s.pendingText.clear();
  }
  s.lastItems.swap(s.drawnItems);
  s.drawnItems.clear();
  ImGui::NewFrame();
  frameOpen_ = true;
}

void DebugGui::Render(SDL_Renderer*) {
  if (!frameOpen_) return;
  onGui().Invoke();
  ImGui::Render();
  if (window_) ImGui_ImplSDLRenderer_RenderDrawData(ImGui::GetDrawData());
  frameOpen_ = false;
}

}  // namespace engine
