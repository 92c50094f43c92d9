/*
 * Owns the SDL window and renderer, turns SDL events into engine input and presents each drawn
 * frame. In the PollInput phase Run calls Pump, which handles quit and size changes itself, passes
 * other events to the hooks and lets Translate turn them into a PlatformInput. Deliver then
 * applies that input to the world and shows it to the input tap, so the tap sees inputs in the
 * order they took effect. In the Render phase Draw clears, runs the draw hooks, takes a due
 * screenshot and presents. The finger and gamepad maps carry state from one event to the next, so
 * Translate must see events in order.
 */
#include "engine/render/window_system.h"

#include <SDL_image.h>

#include "engine/base/input_state.h"
#include "engine/base/log.h"
#include "engine/core/world.h"
#include "engine/platform/background_writer.h"
#include "engine/render/screen.h"

namespace engine {

// One guard serves the whole program and is created on first use. It is returned by reference so
// that a caller can assign to it.
std::function<bool()>& WindowSystem::CloseGuard() {
  static std::function<bool()> guard;
  return guard;
}

// Each early return destroys the half-built object, which is why the destructor tests the renderer
// and the window for null. The renderer needs the window, so the window comes first.
std::unique_ptr<WindowSystem> WindowSystem::Open(const WindowOptions& options) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) != 0) {
    Debug::LogError(std::string("No display: ") + SDL_GetError());
    return nullptr;
  }
  // Taps must not arrive twice: no mouse events made from touches, nor the other way round.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  // Batching is read when a renderer is created, so this hint has to be set before
  // SDL_CreateRenderer below.
  SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
  std::unique_ptr<WindowSystem> w(new WindowSystem());
  w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                options.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!w->window_) {
    Debug::LogError(std::string("Couldn't open a window: ") + SDL_GetError());
    return nullptr;
  }
  Uint32 flags = SDL_RENDERER_ACCELERATED | (options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
  w->renderer_ = SDL_CreateRenderer(w->window_, -1, flags);
  // Without an accelerated renderer the software one is tried, and it is asked for without the
  // vsync flag.
  if (!w->renderer_) w->renderer_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_SOFTWARE);
  if (!w->renderer_) {
    Debug::LogError(std::string("Couldn't create a renderer: ") + SDL_GetError());
    return nullptr;
  }
  SDL_SetRenderDrawBlendMode(w->renderer_, SDL_BLENDMODE_BLEND);
  // Screen gets its size here, before the first frame, so Pump sends a Screen input only if the
  // size has changed since.
  Screen::SetSize(w->pixelWidth(), w->pixelHeight());
  return w;
}

WindowSystem::~WindowSystem() {
  for (auto& [_, pad] : pads_) SDL_GameControllerClose(pad);
  // The renderer goes before the window it draws into.
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
}

int WindowSystem::pixelWidth() const {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  return w;
}

int WindowSystem::pixelHeight() const {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  return h;
}

void WindowSystem::Run(World& world, FramePhase phase, float) {
  if (phase == FramePhase::PollInput) Pump(world);
  if (phase == FramePhase::Render && !inBackground_) Draw(world);
}

// Mouse events come in window units, which can be larger than pixels. The half added to x and y
// aims at the middle of the unit, and y is flipped to count from the bottom. In a 1280x720 window
// with 2560x1440 pixels both scales are 2, so a click at (0, 0) becomes (1, 1439). A window size
// of zero gives a scale of 1 instead of a division by zero.
Vector2 WindowSystem::MousePoint(int x, int y) const {
  int ww = 0, wh = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  const float sx = ww > 0 ? static_cast<float>(pixelWidth()) / static_cast<float>(ww) : 1.0f;
  const float sy = wh > 0 ? static_cast<float>(pixelHeight()) / static_cast<float>(wh) : 1.0f;
  return {(static_cast<float>(x) + 0.5f) * sx, static_cast<float>(pixelHeight()) - (static_cast<float>(y) + 0.5f) * sy};
}

// Gives -1 for an unknown finger unless `create` is set, so only a finger-down event starts a
// pointer.
int WindowSystem::FingerPointer(SDL_FingerID finger, bool create) {
  auto it = fingers_.find(finger);
  if (it != fingers_.end()) return it->second;
  if (!create) return -1;
  // The lowest free pointer id, so ids stay small and each finger is a source of its own.
  int id = 1;
  // Tries 1, 2, 3 and so on against the ids in use: with 1 and 3 taken the result is 2. Counting
  // starts at 1 because mouse input is sent with id 0.
  for (bool taken = true; taken; ++id) {
    taken = false;
    for (auto& [_, p] : fingers_) taken = taken || p == id;
    if (!taken) break;
  }
  fingers_[finger] = id;
  return id;
}

