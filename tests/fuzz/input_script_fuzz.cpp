// Scripted input (--input FILE) as the program reads it (ParseInputScript): any text is read or
// refused with an error naming the line, never a crash.

#include <stdexcept>

#include "engine/ui/input_script.h"
#include "fuzz_support.h"

QB_FUZZ_SET_UP_GAME

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  try {
    const auto events = engine::ParseInputScript(std::string(fuzzing::AsText(data, size)), "fuzz/input.txt");
    for (size_t i = 1; i < events.size(); ++i)
      if (events[i].frame < events[i - 1].frame) fuzzing::Fail("scripted events out of frame order");
  } catch (const std::runtime_error&) {
  }
  return 0;
}
