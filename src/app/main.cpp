#define SDL_MAIN_HANDLED
#include <SDL.h>

#include "app/application.h"
#include "app/command_line.h"

int main(int argc, char** argv) {
  quillbox::CommandLine options;
  if (auto exitCode = quillbox::ParseCommandLine(argc, argv, options)) return *exitCode;
  const int code = quillbox::RunApplication(options);
  SDL_Quit();
  return code;
}
