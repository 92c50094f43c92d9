#include "engine/ui/debug_gui.h"

#include <imgui.h>
#include <imgui_impl_sdl.h>
#include <imgui_impl_sdlrenderer.h>

#include <deque>
#include <map>
#include <optional>

#include "engine/base/log.h"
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
  int releaseAfterFrames = -1;           // a scripted item click lets go after this many frames
  bool clicking = false;                 // a scripted item click is under way (down, then one frame up)
  std::deque<std::string> queuedClicks;  // clicks asked for while one was under way, in order
  int queuedWait = 0;                    // frames the first of them has waited for its item
  std::string pendingText;
  float wheelX = 0, wheelY = 0;
  std::string fontFile;  // a font to take at the next frame
  float fontSize = 0;
};

ScriptState& Script() {
  static ScriptState state;
  return state;
}

constexpr int kQueuedWaitFrames = 3;

ImVec2 ToImGui(Vector2 screen) { return {screen.x, static_cast<float>(Screen::height()) - screen.y}; }

// Keys a text field needs: ImGui's key map points into KeysDown by SDL scancode, and the input
// state holds them by key code (named here: without a video subsystem, headless, SDL has no
// keymap to turn one into the other).
struct FieldKey {
  ImGuiKey key;
  SDL_Scancode scancode;
  SDL_Keycode code;
};
constexpr FieldKey kFieldKeys[] = {
    {ImGuiKey_Tab, SDL_SCANCODE_TAB, SDLK_TAB},
    {ImGuiKey_LeftArrow, SDL_SCANCODE_LEFT, SDLK_LEFT},
    {ImGuiKey_RightArrow, SDL_SCANCODE_RIGHT, SDLK_RIGHT},
    {ImGuiKey_UpArrow, SDL_SCANCODE_UP, SDLK_UP},
    {ImGuiKey_DownArrow, SDL_SCANCODE_DOWN, SDLK_DOWN},
    {ImGuiKey_Home, SDL_SCANCODE_HOME, SDLK_HOME},
    {ImGuiKey_End, SDL_SCANCODE_END, SDLK_END},
    {ImGuiKey_Delete, SDL_SCANCODE_DELETE, SDLK_DELETE},
    {ImGuiKey_Backspace, SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE},
    {ImGuiKey_Enter, SDL_SCANCODE_RETURN, SDLK_RETURN},
    {ImGuiKey_KeyPadEnter, SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER},
    {ImGuiKey_Escape, SDL_SCANCODE_ESCAPE, SDLK_ESCAPE},
    {ImGuiKey_A, SDL_SCANCODE_A, SDLK_a},
    {ImGuiKey_C, SDL_SCANCODE_C, SDLK_c},
    {ImGuiKey_V, SDL_SCANCODE_V, SDLK_v},
    {ImGuiKey_X, SDL_SCANCODE_X, SDLK_x},
    {ImGuiKey_Z, SDL_SCANCODE_Z, SDLK_z},
};

// A key of the table is down for ImGui when the input state holds it, live or scripted; one
// pressed and let go within the frame counts as down for that frame.
bool FieldKeyDown(const InputState& input, const FieldKey& k) {
  return input.GetKey(k.code) || input.GetKeyDown(k.code);
}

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

namespace {
void StartClick(ScriptState& s, const ItemRect& r) {
  s.mouse = ImVec2((r.min.x + r.max.x) * 0.5f, (r.min.y + r.max.y) * 0.5f);
  s.mouseDown = true;
  s.releaseAfterFrames = 1;
  s.clicking = true;
}
}  // namespace

bool DebugGui::ClickItem(const std::string& path) {
  ScriptState& s = Script();
  // A click while another is under way waits for it: moved while the button is down, the two
  // would be one drag that presses nothing.
  if (s.clicking || !s.queuedClicks.empty()) {
    s.queuedClicks.push_back(path);
    return true;
  }
  auto it = s.lastItems.find(path);
  if (it == s.lastItems.end()) return false;
  StartClick(s, it->second);
  return true;
}

void DebugGui::TypeText(const std::string& text) { Script().pendingText += text; }

void DebugGui::ScriptMouse(Vector2 screen, bool down) {
  ScriptState& s = Script();
  s.mouse = ToImGui(screen);
  s.mouseDown = down;
  s.releaseAfterFrames = -1;
  s.clicking = false;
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
    for (const FieldKey& k : kFieldKeys) io.KeyMap[k.key] = k.scancode;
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
    // The input state holds live and scripted keys alike: taken from it, a scripted key is let
    // go when the script lets it go (the window's events never would).
    for (const FieldKey& k : kFieldKeys) io.KeysDown[k.scancode] = FieldKeyDown(input, k);
    io.KeyCtrl = io.KeyCtrl || input.GetKey(SDLK_LCTRL) || input.GetKey(SDLK_RCTRL);
    io.KeyShift = io.KeyShift || input.GetKey(SDLK_LSHIFT) || input.GetKey(SDLK_RSHIFT);
  } else {
    io.DisplaySize = ImVec2(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
    io.DeltaTime = world.time().unscaledDeltaTime > 0 ? world.time().unscaledDeltaTime : 1.0f / 60.0f;
    io.MousePos = ToImGui(input.mousePosition());
    io.MouseDown[0] = input.IsPointerDown(InputState::kMousePointer);
    for (const FieldKey& k : kFieldKeys) io.KeysDown[k.scancode] = FieldKeyDown(input, k);
    io.KeyCtrl = input.GetKey(SDLK_LCTRL) || input.GetKey(SDLK_RCTRL);
    io.KeyShift = input.GetKey(SDLK_LSHIFT) || input.GetKey(SDLK_RSHIFT);
  }
  s.lastItems.swap(s.drawnItems);
  s.drawnItems.clear();
  while (!s.clicking && !s.queuedClicks.empty()) {
    auto it = s.lastItems.find(s.queuedClicks.front());
    if (it != s.lastItems.end()) {
      StartClick(s, it->second);
    } else if (++s.queuedWait <= kQueuedWaitFrames) {
      break;  // what the click before opened (a combo's list) shows a frame or two later
    } else {
      Debug::LogError("Scripted click found no button at '" + s.queuedClicks.front() +
                      "' (it waited for the click before it)");
    }
    if (it != s.lastItems.end() || s.queuedWait > kQueuedWaitFrames) {
      s.queuedClicks.pop_front();
      s.queuedWait = 0;
    }
  }
  if (s.mouse) {
    io.MousePos = *s.mouse;
    io.MouseDown[0] = s.mouseDown;
    if (s.releaseAfterFrames == 0)
      s.mouseDown = false;
    else if (s.releaseAfterFrames < 0 && !s.mouseDown)
      s.clicking = false;  // this frame lets go: the click is done
    if (s.releaseAfterFrames >= 0) --s.releaseAfterFrames;
  }
  io.MouseWheelH += s.wheelX;
  io.MouseWheel += s.wheelY;
  s.wheelX = s.wheelY = 0;
  if (!s.pendingText.empty()) {
    io.AddInputCharactersUTF8(s.pendingText.c_str());
    s.pendingText.clear();
  }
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
