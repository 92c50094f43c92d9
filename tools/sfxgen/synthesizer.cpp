#include "synthesizer.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace qb::sfxgen {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr double kFadeInSeconds = 0.002;
constexpr double kFadeOutSeconds = 0.010;
constexpr double kDcBlockHz = 15.0;

// SplitMix64: tiny, fast and the same on every platform, unlike the standard distributions.
class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}

  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }

  // Keeps the top 53 bits, as many as a double holds exactly, so the result never rounds up to 1.
  double Uniform() { return double(Next() >> 11) * 0x1.0p-53; }  // [0, 1)
  double Signed() { return 2.0 * Uniform() - 1.0; }              // [-1, 1)

 private:
  std::uint64_t state_;
};

// Band-limited step correction so that square and saw edges do not alias into a hiss.
double PolyBlep(double phase, double dt) {
  // Just after an edge the correction runs from -1 to 0 within one sample step. At phase 0 it
  // turns a square's 1 into 0, the middle of the jump.
  if (phase < dt) {
    const double x = phase / dt;
    return x + x - x * x - 1.0;
  }
  // Just before the wrap it rises from 0 towards 1, meeting the jump from the other side.
  if (phase > 1.0 - dt) {
    const double x = (phase - 1.0) / dt;
    return x * x + x + x + 1.0;
  }
  return 0.0;
}

// Trapezoidal state-variable filter: stays stable while its cutoff moves every sample.
class StateVariableFilter {
 public:
  struct Outputs {
    double lowpass;
    double bandpass;  // unity gain at the centre frequency
    double highpass;
  };

  Outputs Process(double x, double cutoff_hz, double q) {
    // The tangent below grows without bound towards half the sample rate, so the cutoff is held
    // under it.
    const double fc = std::clamp(cutoff_hz, 10.0, 0.45 * kSampleRate);
    const double g = std::tan(std::numbers::pi * fc / kSampleRate);
    const double k = 1.0 / q;
    const double a1 = 1.0 / (1.0 + g * (g + k));
    const double a2 = g * a1;
    const double a3 = g * a2;
    const double v3 = x - ic2_;
    const double v1 = a1 * ic1_ + a2 * v3;
    const double v2 = ic2_ + a2 * ic1_ + a3 * v3;
    ic1_ = 2.0 * v1 - ic1_;
    ic2_ = 2.0 * v2 - ic2_;
    // The three outputs add up to the input x.
    return {v2, k * v1, x - k * v1 - v2};
  }

 private:
  // Memory carried from sample to sample: each instance must be fed one signal, in order.
  double ic1_ = 0.0;
  double ic2_ = 0.0;
};

// The last step already reached wins, which relies on steps sorted by time. With 4 semitones at
// 0.1 and 7 at 0.2, t = 0.15 gives 4, and anything before 0.1 gives 0.
double ArpeggioSemitones(const std::vector<ArpeggioStep>& steps, double t) {
  double semitones = 0.0;
  for (const ArpeggioStep& step : steps) {
    if (t < step.time) {
      break;
    }
    semitones = step.semitones;
  }
  return semitones;
}

// Random short grains with a sharp start and a quick fall.
class CrackleGate {
 public:
  CrackleGate(const Voice& voice, Random& random) : voice_(voice), random_(random) {}

  double Next(double t) {
    // Grains per second divided by samples per second is the chance of a start on this sample. No
    // grain starts while another is running.
    if (remaining_ == 0 && random_.Uniform() < voice_.crackle_density.At(t) / kSampleRate) {
      // Between half and one and a half times the set grain: 0.01 gives 5 to 15 ms. At least one
      // sample, as the length is a divisor below.
      length_ = std::max(1, int(voice_.crackle_grain * (0.5 + random_.Uniform()) * kSampleRate));
      remaining_ = length_;
      amplitude_ = 0.35 + 0.65 * random_.Uniform();
    }
    if (remaining_ == 0) {
      return 0.0;
    }
    const double left = double(remaining_--) / length_;
    return amplitude_ * left * left;
  }

 private:
  const Voice& voice_;
  Random& random_;
  int length_ = 1;
  int remaining_ = 0;
  double amplitude_ = 0.0;
};

// One wave at a moving frequency; keeps its phase continuous as the pitch slides.
class Oscillator {
 public:
  Oscillator(const Voice& voice, Random& random) : voice_(voice), random_(random), noise_(random.Signed()) {}

