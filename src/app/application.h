#pragma once
// Sets the platform up, runs the start-up hooks, opens the first scene and drives the frames.

#include "app/command_line.h"

namespace quillbox {

// Registers every component type and start-up hook of the game (idempotent).
void RegisterGame();

// Runs the game as the command line asks; returns the process exit code.
int RunApplication(const CommandLine& options);

}  // namespace quillbox
