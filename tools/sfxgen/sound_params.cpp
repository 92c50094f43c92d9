/*
 * Turns a JSON parameter file into a checked SoundParams, and evaluates the curves and envelopes
 * the synthesizer samples while rendering. LoadSoundParams parses the text and wraps the root in
 * an ObjectReader; the Read functions descend from there, each nested object getting a reader of
 * its own that carries its path. Every failure is a std::runtime_error that starts with the
 * field's path, and LoadSoundParams puts the file name in front. The evaluation code relies on
 * what the readers enforce, such as increasing curve times, and does not check it again.
 */
#include "sound_params.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace qb::sfxgen {

using nlohmann::json;

// Finds the first point later than t and interpolates from the one before it. With points [0, 100]
// and [2, 300], t = 0.5 gives 100 + 200 * 0.5 / 2 = 150. The times must be strictly increasing,
// which ReadCurve ensures; two equal times could make the divisor zero.
double Curve::At(double t) const {
  if (points_.empty()) {
    return 0.0;
  }
  if (t <= points_.front().first) {
    return points_.front().second;
  }
  for (std::size_t i = 1; i < points_.size(); ++i) {
    const auto& [t1, v1] = points_[i];
    if (t < t1) {
      const auto& [t0, v0] = points_[i - 1];
      return v0 + (v1 - v0) * (t - t0) / (t1 - t0);
    }
  }
  return points_.back().second;
}

// Each phase subtracts its length from t, so the next one counts from its own start. The strict
// comparisons skip a phase of length 0 and so never divide by it. With attack 0.1, sustain 0.2,
// punch 0.5, decay 0.4 and shape 2, t = 0.2 lies halfway through the sustain and gives 1.25; t =
// 0.5 lies halfway through the decay and gives 0.25.
double Envelope::At(double t) const {
  if (t < 0.0) {
    return 0.0;
  }
  if (t < attack) {
    return t / attack;
  }
  t -= attack;
  if (t < sustain) {
    return 1.0 + punch * (1.0 - t / sustain);
  }
  t -= sustain;
  if (t < decay) {
    return std::pow(1.0 - t / decay, decay_shape);
  }
  return 0.0;
}

// An explicit length wins even when voices ring on past it. Otherwise the latest voice end counts:
// a voice starting at 0.5 s with a 0.3 s envelope makes the sound 0.8 s long.
double SoundParams::Length() const {
  if (length > 0) return length;
  double longest = 0.0;
  for (const Voice& voice : voices) {
    longest = std::max(longest, voice.start + voice.Length());
  }
  return longest;
}

namespace {

// Walks one JSON object, remembering where it is for error messages and which keys it read,
// so that a misspelt key is reported instead of ignored.
class ObjectReader {
 public:
  ObjectReader(const json& object, std::string where) : object_(object), where_(std::move(where)) {
    // Checked once here because the lookups below assume an object; on another kind of value,
    // contains() would report each key as absent and defaults would slip in.
    if (!object_.is_object()) {
      Fail(where_, "expected an object");
    }
  }

  [[noreturn]] static void Fail(const std::string& where, const std::string& what) {
    throw std::runtime_error(where + ": " + what);
  }

  // The root reader has an empty path, so its keys stand alone ("seed"); deeper ones are joined,
  // as in "voices[0].envelope.attack".
  std::string Where(const std::string& key) const { return where_.empty() ? key : where_ + "." + key; }
  const std::string& Path() const { return where_; }

  // A key set to null counts as present, so it fails the type check rather than selecting the
  // fallback.
  bool Has(const std::string& key) const { return object_.contains(key); }

  const json& Get(const std::string& key) const { return object_.at(key); }

  // Only a value from the file is range-checked; the fallback is returned as it is.
  double Number(const std::string& key, double fallback, double min, double max) const {
    if (!Has(key)) {
      return fallback;
    }
    return CheckedNumber(Get(key), Where(key), min, max);
  }

  std::string Text(const std::string& key, const std::string& fallback) const {
    if (!Has(key)) {
      return fallback;
    }
    if (!Get(key).is_string()) {
      Fail(Where(key), "expected text");
    }
    return Get(key).get<std::string>();
  }

  // Rejects every key outside `known`.
  void OnlyKeys(std::initializer_list<const char*> known) const {
    for (const auto& item : object_.items()) {
      const std::string& key = item.key();
      if (std::none_of(known.begin(), known.end(), [&](const char* k) { return key == k; })) {
        Fail(Where(key), "unknown key");
      }
    }
  }