  double Next(double hz, double since_repeat) {
    const double dt = hz / kSampleRate;
    double x = 0.0;
    switch (voice_.wave) {
      case Wave::kSquare: {
        const double duty = std::clamp(voice_.duty + voice_.duty_sweep * since_repeat, 0.02, 0.98);
        // The second correction belongs to the falling edge: shifting the phase by the duty puts
        // that edge at 0, and adding 1 keeps the argument of fmod positive.
        x = (phase_ < duty ? 1.0 : -1.0) + PolyBlep(phase_, dt) - PolyBlep(std::fmod(phase_ - duty + 1.0, 1.0), dt);
        break;
      }
      case Wave::kSaw:
        x = 2.0 * phase_ - 1.0 - PolyBlep(phase_, dt);
        break;
      case Wave::kSine:
        x = std::sin(kTwoPi * phase_);
        break;
      case Wave::kTriangle:
        x = 4.0 * std::abs(phase_ - 0.5) - 1.0;
        break;
      case Wave::kNoise:
        x = noise_;  // sample-and-hold: a new value each period
        break;
    }
    phase_ += dt;
    if (phase_ >= 1.0) {
      phase_ -= std::floor(phase_);
      // Drawn for tones too, so the pitch of a voice affects which random values its crackle gets.
      noise_ = random_.Signed();
    }
    return x;
  }

 private:
  const Voice& voice_;
  Random& random_;
  double phase_ = 0.0;
  double noise_;
};

// The formant bank (in parallel) followed by the filters (in series).
class VoiceFilters {
 public:
  explicit VoiceFilters(const Voice& voice)
      : voice_(voice), formants_(voice.formants.size()), filters_(voice.filters.size()) {}

  // Each formant filters the same input and the results are summed, while each filter takes the
  // output of the one before. Their curves follow voice time and do not restart with repeat.
  double Process(double x, double t) {
    if (!voice_.formants.empty()) {
      double voiced = 0.0;
      for (std::size_t i = 0; i < formants_.size(); ++i) {
        const Formant& formant = voice_.formants[i];
        voiced += formant.gain * formants_[i].Process(x, formant.frequency.At(t), formant.q).bandpass;
      }
      x = voiced;
    }
    for (std::size_t i = 0; i < filters_.size(); ++i) {
      const Filter& filter = voice_.filters[i];
      const auto outputs = filters_[i].Process(x, filter.cutoff.At(t), filter.q);
      switch (filter.kind) {
        case Filter::Kind::kLowpass:
          x = outputs.lowpass;
          break;
        case Filter::Kind::kHighpass:
          x = outputs.highpass;
          break;
        case Filter::Kind::kBandpass:
          x = outputs.bandpass;
          break;
      }
    }
    return x;
  }

 private:
  const Voice& voice_;
  std::vector<StateVariableFilter> formants_;
  std::vector<StateVariableFilter> filters_;
};

// Frequency at time t: base pitch, slide and arpeggio restart with each repeat, vibrato does not.
double FrequencyAt(const Voice& voice, double t, double since_repeat) {
  // The integral of a changing slide: 2 octaves per second for 0.5 s is 1 octave, taking 440 Hz to
  // 880.
  const double octaves = voice.slide * since_repeat + 0.5 * voice.delta_slide * since_repeat * since_repeat;
  const double semitones = ArpeggioSemitones(voice.arpeggio, since_repeat) +
                           voice.vibrato_depth * std::sin(kTwoPi * voice.vibrato_speed * t);
  // Noise may draw a new value every sample; tones stay below the top of hearing.
  const double max_hz = voice.wave == Wave::kNoise ? double(kSampleRate) : 20000.0;
  return std::clamp(voice.frequency * std::exp2(octaves + semitones / 12.0), 1.0, max_hz);
}

// A one-shot's ends: free of DC (odd duties and asymmetric layers leave an offset that would waste
// headroom and thump), and faded so that nothing clicks.
void Finish(std::vector<double>& mix) {
  const std::size_t count = mix.size();
  const double r = 1.0 - kTwoPi * kDcBlockHz / kSampleRate;
  double previous_in = 0.0;
  double previous_out = 0.0;
  for (double& sample : mix) {
    const double y = sample - previous_in + r * previous_out;
    previous_in = sample;
    previous_out = y;
    sample = y;
  }

  // Raised-cosine fades, so the first and last samples are exactly zero and nothing clicks.
  const std::size_t fade_in = std::min(count / 4, std::size_t(kFadeInSeconds * kSampleRate));
  const std::size_t fade_out = std::min(count / 4, std::size_t(kFadeOutSeconds * kSampleRate));
  for (std::size_t i = 0; i < fade_in; ++i) {
    mix[i] *= 0.5 - 0.5 * std::cos(std::numbers::pi * double(i) / double(fade_in));
  }
  for (std::size_t i = 0; i < fade_out; ++i) {
    mix[count - 1 - i] *= 0.5 - 0.5 * std::cos(std::numbers::pi * double(i) / double(fade_out));
  }
}

}  // namespace

