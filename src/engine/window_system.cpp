/*
 * Opens an SDL window and renderer, turns queued SDL events into input and application state in
 * the PollInput phase, and presents a frame in the Render phase. Event hooks see each event before
 * the window acts on it, and draw hooks fill the frame in the order they were added. The phases
 * share inBackground_: the pump sets it and Run reads it, so pumping goes on in the background and
 * drawing can resume.
 */
#include "engine/window_system.h"

#include <SDL_image.h>

#include "engine/log.h"
#include "engine/world.h"

namespace engine {

std::unique_ptr<WindowSystem> WindowSystem::Open(const WindowOptions& options) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) != 0) {
    Debug::LogError(std::string("No display: ") + SDL_GetError());
    return nullptr;
  }
  // Taps must not arrive twice: no mouse events made from touches, nor the other way round.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  // SDL reads the batching hint when a renderer is created and the scale hint when a texture is,
  // so both are set before either exists.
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
  // Falls back to software drawing when no accelerated renderer is available; vsync is not
  // requested here.
  if (!w->renderer_) w->renderer_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_SOFTWARE);
  if (!w->renderer_) {
    Debug::LogError(std::string("Couldn't create a renderer: ") + SDL_GetError());
    return nullptr;
  }
  // Covers fills and lines only, since each texture carries its own blend mode.
  SDL_SetRenderDrawBlendMode(w->renderer_, SDL_BLENDMODE_BLEND);
  return w;
}

// Also runs when Open gives up halfway, hence the null checks. The renderer goes first because it
// draws into the window.
WindowSystem::~WindowSystem() {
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

void WindowSystem::Pump(World& world) {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    for (auto& hook : hooks_) hook(world, e);
    switch (e.type) {
      case SDL_QUIT: closeRequested_ = true; break;
      case SDL_KEYDOWN:
        // Auto-repeat is dropped, so a key held down counts as one press.
        if (!e.key.repeat) world.input().KeyDown(e.key.keysym.sym);
        break;
      case SDL_KEYUP: world.input().KeyUp(e.key.keysym.sym); break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
          // Once focus is gone, key-up events may never arrive here, and held keys would stay
          // down.
          world.input().ReleaseAll();
          world.BroadcastApplicationFocus(false);
        } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
          world.BroadcastApplicationFocus(true);
        }
        break;
      case SDL_APP_WILLENTERBACKGROUND:
        // Set before the pause callbacks run, so inBackground() already tells them the new state.
        inBackground_ = true;
        SetApplicationInBackground(world, true);
        break;
      case SDL_APP_DIDENTERFOREGROUND:
        inBackground_ = false;
        SetApplicationInBackground(world, false);
        break;
      default: break;
    }
  }
}

void WindowSystem::Draw(World& world) {
  SDL_SetRenderDrawColor(renderer_, 24, 20, 37, 255);
  SDL_RenderClear(renderer_);
  for (auto& hook : drawHooks_) hook(world, renderer_);
  SDL_RenderPresent(renderer_);
}

bool WindowSystem::SaveScreenshot(const std::string& path) const {
  const int w = pixelWidth(), h = pixelHeight();
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!s) return false;
  // A null rectangle reads the whole target, in the surface's own pixel format and row pitch.
  bool ok = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch) == 0;
  ok = ok && IMG_SavePNG(s, path.c_str()) == 0;
  SDL_FreeSurface(s);
  if (!ok) Debug::LogError("Couldn't save the screenshot " + path + ": " + SDL_GetError());
  return ok;
}

void SetApplicationInBackground(World& world, bool background) {
  // Input is released in both directions, before the callbacks, so no press carries across the
  // pause.
  world.input().ReleaseAll();
  world.BroadcastApplicationPause(background);
}

}  // namespace engine