void WindowSystem::Deliver(World& world, const PlatformInput& input) {
  ApplyPlatformInput(world, input);
  if (inputTap_) inputTap_(world, input);
}

void WindowSystem::Pump(World& world) {
  // Catches a size change that came without an event, before any input of this frame is placed by
  // the new size.
  if (pixelWidth() != Screen::width() || pixelHeight() != Screen::height())
    Deliver(world, {PlatformInput::Kind::Screen, pixelWidth(), pixelHeight()});
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (e.type == SDL_QUIT) {
      // A refused quit is simply dropped, and the next one asks the guard again. Once set,
      // closeRequested_ stays set.
      if (MayClose()) closeRequested_ = true;
      continue;
    }
    const bool resized = e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED;
    if (resized) {
      if (pixelWidth() != Screen::width() || pixelHeight() != Screen::height())
        Deliver(world, {PlatformInput::Kind::Screen, pixelWidth(), pixelHeight()});
      continue;
    }
    // Quit and size changes are handled above this test, so they still work while live input is
    // ignored.
    if (liveInputIgnored_) continue;
    for (auto& hook : hooks_) hook(world, e);
    if (const std::optional<PlatformInput> input = Translate(e)) Deliver(world, *input);
  }
}

std::optional<PlatformInput> WindowSystem::Translate(const SDL_Event& e) {
  using K = PlatformInput::Kind;
  const auto at = [](K kind, int id, Vector2 p) { return PlatformInput{kind, id, 0, p.x, p.y}; };
  switch (e.type) {
    case SDL_KEYDOWN:
      // A held key makes SDL repeat its key-down; only the first press counts as input.
      if (e.key.repeat) return std::nullopt;
      return PlatformInput{K::KeyDown, e.key.keysym.sym};
    case SDL_KEYUP:
      return PlatformInput{K::KeyUp, e.key.keysym.sym};
    case SDL_MOUSEMOTION:
      return at(K::MouseMove, 0, MousePoint(e.motion.x, e.motion.y));
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.button == SDL_BUTTON_LEFT) return at(K::MouseDown, 0, MousePoint(e.button.x, e.button.y));
      // Left presses carry a position and use MouseDown; other buttons send just a number, 1 for
      // right and 2 for the rest.
      return PlatformInput{K::MouseButtonDown, e.button.button == SDL_BUTTON_RIGHT ? 1 : 2};
    case SDL_MOUSEBUTTONUP:
      if (e.button.button == SDL_BUTTON_LEFT) return at(K::MouseUp, 0, MousePoint(e.button.x, e.button.y));
      return PlatformInput{K::MouseButtonUp, e.button.button == SDL_BUTTON_RIGHT ? 1 : 2};
    case SDL_MOUSEWHEEL:
      return PlatformInput{K::MouseWheel, e.wheel.x, e.wheel.y};
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // Finger positions are fractions of the window; screen points count from the bottom.
      const Vector2 p{e.tfinger.x * static_cast<float>(pixelWidth()),
                      (1.0f - e.tfinger.y) * static_cast<float>(pixelHeight())};
      const int id = FingerPointer(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
      // A move or lift of a finger with no pointer, for example one that was down when focus was
      // lost, is dropped.
      if (id < 0) return std::nullopt;
      if (e.type == SDL_FINGERDOWN) return at(K::TouchDown, id, p);
      if (e.type == SDL_FINGERMOTION) return at(K::TouchMove, id, p);
      // The id is free again from here, so the next finger to come down may get the same one.
      fingers_.erase(e.tfinger.fingerId);
      return at(K::TouchUp, id, p);
    }
    case SDL_CONTROLLERDEVICEADDED:
      // In this event `which` is a device index, but later pad events carry the instance id, so
      // the map is keyed by the instance id.
      if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which))
        pads_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))] = pad;
      return std::nullopt;
    case SDL_CONTROLLERDEVICEREMOVED:
      if (auto it = pads_.find(e.cdevice.which); it != pads_.end()) {
        SDL_GameControllerClose(it->second);
        pads_.erase(it);
        return PlatformInput{K::PadRemoved};
      }
      return std::nullopt;
    case SDL_CONTROLLERBUTTONDOWN:
      return PlatformInput{K::PadDown, e.cbutton.which, e.cbutton.button};
    case SDL_CONTROLLERBUTTONUP:
      return PlatformInput{K::PadUp, e.cbutton.which, e.cbutton.button};
    case SDL_CONTROLLERAXISMOTION:
      if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX || e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
        auto it = pads_.find(e.caxis.which);
        if (it == pads_.end()) return std::nullopt;
        // Both axes are read whichever one moved, so each input holds the whole stick position. A
        // raw value of 16384 becomes about 0.5.
        const float x = SDL_GameControllerGetAxis(it->second, SDL_CONTROLLER_AXIS_LEFTX) / 32767.0f;
        const float y = SDL_GameControllerGetAxis(it->second, SDL_CONTROLLER_AXIS_LEFTY) / 32767.0f;
        return PlatformInput{K::PadStick, 0, 0, x, -y};  // the stick's y grows downwards
      }
      return std::nullopt;
    case SDL_TEXTINPUT:
      return PlatformInput{K::Text, 0, 0, 0, 0, e.text.text};
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        // Fingers still down are forgotten, and their later moves and lifts find no pointer.
        fingers_.clear();
        return PlatformInput{K::FocusLost};
      }
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) return PlatformInput{K::FocusGained};
      return std::nullopt;
    case SDL_APP_WILLENTERBACKGROUND:
      return PlatformInput{K::Background};
    case SDL_APP_DIDENTERFOREGROUND:
      return PlatformInput{K::Foreground};
    default:
      return std::nullopt;
  }
}