std::vector<double> RenderVoice(const Voice& voice, std::uint64_t seed) {
  const auto count = std::size_t(std::ceil(voice.Length() * kSampleRate));
  std::vector<double> out(count);
  // Oscillator and crackle gate share this generator, so the order and number of their draws are
  // part of the sound.
  Random random(seed);
  Oscillator oscillator(voice, random);
  VoiceFilters filters(voice);
  CrackleGate crackle(voice, random);

  for (std::size_t i = 0; i < count; ++i) {
    const double t = double(i) / kSampleRate;
    // fmod by 0 would give NaN, so a repeat of 0 is handled apart.
    const double since_repeat = voice.repeat > 0.0 ? std::fmod(t, voice.repeat) : t;
    const double x = filters.Process(oscillator.Next(FrequencyAt(voice, t, since_repeat), since_repeat), t);

    double gain = voice.volume * voice.envelope.At(t);
    // Swings between 1 and 1 - depth, starting at 1: a depth of 0.4 dips to 0.6.
    gain *= 1.0 - voice.tremolo_depth * 0.5 * (1.0 - std::cos(kTwoPi * voice.tremolo_speed * t));
    if (voice.crackle) {
      gain *= crackle.Next(t);
    }
    out[i] = x * gain;
  }
  return out;
}

std::vector<double> HalveRate(const std::vector<double>& samples) {
  // A windowed sinc (Blackman) with its cut at 0.45 of the new rate: flat to 9.9 kHz, and what
  // would fold back from above the new top is some 70 dB down.
  constexpr int kHalfTaps = 48;
  constexpr double kCut = 0.45 * 0.5;  // of kSampleRate
  std::vector<double> taps(2 * kHalfTaps + 1);
  double sum = 0.0;
  for (int i = -kHalfTaps; i <= kHalfTaps; ++i) {
    const double x = 2.0 * kCut * i;
    const double sinc = i == 0 ? 1.0 : std::sin(std::numbers::pi * x) / (std::numbers::pi * x);
    const double w = double(i + kHalfTaps) / (2 * kHalfTaps);
    const double window = 0.42 - 0.5 * std::cos(kTwoPi * w) + 0.08 * std::cos(2 * kTwoPi * w);
    taps[std::size_t(i + kHalfTaps)] = 2.0 * kCut * sinc * window;
    sum += taps[std::size_t(i + kHalfTaps)];
  }
  // A loop goes round: the filter reads past either end into the other, so the seam stays clean.
  const auto n = std::ptrdiff_t(samples.size());
  std::vector<double> out(samples.size() / 2);
  for (std::size_t k = 0; k < out.size(); ++k) {
    double acc = 0.0;
    for (int i = -kHalfTaps; i <= kHalfTaps; ++i) {
      const std::ptrdiff_t at = ((std::ptrdiff_t(2 * k) + i) % n + n) % n;
      acc += taps[std::size_t(i + kHalfTaps)] * samples[std::size_t(at)];
    }
    out[k] = acc / sum;
  }
  return out;
}

std::vector<std::int16_t> RenderSound(const SoundParams& params) {
  // A loop's length is a whole number of samples written in decimals: what is left is rounding.
  const auto count = std::size_t(std::ceil(params.Length() * kSampleRate - 1e-6));
  std::vector<double> mix(count);
  Random seeds(params.seed);
  for (const Voice& voice : params.voices) {
    const std::vector<double> rendered = RenderVoice(voice, seeds.Next());
    const auto offset = std::size_t(std::lround(voice.start * kSampleRate));
    for (std::size_t i = 0; i < rendered.size() && (params.loop || offset + i < count); ++i) {
      mix[(offset + i) % count] += rendered[i];
    }
  }
  if (params.loop) {
    // Round and round: no offset to block but the average, and no ends to fade.
    double mean = 0.0;
    for (const double sample : mix) {
      mean += sample / double(count);
    }
    for (double& sample : mix) {
      sample -= mean;
    }
  } else {
    Finish(mix);
  }

  if (params.sample_rate == kSampleRate / 2) {
    mix = HalveRate(mix);
  }
  double peak = 0.0;
  for (const double sample : mix) {
    peak = std::max(peak, std::abs(sample));
  }
  if (peak < 1e-9) {
    throw std::runtime_error("the voices add up to silence");
  }
  const double scale = std::pow(10.0, params.peak_dbfs / 20.0) * 32767.0 / peak;
  std::vector<std::int16_t> samples(mix.size());
  for (std::size_t i = 0; i < mix.size(); ++i) {
    samples[i] = std::int16_t(std::lround(mix[i] * scale));
  }
  return samples;
}

}  // namespace qb::sfxgen
