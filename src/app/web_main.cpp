// The browser's entry point. The page turns its parameters into the command line (only the
// options a player or a tester may set), keeps the save folder on the browser's persistent
// store and starts the program once that store has been read back. Headless runs go frame after
// frame as on the desktop; with a window, each frame is one of the browser's animation frames.
#include <SDL.h>
#include <emscripten.h>

#include <cstdio>
#include <memory>
#include <string>

#include "app/application.h"
#include "app/command_line.h"
#include "engine/base/files.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/screen.h"
#include "engine/serialization/json.h"
#include "engine/ui/rect_transform.h"
#include "gameplay/hud_layout.h"
#include "gameplay/hud_layout_check.h"

namespace {

std::unique_ptr<quillbox::Application> g_app;
bool g_ended = false;  // the run is over: nothing more reaches the game

// Tells the page that the run is over, with its exit code (the trace is complete then).
void ReportEnd(int code) {
  g_ended = true;
  EM_ASM(
      {
        if (Module.qbRunEnded) Module.qbRunEnded($0);
      },
      code);
}

void Frame(void*) {
  static bool first = true;
  const bool going = g_app->Step();
  if (first) {
    // The page's first drawn frame, for the start-up figure.
    EM_ASM({ Module.qbFirstFrameAt = performance.now(); });
    first = false;
  }
  if (going) return;
  emscripten_cancel_main_loop();
  ReportEnd(g_app->Finish());
}

}  // namespace

// The page was hidden (another tab, the phone's home screen) or shown again: the game saves and
// pauses as a phone app sent to the background does.
extern "C" EMSCRIPTEN_KEEPALIVE void qb_page_hidden(int hidden) {
  if (g_app && !g_ended) g_app->SendToBackground(hidden != 0);
}

// For the page's own tests: where an object of the interface ("Canvas/PlayGroup/Play") is on
// the canvas, as JSON {"x", "y", "w", "h"} in the canvas's pixels from its top-left corner, or
// null when no such object is shown.
extern "C" EMSCRIPTEN_KEEPALIVE const char* qb_screen_rect(const char* path) {
  static std::string answer;
  answer = "null";
  engine::World* world = engine::World::Current();
  engine::GameObject* object = world && path ? world->Find(path) : nullptr;
  const engine::RectTransform* rect = object ? object->GetComponent<engine::RectTransform>() : nullptr;
  if (!rect) return answer.c_str();
  const engine::Rect r = rect->screenRect();
  const float top = static_cast<float>(engine::Screen::height()) - (r.y + r.height);
  answer = engine::Json{{"x", r.x}, {"y", top}, {"w", r.width}, {"h", r.height}}.dump();
  return answer.c_str();
}

// For the page's own tests: the in-game display's check at the page's own screen, as JSON
// {"found": whether a run's display is there, "problems": [...]}.
extern "C" EMSCRIPTEN_KEEPALIVE const char* qb_hud_layout_check() {
  static std::string answer;
  engine::World* world = engine::World::Current();
  const quillbox::HudLayout* layout = world ? world->FindObjectOfType<quillbox::HudLayout>() : nullptr;
  engine::Json result{{"found", layout != nullptr}, {"problems", engine::Json::array()}};
  if (layout)
    for (const std::string& problem : quillbox::CheckHudLayout(*layout)) result["problems"].push_back(problem);
  result["width"] = engine::Screen::width();
  result["height"] = engine::Screen::height();
  answer = result.dump();
  return answer.c_str();
}

int main(int argc, char** argv) {
  quillbox::CommandLine options;
  if (auto code = quillbox::ParseCommandLine(argc, argv, options)) {
    ReportEnd(*code);
    return *code;
  }
  // Every change of the save folder goes on to the browser's store.
  engine::Files::SetChangeHook([] {
    EM_ASM({
      if (Module.qbPersist) Module.qbPersist();
    });
  });
  g_app = std::make_unique<quillbox::Application>();
  if (auto code = g_app->Start(options)) {
    ReportEnd(*code);
    return *code;
  }
  if (options.headless) {
    while (g_app->Step()) {
    }
    const int code = g_app->Finish();
    ReportEnd(code);
    return code;
  }
  // The browser calls Frame before each repaint; main returns and the page lives on.
  emscripten_set_main_loop_arg(&Frame, nullptr, 0, 0);
  return 0;
}
