// Object templates and scenes as the game loads them (AssetLoader<TemplateAsset>, which reads
// the file, parses it and reads every component's fields into a scratch copy): any file is
// loaded or refused with a FieldError naming it, never a crash.

#include "engine/core/template_asset.h"
#include "fuzz_support.h"

QB_FUZZ_SET_UP_GAME

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  const std::string path = fuzzing::WriteScratchFile("Fuzzed.json", fuzzing::AsText(data, size));
  try {
    engine::AssetLoader<engine::TemplateAsset>::Load("Items/Fuzzed", path);
  } catch (const engine::FieldError&) {
  }
  return 0;
}
