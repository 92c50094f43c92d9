// An animator controller as the game loads it (AssetLoader<AnimatorController>: states,
// transitions, parameters, clips by name or in place, state behaviours): any file is loaded or
// refused with a FieldError naming it, never a crash.

#include "engine/animation/animator_controller.h"
#include "fuzz_support.h"

QB_FUZZ_SET_UP_GAME

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  const std::string path = fuzzing::WriteScratchFile("controller.json", fuzzing::AsText(data, size));
  try {
    auto controller = engine::AssetLoader<engine::AnimatorController>::Load("anim/fuzzed", path);
    if (!controller) fuzzing::Fail("a controller file that is there was not found");
    if (controller->states.empty()) fuzzing::Fail("a controller loaded without a state");
    if (controller->defaultState < 0 || controller->defaultState >= static_cast<int>(controller->states.size()))
      fuzzing::Fail("a controller loaded with a default state it does not have");
  } catch (const engine::FieldError&) {
  }
  return 0;
}