  static double CheckedNumber(const json& value, const std::string& where, double min, double max) {
    if (!value.is_number()) {
      Fail(where, "expected a number");
    }
    const double number = value.get<double>();
    // The bounds themselves are allowed. NaN needs its own test, since both comparisons are false
    // for it.
    if (!std::isfinite(number) || number < min || number > max) {
      Fail(where, "must lie between " + Format(min) + " and " + Format(max));
    }
    return number;
  }

 private:
  // std::to_string writes six decimals, so trailing zeros are cut and then a bare point: 180 goes
  // from "180.000000" to "180." to "180", and 0.0005 stays "0.0005". The point stops the trimming,
  // so zeros of the whole part survive.
  static std::string Format(double value) {
    std::string text = std::to_string(value);
    text.erase(text.find_last_not_of('0') + 1);
    if (!text.empty() && text.back() == '.') {
      text.pop_back();
    }
    return text;
  }

  // Held by reference: the JSON value must outlive the reader.
  const json& object_;
  std::string where_;
};

constexpr double kMaxSeconds = 180.0;  // the longest music loop
// Limits formant and filter curves only; a voice's own frequency has a wider range in ReadVoice.
constexpr double kMaxHz = 22000.0;
constexpr double kMaxQ = 50.0;

Curve ReadCurve(const ObjectReader& reader, const std::string& key, double fallback, double min, double max) {
  if (!reader.Has(key)) {
    return Curve(fallback);
  }
  const json& value = reader.Get(key);
  const std::string where = reader.Where(key);
  if (value.is_number()) {
    return Curve(ObjectReader::CheckedNumber(value, where, min, max));
  }
  if (!value.is_array() || value.empty()) {
    ObjectReader::Fail(where, "expected a number or a list of [time, value] points");
  }
  std::vector<std::pair<double, double>> points;
  for (std::size_t i = 0; i < value.size(); ++i) {
    const std::string at = where + "[" + std::to_string(i) + "]";
    const json& point = value[i];
    if (!point.is_array() || point.size() != 2) {
      ObjectReader::Fail(at, "expected [time, value]");
    }
    const double t = ObjectReader::CheckedNumber(point[0], at + "[0]", 0.0, kMaxSeconds);
    // Equal times are refused too, because Curve::At divides by the gap between neighbouring
    // points. The first time need not be 0, as the curve is flat before it.
    if (!points.empty() && t <= points.back().first) {
      ObjectReader::Fail(at, "times must increase");
    }
    points.emplace_back(t, ObjectReader::CheckedNumber(point[1], at + "[1]", min, max));
  }
  return Curve(std::move(points));
}

Wave ReadWave(const ObjectReader& reader) {
  const std::string name = reader.Text("wave", "square");
  if (name == "square") return Wave::kSquare;
  if (name == "saw") return Wave::kSaw;
  if (name == "sine") return Wave::kSine;
  if (name == "triangle") return Wave::kTriangle;
  if (name == "noise") return Wave::kNoise;
  // Fail is [[noreturn]], so no return value is needed after it.
  ObjectReader::Fail(reader.Where("wave"), "expected square, saw, sine, triangle or noise, not \"" + name + "\"");
}

Envelope ReadEnvelope(const ObjectReader& reader) {
  reader.OnlyKeys({"attack", "sustain", "punch", "decay", "decay_shape"});
  Envelope envelope;
  // Passing the field's current value as the fallback keeps the defaults in one place, the
  // struct's initialisers in the header.
  envelope.attack = reader.Number("attack", envelope.attack, 0.0, kMaxSeconds);
  envelope.sustain = reader.Number("sustain", envelope.sustain, 0.0, kMaxSeconds);
  envelope.punch = reader.Number("punch", envelope.punch, 0.0, 4.0);
  envelope.decay = reader.Number("decay", envelope.decay, 0.0, kMaxSeconds);
  envelope.decay_shape = reader.Number("decay_shape", envelope.decay_shape, 0.1, 20.0);
  // The ranges allow each phase to be 0, but all three at once would leave a voice without
  // samples. Omitted keys count with their defaults, so setting only "attack" to 0 still passes.
  if (envelope.Length() <= 0.0) {
    ObjectReader::Fail(reader.Path(), "attack + sustain + decay must be above 0");
  }
  return envelope;
}

std::vector<ArpeggioStep> ReadArpeggio(const ObjectReader& reader) {
  std::vector<ArpeggioStep> steps;
  if (!reader.Has("arpeggio")) {
    return steps;
  }
  const json& list = reader.Get("arpeggio");
  if (!list.is_array()) {
    ObjectReader::Fail(reader.Where("arpeggio"), "expected a list of {time, semitones}");
  }
  for (std::size_t i = 0; i < list.size(); ++i) {
    ObjectReader step(list[i], reader.Where("arpeggio") + "[" + std::to_string(i) + "]");
    step.OnlyKeys({"time", "semitones"});
    steps.push_back({step.Number("time", 0.0, 0.0, kMaxSeconds), step.Number("semitones", 0.0, -48.0, 48.0)});
  }
  // The synthesizer stops at the first step later than the current time, so steps must be in
  // ascending order, whatever order the file has. The stable sort keeps file order among equal
  // times, where the last one listed takes effect.
  std::stable_sort(steps.begin(), steps.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
  return steps;
}

Filter::Kind ReadFilterKind(const ObjectReader& reader) {
  const std::string name = reader.Text("type", "lowpass");
  if (name == "lowpass") return Filter::Kind::kLowpass;
  if (name == "highpass") return Filter::Kind::kHighpass;
  if (name == "bandpass") return Filter::Kind::kBandpass;
  ObjectReader::Fail(reader.Where("type"), "expected lowpass, highpass or bandpass, not \"" + name + "\"");
}

// Reads an optional list of objects: an absent key gives an empty vector, and each element gets a
// reader with an indexed path such as "voices[1].filters[0]", which read_one turns into a T.
template <typename T, typename ReadOne>
std::vector<T> ReadList(const ObjectReader& reader, const std::string& key, ReadOne read_one) {
  std::vector<T> items;
  if (!reader.Has(key)) {
    return items;
  }
  const json& list = reader.Get(key);
  if (!list.is_array()) {
    ObjectReader::Fail(reader.Where(key), "expected a list");
  }
  for (std::size_t i = 0; i < list.size(); ++i) {
    items.push_back(read_one(ObjectReader(list[i], reader.Where(key) + "[" + std::to_string(i) + "]")));
  }
  return items;
}

Voice ReadVoice(const ObjectReader& reader) {
  // "comment" is accepted here but never read; it is for notes in the file. A new voice key must
  // be added to this list as well as read below.
  reader.OnlyKeys({"comment", "wave", "start", "volume", "envelope", "frequency", "slide", "delta_slide", "arpeggio",
                   "vibrato", "tremolo", "duty", "duty_sweep", "repeat", "crackle", "formants", "filters"});
  Voice voice;
  voice.wave = ReadWave(reader);
  voice.start = reader.Number("start", voice.start, 0.0, kMaxSeconds);
  voice.volume = reader.Number("volume", voice.volume, 0.0, 10.0);
  if (reader.Has("envelope")) {
    voice.envelope = ReadEnvelope(ObjectReader(reader.Get("envelope"), reader.Where("envelope")));
  }
  // The range covers the base pitch only. FrequencyAt clamps again after slide, arpeggio and
  // vibrato, to 20000 Hz for tones.
  voice.frequency = reader.Number("frequency", voice.frequency, 1.0, 100000.0);
  voice.slide = reader.Number("slide", voice.slide, -100.0, 100.0);
  voice.delta_slide = reader.Number("delta_slide", voice.delta_slide, -2000.0, 2000.0);
  voice.arpeggio = ReadArpeggio(reader);
  if (reader.Has("vibrato")) {
    ObjectReader vibrato(reader.Get("vibrato"), reader.Where("vibrato"));
    vibrato.OnlyKeys({"depth", "speed"});
    // Depth and speed both default to 0, and either one at 0 leaves the pitch steady, so a vibrato
    // needs both keys to be heard. The same holds for tremolo.
    voice.vibrato_depth = vibrato.Number("depth", 0.0, 0.0, 24.0);
    voice.vibrato_speed = vibrato.Number("speed", 0.0, 0.0, 200.0);
  }
  if (reader.Has("tremolo")) {
    ObjectReader tremolo(reader.Get("tremolo"), reader.Where("tremolo"));
    tremolo.OnlyKeys({"depth", "speed"});
    voice.tremolo_depth = tremolo.Number("depth", 0.0, 0.0, 1.0);
    voice.tremolo_speed = tremolo.Number("speed", 0.0, 0.0, 500.0);
  }
  voice.duty = reader.Number("duty", voice.duty, 0.01, 0.99);
  voice.duty_sweep = reader.Number("duty_sweep", voice.duty_sweep, -10.0, 10.0);
  voice.repeat = reader.Number("repeat", voice.repeat, 0.0, kMaxSeconds);
  if (reader.Has("crackle")) {
    ObjectReader crackle(reader.Get("crackle"), reader.Where("crackle"));
    crackle.OnlyKeys({"density", "grain"});
    // The key's presence alone switches the gate on. With no density the curve is 0, no grain ever
    // starts and the voice stays silent.
    voice.crackle = true;
    voice.crackle_density = ReadCurve(crackle, "density", 0.0, 0.0, 5000.0);
    voice.crackle_grain = crackle.Number("grain", voice.crackle_grain, 0.0005, 1.0);
  }
  voice.formants = ReadList<Formant>(reader, "formants", [](const ObjectReader& item) {
    item.OnlyKeys({"frequency", "q", "gain"});
    Formant formant;
    // ReadCurve takes a plain number as fallback, so this default repeats the one in Formant and
    // has to change with it; the same goes for the filter cutoff below.
    formant.frequency = ReadCurve(item, "frequency", 500.0, 10.0, kMaxHz);
    formant.q = item.Number("q", formant.q, 0.1, kMaxQ);
    formant.gain = item.Number("gain", formant.gain, 0.0, 10.0);
    return formant;
  });
  voice.filters = ReadList<Filter>(reader, "filters", [](const ObjectReader& item) {
    item.OnlyKeys({"type", "cutoff", "q"});
    Filter filter;
    filter.kind = ReadFilterKind(item);
    filter.cutoff = ReadCurve(item, "cutoff", 1000.0, 10.0, kMaxHz);
    filter.q = item.Number("q", filter.q, 0.1, kMaxQ);
    return filter;
  });
  return voice;
}

}  // namespace

SoundParams LoadSoundParams(const std::filesystem::path& file) {
  const std::string where = file.string();
  std::ifstream in(file);
  if (!in) {
    throw std::runtime_error(where + ": cannot open");
  }
  json root;
  try {
    root = json::parse(in);
  } catch (const json::parse_error& error) {
    // json::parse_error does not derive from std::runtime_error, so it is converted here to keep
    // to the one exception type the header promises.
    throw std::runtime_error(where + ": " + error.what());
  }
  try {
    ObjectReader reader(root, "");
    reader.OnlyKeys({"description", "seed", "peak_dbfs", "length", "sample_rate", "encoding", "loop", "voices"});
    SoundParams params;
    params.name = file.stem().string();
    params.description = reader.Text("description", "");
    if (reader.Has("seed")) {
      // The parser stores whole numbers without a minus sign as unsigned, so -1 and 1.5 both fail.
      // Reading the integer directly, not through Number, keeps seeds above 2^53 exact.
      if (!reader.Get("seed").is_number_unsigned()) {
        ObjectReader::Fail("seed", "expected a whole number of at least 0");
      }
      params.seed = reader.Get("seed").get<std::uint64_t>();
    }
    // The top of -0.1 keeps the scaled peak below full scale: 10^(-0.1 / 20) * 32767 is about
    // 32392, which fits a 16-bit sample.
    params.peak_dbfs = reader.Number("peak_dbfs", params.peak_dbfs, -40.0, -0.1);
    params.length = reader.Number("length", 0.0, 0.0, kMaxSeconds);
    params.sample_rate = int(reader.Number("sample_rate", params.sample_rate, 22050, 44100));
    if (params.sample_rate != 44100 && params.sample_rate != 22050) {
      ObjectReader::Fail("sample_rate", "expected 44100 or 22050");
    }
    if (reader.Has("loop")) {
      if (!reader.Get("loop").is_boolean()) {
        ObjectReader::Fail("loop", "expected true or false");
      }
      params.loop = reader.Get("loop").get<bool>();
      // With length 0 the clip would last as long as its longest voice, leaving no tail to wrap
      // round to the start.
      if (params.loop && params.length <= 0.0) {
        ObjectReader::Fail("loop", "a loop needs its \"length\"");
      }
    }
    const std::string encoding = reader.Text("encoding", "pcm16");
    if (encoding == "ima_adpcm") {
      params.encoding = Encoding::kImaAdpcm;
    } else if (encoding != "pcm16") {
      ObjectReader::Fail("encoding", "expected \"pcm16\" or \"ima_adpcm\"");
    }
    params.voices = ReadList<Voice>(reader, "voices", ReadVoice);
    if (params.voices.empty()) {
      ObjectReader::Fail("voices", "a sound needs at least one voice");
    }
    // The single limits do not bound their sum: a start of 100 s and a 90 s envelope are each
    // valid but make 190 s. An explicit length is already within the limit, so longer voices then
    // pass and are cut or wrapped.
    if (params.Length() > kMaxSeconds) {
      ObjectReader::Fail("voices", "the sound is longer than " + std::to_string(int(kMaxSeconds)) + " s");
    }
    return params;
  } catch (const std::runtime_error& error) {
    throw std::runtime_error(where + ": " + error.what());
  }
}

}  // namespace qb::sfxgen