void WindowSystem::Draw(World& world) {
  auto clear = [this] {
    SDL_SetRenderDrawColor(renderer_, 24, 20, 37, 255);
    SDL_RenderClear(renderer_);
  };
  clear();
  size_t hook = 0;
  if (drawPass_.begin) drawPass_.begin();
  // Stops at the first hook that isn't redrawable. With hooks marked yes, yes, no, yes, `hook`
  // ends at 2: the first two can be drawn again, while the last two run once, below.
  for (; hook < drawHooks_.size() && drawHooks_[hook].redrawable; ++hook) drawHooks_[hook].draw(world, renderer_);
  if (drawPass_.again && drawPass_.again()) {
    // The second try starts from a clean picture, or translucent drawing would be blended over the
    // first one.
    clear();
    for (size_t again = 0; again < hook; ++again) drawHooks_[again].draw(world, renderer_);
  }
  for (; hook < drawHooks_.size(); ++hook) drawHooks_[hook].draw(world, renderer_);
  // The frame number must match exactly, so a request has to be made before that frame is drawn.
  if (!screenshotPath_.empty() && world.time().frameCount == screenshotFrame_) {
    screenshotTaken_ = SaveScreenshot(screenshotPath_);
    // Clearing the path ends the request even when saving failed; screenshotTaken_ holds the
    // outcome.
    screenshotPath_.clear();
  }
  SDL_RenderPresent(renderer_);
  ++framesDrawn_;
}

void WindowSystem::RequestScreenshot(std::string path, int frame) {
  screenshotPath_ = std::move(path);
  screenshotFrame_ = frame;
  screenshotTaken_ = false;
}

bool WindowSystem::SaveScreenshot(const std::string& path) const {
  const int w = pixelWidth(), h = pixelHeight();
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, SDL_PIXELFORMAT_RGB24);
  if (!s) return false;
  // The surface's own pitch is passed because its rows may be padded beyond w * 3 bytes.
  bool ok = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGB24, s->pixels, s->pitch) == 0;
  // The length test keeps the pointer inside the string for paths shorter than four characters.
  // Case is ignored, so "a.BMP" is saved as BMP too.
  const bool bmp = path.size() >= 4 && SDL_strcasecmp(path.c_str() + path.size() - 4, ".bmp") == 0;
  ok = ok && (bmp ? SDL_SaveBMP(s, path.c_str()) : IMG_SavePNG(s, path.c_str())) == 0;
  SDL_FreeSurface(s);
  if (!ok) Debug::LogError("Couldn't save the screenshot " + path + ": " + SDL_GetError());
  return ok;
}

// Works without a window as well: then only the input release, the pause callbacks and the flush
// happen. The flush has to follow the callbacks, since they may queue the very saves it must write
// out.
void SetApplicationInBackground(World& world, bool background) {
  // Nothing may wait for a later frame: the pause callbacks run now and drawing stops now.
  if (WindowSystem* w = world.GetSystem<WindowSystem>()) w->SetInBackground(background);
  world.input().ReleaseAll();
  world.BroadcastApplicationPause(background);
  // The system may end a program in the background without a word: what it saved lands now.
  if (background) BackgroundWriter::Flush();
}

}  // namespace engine
