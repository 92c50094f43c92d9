// The parameters of one synthesised sound effect, as read from assets/sounds/<name>.json.
//
// A sound is a list of voices mixed together; each voice is one oscillator with its own
// envelope, pitch contour, modulators and filters. Times are seconds from the voice's start,
// frequencies are Hz, pitch slides are octaves per second. Every key is optional except
// "voices"; a curve is a number or a list of [time, value] points.
//
//   { "description": text, "seed": whole number,
//     "peak_dbfs": level the loudest sample is scaled to (default -1; music sits lower),
//     "length": seconds of the clip, cutting what rings on (a loop is exactly its bars long),
//     "sample_rate": 44100 (default) or 22050, for long clips whose size matters more than the top octave,
//     "encoding": "pcm16" (default) or "ima_adpcm" (4 bits a sample, a quarter of the size: the music),
//     "loop": true for a clip played round and round: what rings past its length sounds at its start,
//     and its ends are not faded, so the seam is not heard (needs "length"),
//     "voices": [ { "comment": text,
//                   "wave": "square" | "saw" | "sine" | "triangle" | "noise",
//                   "start", "volume",
//                   "envelope": { "attack", "sustain", "punch", "decay", "decay_shape" },
//                   "frequency", "slide", "delta_slide",
//                   "arpeggio": [ { "time", "semitones" } ],
//                   "vibrato": { "depth", "speed" }, "tremolo": { "depth", "speed" },
//                   "duty", "duty_sweep", "repeat",
//                   "crackle": { "density": curve, "grain" },
//                   "formants": [ { "frequency": curve, "q", "gain" } ],
//                   "filters": [ { "type": "lowpass" | "highpass" | "bandpass", "cutoff": curve, "q" } ] } ] }
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace qb::sfxgen {

// A value over time: one constant, or points [time, value] joined by straight lines and held
// flat before the first and after the last point.
class Curve {
 public:
  Curve() = default;
  explicit Curve(double constant) : points_{{0.0, constant}} {}
  explicit Curve(std::vector<std::pair<double, double>> points) : points_(std::move(points)) {}

  double At(double t) const;

 private:
  std::vector<std::pair<double, double>> points_;
};

enum class Wave { kSquare, kSaw, kSine, kTriangle, kNoise };

// Attack ramps 0 -> 1, sustain holds at 1 (starting at 1 + punch and easing back to 1), decay
// falls 1 -> 0 as (1 - x)^decay_shape, so a shape above 1 drops fast and rings out long.
struct Envelope {
  double attack = 0.0;
  double sustain = 0.1;
  double punch = 0.0;
  double decay = 0.2;
  double decay_shape = 1.0;

  double Length() const { return attack + sustain + decay; }
  double At(double t) const;
};

// From `time` on, the pitch sits this many semitones above the base (not cumulative).
struct ArpeggioStep {
  double time = 0.0;
  double semitones = 0.0;
};

struct Filter {
  enum class Kind { kLowpass, kHighpass, kBandpass };
  Kind kind = Kind::kLowpass;
  Curve cutoff{1000.0};
  double q = 0.707;
};

// A band-pass resonance; a voice with formants outputs only the sum of its formant bands,
// which turns a buzzy saw into a vowel.
struct Formant {
  Curve frequency{500.0};
  double q = 8.0;
  double gain = 1.0;
};

struct Voice {
  Wave wave = Wave::kSquare;
  double start = 0.0;   // offset of the voice into the sound
  double volume = 1.0;  // relative to the other voices; the whole sound is normalised anyway
  Envelope envelope;

  // Pitch: frequency * 2^(slide * t + delta_slide * t^2 / 2) with t since the last repeat.
  // For noise the frequency is how often a new random value is drawn (brightness).
  double frequency = 440.0;
  double slide = 0.0;        // octaves per second
  double delta_slide = 0.0;  // octaves per second, per second
  std::vector<ArpeggioStep> arpeggio;
  double vibrato_depth = 0.0;  // semitones
  double vibrato_speed = 0.0;  // Hz
  double tremolo_depth = 0.0;  // 0..1 of the amplitude
  double tremolo_speed = 0.0;  // Hz

  double duty = 0.5;        // square only: high part of the period
  double duty_sweep = 0.0;  // per second

  // Restart pitch slide, arpeggio and duty sweep every `repeat` seconds (0 = never).
  double repeat = 0.0;

  // When on, random short grains gate the voice: crackle and sparkle. Density in grains per
  // second, each grain about crackle_grain seconds long.
  bool crackle = false;
  Curve crackle_density{0.0};
  double crackle_grain = 0.01;

  std::vector<Formant> formants;
  std::vector<Filter> filters;  // applied in order, after the formants

  double Length() const { return envelope.Length(); }
};

enum class Encoding { kPcm16, kImaAdpcm };

struct SoundParams {
  std::string name;  // the file's stem
  std::string description;
  std::uint64_t seed = 1;  // noise and crackle of every voice derive from it
  double peak_dbfs = -1.0;
  double length = 0.0;  // 0: as long as the longest voice
  int sample_rate = 44100;
  Encoding encoding = Encoding::kPcm16;
  bool loop = false;
  std::vector<Voice> voices;

  double Length() const;
};

// Reads and validates a parameter file. Throws std::runtime_error naming the file and the field
// on any mistake, unknown keys included, so a typo never silently falls back to a default.
SoundParams LoadSoundParams(const std::filesystem::path& file);

}  // namespace qb::sfxgen
