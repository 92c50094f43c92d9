#define SDL_MAIN_HANDLED
#include <SDL.h>

#include "app/application.h"
#include "app/command_line.h"

#if defined(__SANITIZE_ADDRESS__)
#define QB_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QB_ADDRESS_SANITIZER 1
#endif
#endif

#ifdef QB_ADDRESS_SANITIZER
// The window's system libraries (D-Bus, X11, the audio and font stacks) keep allocations for the
// life of the process; the leak checker is told so, and our own leaks still fail the run.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libdbus-1.so\nleak:libX11.so\nleak:libxcb.so\nleak:libasound.so\nleak:libfontconfig.so\n"
         "leak:libSDL2-2.0.so\nleak:libpulse.so\n";
}
#endif

int main(int argc, char** argv) {
  quillbox::CommandLine options;
  if (auto exitCode = quillbox::ParseCommandLine(argc, argv, options)) return *exitCode;
  const int code = quillbox::RunApplication(options);
#ifndef QB_ADDRESS_SANITIZER
  // SDL unloads its drivers here; under the leak checker they stay loaded so what they keep can be named.
  // Sound is left to the end of the process: shutting its driver down waits on a sleeping watcher.
  SDL_QuitSubSystem(SDL_WasInit(0) & ~static_cast<Uint32>(SDL_INIT_AUDIO));
#endif
  return code;
}
