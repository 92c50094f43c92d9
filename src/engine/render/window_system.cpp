#include "engine/render/window_system.h"

#include <SDL_image.h>

#include "engine/base/log.h"
#include "engine/core/world.h"
#include "engine/platform/background_writer.h"
#include "engine/render/screen.h"

namespace engine {

std::function<bool()>& WindowSystem::CloseGuard() {
  static std::function<bool()> guard;
  return guard;
}

std::unique_ptr<WindowSystem> WindowSystem::Open(const WindowOptions& options) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) != 0) {
    Debug::LogError(std::string("No display: ") + SDL_GetError());
    return nullptr;
  }
  // Taps must not arrive twice: no mouse events made from touches, nor the other way round.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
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
  if (!w->renderer_) w->renderer_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_SOFTWARE);
  if (!w->renderer_) {
    Debug::LogError(std::string("Couldn't create a renderer: ") + SDL_GetError());
    return nullptr;
  }
  SDL_SetRenderDrawBlendMode(w->renderer_, SDL_BLENDMODE_BLEND);
  Screen::SetSize(w->pixelWidth(), w->pixelHeight());
  return w;
}

WindowSystem::~WindowSystem() {
  for (auto& [_, pad] : pads_) SDL_GameControllerClose(pad);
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

Vector2 WindowSystem::MousePoint(int x, int y) const {
  int ww = 0, wh = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  const float sx = ww > 0 ? static_cast<float>(pixelWidth()) / static_cast<float>(ww) : 1.0f;
  const float sy = wh > 0 ? static_cast<float>(pixelHeight()) / static_cast<float>(wh) : 1.0f;
  return {(static_cast<float>(x) + 0.5f) * sx, static_cast<float>(pixelHeight()) - (static_cast<float>(y) + 0.5f) * sy};
}

int WindowSystem::FingerPointer(SDL_FingerID finger, bool create) {
  auto it = fingers_.find(finger);
  if (it != fingers_.end()) return it->second;
  if (!create) return -1;
  // The lowest free pointer id, so ids stay small and each finger is a source of its own.
  int id = 1;
  for (bool taken = true; taken; ++id) {
    taken = false;
    for (auto& [_, p] : fingers_) taken = taken || p == id;
    if (!taken) break;
  }
  fingers_[finger] = id;
  return id;
}

void WindowSystem::Pump(World& world) {
  Screen::SetSize(pixelWidth(), pixelHeight());
  InputState& input = world.input();
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    for (auto& hook : hooks_) hook(world, e);
    switch (e.type) {
      case SDL_QUIT:
        if (MayClose()) closeRequested_ = true;
        break;
      case SDL_KEYDOWN:
        if (!e.key.repeat) input.KeyDown(e.key.keysym.sym);
        break;
      case SDL_KEYUP:
        input.KeyUp(e.key.keysym.sym);
        break;
      case SDL_MOUSEMOTION:
        input.PointerMove(InputState::kMousePointer, MousePoint(e.motion.x, e.motion.y));
        break;
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.button == SDL_BUTTON_LEFT)
          input.PointerDown(InputState::kMousePointer, MousePoint(e.button.x, e.button.y));
        else
          input.MouseButtonDown(e.button.button == SDL_BUTTON_RIGHT ? 1 : 2);
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT)
          input.PointerUp(InputState::kMousePointer, MousePoint(e.button.x, e.button.y));
        else
          input.MouseButtonUp(e.button.button == SDL_BUTTON_RIGHT ? 1 : 2);
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        // Finger positions are fractions of the window; screen points count from the bottom.
        const Vector2 p{e.tfinger.x * static_cast<float>(pixelWidth()),
                        (1.0f - e.tfinger.y) * static_cast<float>(pixelHeight())};
        const int id = FingerPointer(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
        if (id < 0) break;
        if (e.type == SDL_FINGERDOWN)
          input.PointerDown(id, p);
        else if (e.type == SDL_FINGERMOTION)
          input.PointerMove(id, p);
        else {
          input.PointerUp(id, p);
          fingers_.erase(e.tfinger.fingerId);
        }
        break;
      }
      case SDL_CONTROLLERDEVICEADDED:
        if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which))
          pads_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))] = pad;
        break;
      case SDL_CONTROLLERDEVICEREMOVED:
        if (auto it = pads_.find(e.cdevice.which); it != pads_.end()) {
          SDL_GameControllerClose(it->second);
          pads_.erase(it);
          input.GamepadStick(0, 0);
        }
        break;
      case SDL_CONTROLLERBUTTONDOWN:
        input.GamepadButtonDown(e.cbutton.which, e.cbutton.button);
        break;
      case SDL_CONTROLLERBUTTONUP:
        input.GamepadButtonUp(e.cbutton.which, e.cbutton.button);
        break;
      case SDL_CONTROLLERAXISMOTION:
        if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX || e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
          auto it = pads_.find(e.caxis.which);
          if (it == pads_.end()) break;
          const float x = SDL_GameControllerGetAxis(it->second, SDL_CONTROLLER_AXIS_LEFTX) / 32767.0f;
          const float y = SDL_GameControllerGetAxis(it->second, SDL_CONTROLLER_AXIS_LEFTY) / 32767.0f;
          input.GamepadStick(x, -y);  // the stick's y grows downwards
        }
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
          input.ReleaseAll();
          fingers_.clear();
          world.BroadcastApplicationFocus(false);
        } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
          world.BroadcastApplicationFocus(true);
        } else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
          Screen::SetSize(pixelWidth(), pixelHeight());
        }
        break;
      case SDL_APP_WILLENTERBACKGROUND:
        SetApplicationInBackground(world, true);
        break;
      case SDL_APP_DIDENTERFOREGROUND:
        SetApplicationInBackground(world, false);
        break;
      default:
        break;
    }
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
  for (; hook < drawHooks_.size() && drawHooks_[hook].redrawable; ++hook) drawHooks_[hook].draw(world, renderer_);
  if (drawPass_.again && drawPass_.again()) {
    clear();
    for (size_t again = 0; again < hook; ++again) drawHooks_[again].draw(world, renderer_);
  }
  for (; hook < drawHooks_.size(); ++hook) drawHooks_[hook].draw(world, renderer_);
  if (!screenshotPath_.empty() && world.time().frameCount == screenshotFrame_) {
    screenshotTaken_ = SaveScreenshot(screenshotPath_);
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
  bool ok = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGB24, s->pixels, s->pitch) == 0;
  const bool bmp = path.size() >= 4 && SDL_strcasecmp(path.c_str() + path.size() - 4, ".bmp") == 0;
  ok = ok && (bmp ? SDL_SaveBMP(s, path.c_str()) : IMG_SavePNG(s, path.c_str())) == 0;
  SDL_FreeSurface(s);
  if (!ok) Debug::LogError("Couldn't save the screenshot " + path + ": " + SDL_GetError());
  return ok;
}

void SetApplicationInBackground(World& world, bool background) {
  // Nothing may wait for a later frame: the pause callbacks run now and drawing stops now.
  if (WindowSystem* w = world.GetSystem<WindowSystem>()) w->SetInBackground(background);
  world.input().ReleaseAll();
  world.BroadcastApplicationPause(background);
  // The system may end a program in the background without a word: what it saved lands now.
  if (background) BackgroundWriter::Flush();
}

}  // namespace engine
