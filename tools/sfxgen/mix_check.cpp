// mix-check: does the game's mix stay clean? Reads the table of sounds (assets/sounds/README.md),
// loads every clip it names the way the game does (SDL_mixer, on SDL's silent "dummy" device when
// there is no other), and mixes them offline as the game's mixer does: each channel at its
// volume, summed in floats, then the mixer's headroom and limiter.
//
//   mix-check [--bare] <table.md> <sounds_dir>
//
// --bare mixes without the headroom and the limiter, as the mixer once did: to see what they do.
//
// It fails (exit 1) when an event of the table has no clip; when the loudest moment of any two
// effects over any music loop reaches full scale; when the limiter has to dig deeper than
// kDeepestLimit there (the levels, not the limiter, would then be wrong); and when the boss's
// warning does not stand out of the music it plays over. The loudest moment of two effects is
// looked for where it can be: each effect's highest and lowest sample laid on the music's.
#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "engine/audio/mix_limiter.h"

namespace {

namespace fs = std::filesystem;

constexpr int kRate = 48000;  // the game's device rate (AudioSource::kOutputRate)
constexpr float kDeepestLimitDb = -6.0f;
constexpr float kWarningOverMusicDb = 6.0f;
constexpr float kMusicUnderCue = 0.35f;  // SoundManager::MUSIC_UNDER_CUE
constexpr int kRandomPlacements = 400;

struct Row {
  std::string event;
  std::vector<std::string> clips;
  float volume = 1;
  bool music = false;
};

std::string Trim(const std::string& s) {
  const size_t a = s.find_first_not_of(" \t");
  const size_t b = s.find_last_not_of(" \t\r");
  return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

std::vector<std::string> Cells(const std::string& line) {
  std::vector<std::string> out;
  size_t at = 1;
  for (size_t bar = line.find('|', at); bar != std::string::npos; bar = line.find('|', at)) {
    out.push_back(Trim(line.substr(at, bar - at)));
    at = bar + 1;
  }
  return out;
}

std::vector<std::string> Quoted(const std::string& cell) {
  std::vector<std::string> out;
  for (size_t a = cell.find('`'); a != std::string::npos; a = cell.find('`', a + 1)) {
    const size_t b = cell.find('`', a + 1);
    if (b == std::string::npos) break;
    out.push_back(cell.substr(a + 1, b - a - 1));
    a = b;
  }
  return out;
}

// The rows of the "Events" and "Music" tables; a row with no clip in backquotes is kept, so that
// it can be reported.
std::vector<Row> ReadTable(const fs::path& file) {
  std::ifstream in(file);
  std::vector<Row> rows;
  std::string section, line;
  while (std::getline(in, line)) {
    if (line.rfind("## ", 0) == 0) section = Trim(line.substr(3));
    if (line.empty() || line[0] != '|' || (section != "Events" && section != "Music")) continue;
    const std::vector<std::string> cells = Cells(line);
    if (cells.size() < 2 || cells[0] == "event" || cells[0] == "music" || cells[0].rfind("---", 0) == 0) continue;
    Row row{cells[0], Quoted(cells[1]), 1.0f, section == "Music"};
    if (!row.music && cells.size() >= 3) row.volume = std::strtof(cells[2].c_str(), nullptr);
    rows.push_back(row);
  }
  return rows;
}

// A clip as the device holds it: interleaved stereo floats at kRate.
struct Clip {
  std::string name;
  std::vector<float> samples;
  size_t frames() const { return samples.size() / 2; }
  size_t PeakFrame(bool positive) const {
    size_t best = 0;
    for (size_t i = 0; i < samples.size(); ++i)
      if ((positive ? samples[i] : -samples[i]) > (positive ? samples[best] : -samples[best])) best = i;
    return best / 2;
  }
};

struct Play {
  const Clip* clip;
  int volume;           // the channel's, 0..MIX_MAX_VOLUME
  std::ptrdiff_t from;  // frame of the window the clip starts at (may be before it)
  bool loop;
};

struct Measure {
  float beforeLimiter = 0;  // peak after the headroom
  float out = 0;            // peak of what the device gets
  float deepest = 1;        // the limiter's lowest gain
};

// Mixes `frames` frames as SDL_mixer does in floats (sample times volume / 128, added in order),
// then through the limiter, which has run over `warm` frames of the same mix before the window.
bool g_bare = false;

Measure Mix(const std::vector<Play>& plays, size_t frames, size_t warm) {
  Measure m;
  engine::MixLimiter limiter(kRate, 2);
  std::vector<float> buffer((frames + warm) * 2, 0.0f);
  for (const Play& p : plays) {
    const float volume = static_cast<float>(p.volume);
    const auto n = static_cast<std::ptrdiff_t>(p.clip->frames());
    for (size_t f = 0; f < frames + warm; ++f) {
      std::ptrdiff_t at = static_cast<std::ptrdiff_t>(f) - static_cast<std::ptrdiff_t>(warm) - p.from;
      if (p.loop) at = ((at % n) + n) % n;
      if (at < 0 || at >= n) continue;
      for (size_t c = 0; c < 2; ++c) {
        const float src = (p.clip->samples[static_cast<size_t>(at) * 2 + c] * volume) * (1.0f / MIX_MAX_VOLUME);
        buffer[f * 2 + c] = static_cast<float>(static_cast<double>(src) + static_cast<double>(buffer[f * 2 + c]));
      }
    }
  }
  const float headroom = g_bare ? 1.0f : engine::MixLimiter::HeadroomGain();
  for (size_t i = warm * 2; i < buffer.size(); ++i)
    m.beforeLimiter = std::max(m.beforeLimiter, std::abs(buffer[i] * headroom));
  if (g_bare) {
    m.out = m.beforeLimiter;
    return m;
  }
  for (size_t f = 0; f < frames + warm; ++f) {
    limiter.Process(&buffer[f * 2], 1);
    if (f < warm) continue;
    m.deepest = std::min(m.deepest, limiter.gain());
    m.out = std::max({m.out, std::abs(buffer[f * 2]), std::abs(buffer[f * 2 + 1])});
  }
  return m;
}

float Db(float gain) { return 20.0f * std::log10(std::max(gain, 1e-9f)); }

float Rms(const Clip& clip, float volume, size_t from, size_t frames) {
  double sum = 0;
  for (size_t f = from; f < from + frames; ++f) {
    const float s = clip.samples[(f % clip.frames()) * 2] * volume;
    sum += static_cast<double>(s) * s;
  }
  return static_cast<float>(std::sqrt(sum / static_cast<double>(std::max<size_t>(frames, 1))));
}

int MixVolume(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

}  // namespace

int main(int argc, char** argv) {
  g_bare = argc == 4 && std::string(argv[1]) == "--bare";
  if (argc != 3 + (g_bare ? 1 : 0)) {
    std::fprintf(stderr, "usage: mix-check [--bare] <table.md> <sounds_dir>\n");
    return 2;
  }
  const fs::path table = argv[argc - 2];
  const fs::path dir = argv[argc - 1];
  const std::vector<Row> rows = ReadTable(table);
  if (rows.empty()) {
    std::fprintf(stderr, "mix-check: no table of sounds in %s\n", table.string().c_str());
    return 1;
  }

  if (!SDL_getenv("SDL_AUDIODRIVER")) SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
  if (SDL_Init(SDL_INIT_AUDIO) != 0 || Mix_OpenAudio(kRate, AUDIO_F32SYS, 2, 1024) != 0) {
    std::fprintf(stderr, "mix-check: no mixer: %s\n", Mix_GetError());
    return 1;
  }
  int rate = 0, channels = 0;
  Uint16 format = 0;
  Mix_QuerySpec(&rate, &format, &channels);
  if (rate != kRate || format != AUDIO_F32SYS || channels != 2) {
    std::fprintf(stderr, "mix-check: the mixer opened at %d Hz, format %x, %d channels\n", rate, format, channels);
    return 1;
  }

  int failures = 0;
  std::map<std::string, Clip> clips;
  struct Effect {
    const Clip* clip;
    float volume;
    std::string event;
  };
  std::vector<Effect> effects;
  std::vector<const Clip*> music;
  for (const Row& row : rows) {
    if (row.clips.empty()) {
      std::printf("FAIL: the event \"%s\" names no clip\n", row.event.c_str());
      ++failures;
    }
    for (const std::string& name : row.clips) {
      auto it = clips.find(name);
      if (it == clips.end()) {
        const fs::path file = dir / (name + ".wav");
        Mix_Chunk* chunk = fs::is_regular_file(file) ? Mix_LoadWAV(file.string().c_str()) : nullptr;
        if (!chunk) {
          std::printf("FAIL: the event \"%s\" has no clip %s (%s)\n", row.event.c_str(), file.string().c_str(),
                      fs::is_regular_file(file) ? Mix_GetError() : "no such file");
          ++failures;
          continue;
        }
        const auto* f = reinterpret_cast<const float*>(chunk->abuf);
        Clip clip{name, std::vector<float>(f, f + chunk->alen / sizeof(float))};
        Mix_FreeChunk(chunk);
        it = clips.emplace(name, std::move(clip)).first;
      }
      if (row.music)
        music.push_back(&it->second);
      else
        effects.push_back({&it->second, row.volume, row.event});
    }
  }
  std::printf("%zu events and music rows, %zu clips, %zu effect plays, %zu music loops\n", rows.size(), clips.size(),
              effects.size(), music.size());

  // The loudest moment of every two effects over every loop: their peaks laid on the loop's.
  const size_t warm = kRate / 2;
  std::mt19937 random(7);
  for (const Clip* loop : music) {
    Measure worst;
    std::string worstPair;
    for (const bool positive : {true, false}) {
      const auto peak = static_cast<std::ptrdiff_t>(loop->PeakFrame(positive));
      for (size_t a = 0; a < effects.size(); ++a)
        for (size_t b = a + 1; b < effects.size(); ++b) {
          if (effects[a].clip == effects[b].clip) continue;  // a new play of a clip cuts off the last
          const Effect* pair[2] = {&effects[a], &effects[b]};
          std::vector<Play> plays;
          std::ptrdiff_t start = peak, end = peak + 1;
          for (const Effect* e : pair) {
            const std::ptrdiff_t from = peak - static_cast<std::ptrdiff_t>(e->clip->PeakFrame(positive));
            start = std::min(start, from);
            end = std::max(end, from + static_cast<std::ptrdiff_t>(e->clip->frames()));
          }
          // Around the peaks laid together: there is the loudest moment of this placement.
          start = std::max(start, peak - kRate / 4);
          end = std::min(end, peak + kRate / 4);
          plays.push_back({loop, MIX_MAX_VOLUME, -start, true});
          for (const Effect* e : pair)
            plays.push_back({e->clip, MixVolume(e->volume),
                             peak - static_cast<std::ptrdiff_t>(e->clip->PeakFrame(positive)) - start, false});
          // No run-up: the limiter meets a peak at once, whatever it did before.
          const Measure m = Mix(plays, static_cast<size_t>(end - start), 0);
          worst.deepest = std::min(worst.deepest, m.deepest);
          worst.out = std::max(worst.out, m.out);
          if (m.beforeLimiter > worst.beforeLimiter) {
            worst.beforeLimiter = m.beforeLimiter;
            worstPair = pair[0]->clip->name + " + " + pair[1]->clip->name;
          }
        }
    }
    // Placements as play meets them: two effects at random moments of the loop, within a second.
    int clipped = 0, limited = 0;
    float randomOut = 0;
    std::uniform_int_distribution<size_t> pick(0, effects.size() - 1);
    std::uniform_int_distribution<std::ptrdiff_t> at(0, static_cast<std::ptrdiff_t>(loop->frames()) - 1);
    std::uniform_int_distribution<std::ptrdiff_t> apart(0, kRate);
    for (int i = 0; i < kRandomPlacements; ++i) {
      const Effect& a = effects[pick(random)];
      const Effect& b = effects[pick(random)];
      if (a.clip == b.clip) continue;
      const std::ptrdiff_t t = at(random), gap = apart(random);
      const size_t frames = std::max(a.clip->frames(), static_cast<size_t>(gap) + b.clip->frames());
      const Measure m = Mix({{loop, MIX_MAX_VOLUME, -t, true},
                             {a.clip, MixVolume(a.volume), 0, false},
                             {b.clip, MixVolume(b.volume), gap, false}},
                            frames, warm);
      clipped += m.beforeLimiter >= 1.0f;
      limited += m.deepest < 1.0f;
      randomOut = std::max(randomOut, m.out);
    }
    std::printf(
        "%s: loudest two effects over it %s: %+.2f dBFS after the headroom, %+.2f dBFS out, limiter down to %.2f dB; "
        "%d random placements: %d would clip without the limiter, %d touch it, loudest %+.2f dBFS out\n",
        loop->name.c_str(), worstPair.c_str(), Db(worst.beforeLimiter), Db(worst.out), Db(worst.deepest),
        kRandomPlacements, clipped, limited, Db(randomOut));
    if (worst.out >= 1.0f || randomOut >= 1.0f) {
      std::printf("FAIL: %s: the mix reaches full scale\n", loop->name.c_str());
      ++failures;
    }
    if (Db(worst.deepest) < kDeepestLimitDb) {
      std::printf("FAIL: %s: the limiter takes %.1f dB off the loudest moment (at most %.0f)\n", loop->name.c_str(),
                  -Db(worst.deepest), -kDeepestLimitDb);
      ++failures;
    }
  }

  // The warning over each map's loop, lowered under it: its level against the loop's loudest
  // stretch of the same length.
  auto warning = clips.find("Warning");
  if (warning == clips.end()) {
    std::printf("FAIL: no Warning clip in the table\n");
    ++failures;
  } else {
    const Clip& cue = warning->second;
    float volume = 1;  // as the table plays it
    for (const Effect& e : effects)
      if (e.clip == &cue) volume = e.volume;
    const float cueRms = Rms(cue, volume, 0, cue.frames());
    for (const Clip* loop : music) {
      if (loop->name == "music_boss") continue;  // the warning comes before the boss's music
      float loudest = 0;
      for (size_t from = 0; from < loop->frames(); from += kRate / 4)
        loudest = std::max(loudest, Rms(*loop, kMusicUnderCue, from, cue.frames()));
      const float over = Db(cueRms) - Db(loudest);
      std::printf("Warning over %s: %+.1f dB (RMS, the music lowered to %.2f)\n", loop->name.c_str(), over,
                  kMusicUnderCue);
      if (over < kWarningOverMusicDb) {
        std::printf("FAIL: the warning is only %.1f dB over %s (at least %.0f)\n", over, loop->name.c_str(),
                    kWarningOverMusicDb);
        ++failures;
      }
    }
  }

  Mix_CloseAudio();
  SDL_Quit();
  if (failures > 0) std::printf("mix-check: %d failures\n", failures);
  return failures > 0 ? 1 : 0;
}
