// The browser's entry point. The page turns its parameters into the command line (only the
// options a player or a tester may set), keeps the save folder on the browser's persistent
// store and starts the program once that store has been read back. Headless runs go frame after
// frame as on the desktop; with a window, each frame is one of the browser's animation frames.
#include <SDL.h>
#include <emscripten.h>

#include <cstdio>
#include <memory>

#include "app/application.h"
#include "app/command_line.h"
#include "engine/base/files.h"

namespace {

std::unique_ptr<quillbox::Application> g_app;

// Tells the page that the run is over, with its exit code (the trace is complete then).
void ReportEnd(int code) {
  EM_ASM(
      {
        if (Module.qbRunEnded) Module.qbRunEnded($0);
      },
      code);
}

void Frame(void*) {
  if (g_app->Step()) return;
  emscripten_cancel_main_loop();
  ReportEnd(g_app->Finish());
}

}  // namespace

// The page was hidden (another tab, the phone's home screen) or shown again: the game saves and
// pauses as a phone app sent to the background does.
extern "C" EMSCRIPTEN_KEEPALIVE void qb_page_hidden(int hidden) {
  if (g_app) g_app->SendToBackground(hidden != 0);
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
