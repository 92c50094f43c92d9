// sfxgen: renders the game's sound effects from their parameter files at build time.
//
//   sfxgen <params.json> <out.wav>          one sound
//   sfxgen --all <params_dir> <out_dir>     every *.json of a folder, as <out_dir>/<name>.wav
//
// The parameter format is described in sound_params.h.
#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "sound_params.h"
#include "synthesizer.h"
#include "wav_writer.h"

namespace {

namespace fs = std::filesystem;
using namespace qb::sfxgen;

// Loads and checks the parameters before it creates any folder, so a rejected file leaves no
// output directory behind. Writing comes last, after rendering has succeeded.
void Generate(const fs::path& params_file, const fs::path& wav_file) {
  const SoundParams params = LoadSoundParams(params_file);
  if (wav_file.has_parent_path()) {
    fs::create_directories(wav_file.parent_path());
  }
  std::vector<std::int16_t> samples;
  try {
    samples = RenderSound(params);
  } catch (const std::runtime_error& error) {
    // RenderSound knows nothing of files, so the path is added here. LoadSoundParams already puts
    // it in its own errors, which is why that call stays outside the try.
    throw std::runtime_error(params_file.string() + ": " + error.what());
  }
  if (params.encoding == Encoding::kImaAdpcm) {
    WriteImaAdpcmWav(wav_file, samples, params.sample_rate);
  } else {
    WriteWav(wav_file, samples, params.sample_rate);
  }
}

int GenerateAll(const fs::path& params_dir, const fs::path& out_dir) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(params_dir)) {
    if (entry.is_regular_file() && entry.path().extension() == ".json") {
      files.push_back(entry.path());
    }
  }
  if (files.empty()) {
    std::fprintf(stderr, "sfxgen: no .json files in %s\n", params_dir.string().c_str());
    return 1;
  }
  // Directory iteration has no specified order. Sorting makes the sequence repeatable, and with it
  // which bad file is reported first, since the first exception ends the batch.
  std::sort(files.begin(), files.end());
  for (const fs::path& file : files) {
    Generate(file, out_dir / (file.stem().string() + ".wav"));
  }
  return 0;
}

int Usage() {
  std::fprintf(stderr,
               "usage: sfxgen <params.json> <out.wav>\n"
               "       sfxgen --all <params_dir> <out_dir>\n");
  // Wrong arguments exit with 2, failed generation with 1, so a build script can tell them apart.
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    if (argc == 4 && std::string_view(argv[1]) == "--all") {
      return GenerateAll(argv[2], argv[3]);
    }
    // Without the "--" test, "sfxgen --all sounds" would take "--all" for a parameter file instead
    // of printing the usage.
    if (argc == 3 && std::string_view(argv[1]).substr(0, 2) != "--") {
      Generate(argv[1], argv[2]);
      return 0;
    }
    return Usage();
  } catch (const std::exception& error) {
    std::fprintf(stderr, "sfxgen: %s\n", error.what());
    return 1;
  }
}
