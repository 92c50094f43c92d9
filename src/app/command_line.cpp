/*
 * Turns the program's arguments into a CommandLine and stops the program early when they cannot be
 * used. CLI11 writes most values straight into the caller's struct and applies the checks that
 * concern one option alone; the code after the parse handles what needs conversion, a look at the
 * disk or a comparison of two options. Refusals print a message to standard error and give exit
 * code 2, while help and version give 0. An empty result means that the run may go on.
 */
#include "app/command_line.h"

#include <CLI/CLI.hpp>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <regex>

#include "autoplay/human_timing.h"
#include "engine/base/files.h"

namespace quillbox {

namespace {

// These limits serve the help text, the check after the parse and its error message, so the three
// agree when a limit changes.
constexpr int kMinWindowSide = 64;
constexpr int kMaxWindowSide = 16384;

// A time in seconds: above 0 and finite (CLI11's own number checks let "nan" through, and a
// NaN run never ends).
const CLI::Validator kPositiveSeconds(
    [](std::string& text) -> std::string {
      // strtod leaves `end` at the first character it cannot use, so "5s" stops at the "s" and is
      // refused. Empty text needs its own test, because there `end` already equals the end of the
      // text.
      char* end = nullptr;
      const double value = std::strtod(text.c_str(), &end);
      const bool whole = !text.empty() && end == text.c_str() + text.size();
      // The options are stored as floats, so the upper limit matters too: 1e39 is finite as a
      // double but beyond the largest float, about 3.4e38.
      if (whole && std::isfinite(value) && value > 0 && value <= std::numeric_limits<float>::max()) return {};
      return "expected a finite number of seconds above 0, not '" + text + "'";
    },
    "SECONDS > 0");

}  // namespace

// The steps after the parse depend on their order: the editor's default scene is filled in before
// the scene is looked up. On a refusal `out` may already be partly filled, so use it only when
// nothing is returned.
std::optional<int> ParseCommandLine(int argc, char** argv, CommandLine& out) {
  CLI::App app{"Quillbox Trek: a knight runs by himself; you jump and hold."};
  app.set_version_flag("--version", "Quillbox Trek 0.1.0");
  app.add_flag("--headless", out.headless, "No window and no audio device (everything else runs the same)");
  app.add_option("--seed", out.seed, "Seed of the random numbers");
  app.add_option("--fixed-dt", out.fixedDt, "Step exactly this many seconds every frame")->check(kPositiveSeconds);
  app.add_option("--frames", out.frames, "Run this many frames, then exit")->check(CLI::NonNegativeNumber);
  app.add_option("--seconds", out.seconds, "Run this many seconds of game time, then exit")->check(kPositiveSeconds);
  app.add_option("--data-dir", out.dataDir, "Folder for the save file and preferences");
  app.add_option("--levels", out.levels,
                 "A level data file to use instead of the shipped one (with --editor: to edit, a new one if missing)");
  app.add_option("--scene", out.scene, "Scene to open first (a file of assets/scenes, e.g. Start or MainGame)");
  app.add_option("--input", out.input, "Scripted input file (one event a line)")->check(CLI::ExistingFile);
  app.add_option("--trace", out.trace, "Write the trace to FILE, or - for standard output");
  app.add_option("--screenshot", out.screenshot, "Save a PNG of the frame given by --at-frame");
  app.add_option("--at-frame", out.atFrame, "Frame of the screenshot")
      ->check(CLI::Validator(
          [](const std::string& v) {
            // Frames count from 1: a picture of frame 0 would be waited for for ever.
            int frame = 0;
            // The conversion fails on text that is no whole number or does not fit an int, so
            // "abc", "0" and "-3" get the same message. The field's default of -1 can therefore
            // only mean that the option was left out.
            return CLI::detail::lexical_cast(v, frame) && frame >= 1 ? std::string() : "expected a frame number from 1";
          },
          "FRAME"));
  std::vector<std::string> profileNames{"bot"};
  for (const HumanProfile& p : HumanProfile::All()) profileNames.emplace_back(p.name);
  // The profile may be left out, so a bare --autoplay is valid; whether the option was given at
  // all is settled after the parse.
  app.add_option("--autoplay", out.autoplayProfile,
                 "A built-in player plays the run, with the timing of a profile (default bot)")
      ->expected(0, 1)
      ->type_name("[PROFILE]")
      ->check(CLI::IsMember(profileNames));
  app.add_flag("--editor", out.editor,
               "The level editor, over --levels FILE, else the data folder's MainGame/data.json (made from the shipped "
               "one on first use)");
  app.add_option("--check-levels", out.checkLevels,
                 "Check a level data file, print its problems and exit (1: problems)")
      ->check(CLI::ExistingFile);
  app.add_option("--ads", out.ads, "How the local ads answer: fill, nofill or slow")
      ->check(CLI::IsMember({"fill", "nofill", "slow"}));
  app.add_option("--remote-config", out.remoteConfig,
                 "A JSON file of remote-configuration values (none: defaults only)");
  // A testing aid, not shown in --help: the kill test of the saves (tests/scripts/kill_save_test.sh).
  app.add_option("--save-soak", out.saveSoak, "Write the save and the preferences every frame, journaled to FILE")
      ->group("");
  // CLI11 keeps a reference to this text and fills it during the parse, so it has to live in this
  // scope, as `window` does below.
  std::string now;
  CLI::Option* nowOption = app.add_option(
      "--now", now,
      "The wall clock at the start, UTC in ISO 8601 (2027-01-04T09:30:00Z); it then moves with the frames");
  app.add_option("--record", out.record, "Write what is needed to play this run again to FILE");
  app.add_option("--replay", out.replay, "Play a recording made with --record again (headless or in a window)")
      ->check(CLI::ExistingFile);
  std::string window;
  app.add_option("--window", window,
                 "Window size WxH, each from " + std::to_string(kMinWindowSide) + " to " +
                     std::to_string(kMaxWindowSide) + ", e.g. 1280x720");
  try {
    // Help and version requests leave the parser as exceptions too, so the checks below never run
    // for them.
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // Help and version end with 0; every refused option with 2, as the checks below.
    return app.exit(e) == 0 ? 0 : 2;
  }
  if (!window.empty()) {
    std::smatch m;
    // Five digits at most keep std::stoi within an int. The sizes are read only once the form has
    // matched, since the groups are empty otherwise: "1280x32" has the right form but fails
    // because 32 is below 64.
    const bool form = std::regex_match(window, m, std::regex(R"((\d{1,5})x(\d{1,5}))"));
    const auto inRange = [](int side) { return side >= kMinWindowSide && side <= kMaxWindowSide; };
    if (!form || !inRange(std::stoi(m[1])) || !inRange(std::stoi(m[2]))) {
      std::fprintf(stderr, "--window: expected WxH with W and H from %d to %d, e.g. 1280x720 (not '%s')\n",
                   kMinWindowSide, kMaxWindowSide, window.c_str());
      return 2;
    }
    out.windowWidth = std::stoi(m[1]);
    out.windowHeight = std::stoi(m[2]);
    // The default size cannot be told from the same size typed by hand, so this flag records that
    // the option was used; a replay refuses it on that ground.
    out.windowGiven = true;
  }
  // The count decides, not the text, so that a missing option leaves `out.now` empty, which stands
  // for the real clock.
  if (nowOption->count() > 0) {
    out.now = engine::Clock::ParseUtc(now);
    if (!out.now) {
      std::fprintf(stderr, "--now: expected a UTC time in ISO 8601, e.g. 2027-01-04T09:30:00Z (not '%s')\n",
                   now.c_str());
      return 2;
    }
  }
  // --at-frame has no usable default, so a screenshot without it would have no frame to wait for.
  if (!out.screenshot.empty() && out.atFrame < 0) {
    std::fprintf(stderr, "--screenshot needs --at-frame N\n");
    return 2;
  }
  if (!out.screenshot.empty() && out.headless) {
    std::fprintf(stderr, "--screenshot needs a window: leave out --headless\n");
    return 2;
  }
  // The profile field holds "bot" even when nobody asked for the built-in player, so only the
  // option's count can tell.
  out.autoplay = app.count("--autoplay") > 0;
  if (out.autoplay && out.autoplayProfile.empty()) out.autoplayProfile = "bot";
  // The editor starts a new level file where none is; the game needs one to read.
  if (!out.levels.empty() && engine::Files::IsDirectory(out.levels)) {
    std::fprintf(stderr, "--levels: File is actually a directory: %s\n", out.levels.c_str());
    return 2;
  }
  if (!out.levels.empty() && !out.editor && !engine::Files::Exists(out.levels)) {
    std::fprintf(stderr, "--levels: File does not exist: %s\n", out.levels.c_str());
    return 2;
  }
  // An explicit --scene wins over the editor's own scene. Filling the name in here also sends
  // "Editor" through the check below.
  if (out.editor && out.scene.empty()) out.scene = "Editor";
  if (!out.scene.empty()) {
    // A plain name only: the option must not reach files outside the scenes folder.
    const bool plain = std::regex_match(out.scene, std::regex(R"([A-Za-z0-9_\-]+)"));
    // The path is built before the name is judged, but the disk is asked about it only if the name
    // is plain, because the test below stops at `!plain`.
    const std::string file = engine::Files::Combine(engine::Files::dataPath(), "scenes/" + out.scene + ".json");
    if (!plain || !engine::Files::Exists(file)) {
      std::fprintf(stderr, "--scene: no scene named '%s' in %s\n", out.scene.c_str(),
                   engine::Files::Combine(engine::Files::dataPath(), "scenes").c_str());
      return 2;
    }
  }
  return std::nullopt;
}

}  // namespace quillbox
