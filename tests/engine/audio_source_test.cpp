// Clips and sources: lengths from the sample count, delayed starts in samples, pause, resume,
// loop and stop, kept the same with no device and with one.

#include "engine/audio/audio_source.h"

#include <SDL_audio.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_system.h"
#include "engine/base/files.h"
#include "engine/core/time.h"
#include "engine/platform/resources.h"
#include "support/headless_world.h"

namespace {

using testing_support::HeadlessWorld;

// A silent mono 16-bit WAV of `samples` samples at `rate`.
std::string Wav(int samples, int rate) {
  // Puts together the 44-byte header of a plain WAV and then the samples. Numbers are copied in
  // the machine's byte order, which fits WAV's little-endian fields on a little-endian machine.
  std::string out;
  auto put32 = [&](std::uint32_t v) { out.append(reinterpret_cast<const char*>(&v), 4); };
  auto put16 = [&](std::uint16_t v) { out.append(reinterpret_cast<const char*>(&v), 2); };
  const std::uint32_t bytes = static_cast<std::uint32_t>(samples) * 2;
  out += "RIFF";
  // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the fmt chunk and 8 for
  // the data header make 36. For 24000 samples that gives 36 + 48000 = 48036.
  put32(36 + bytes);
  out += "WAVEfmt ";
  // The fmt chunk is 16 bytes: format tag 1 for plain samples, one channel, the rate, bytes per
  // second, 2 bytes per sample frame and 16 bits per sample.
  put32(16);
  put16(1);
  put16(1);
  put32(static_cast<std::uint32_t>(rate));
  put32(static_cast<std::uint32_t>(rate) * 2);
  put16(2);
  put16(16);
  out += "data";
  put32(bytes);
  out.append(bytes, '\0');
  return out;
}

// The length in seconds is samples divided by rate, so at the default 48000 a test picks its
// length through the count: 2400 samples are 0.05 s.
engine::Asset<engine::AudioClip> Clip(int samples, int rate = 48000) {
  return engine::Asset<engine::AudioClip>("sounds/test.wav",
                                          engine::AudioClip::FromWav("sounds/test.wav", Wav(samples, rate)));
}

// The clip is assigned after the component is added and playOnAwake is off, so the sound starts
// when the test calls Play and the timing counts from there.
engine::AudioSource* Source(engine::World& w, engine::Asset<engine::AudioClip> clip) {
  auto* s = w.CreateGameObject("AudioPlayObject")->AddComponent<engine::AudioSource>();
  s->playOnAwake = false;
  s->clip = std::move(clip);
  return s;
}

// The same half second is reached at two rates, 24000/48000 and 22050/44100, so a length that
// assumed a fixed rate would fail. The name drops the folder and the extension.
TEST(AudioClip, LengthComesFromTheSampleCount) {
  EXPECT_FLOAT_EQ(Clip(24000)->length(), 0.5f);
  EXPECT_FLOAT_EQ(Clip(22050, 44100)->length(), 0.5f);
  EXPECT_EQ(Clip(24000)->name(), "test");
  auto jump = engine::Resources::Load<engine::AudioClip>("sounds/Jump1.wav");
  ASSERT_TRUE(jump) << "the generated sounds are in the build's assets";
  EXPECT_GT(jump->length(), 0.05f);
  EXPECT_FLOAT_EQ(jump->length(), static_cast<float>(jump->samples()) / jump->frequency());
  EXPECT_THROW(engine::AudioClip::FromWav("sounds/bad.wav", "not a wav"), engine::FieldError);
}

// The sample count SDL finds by decoding `bytes` whole.
long long DecodedSamples(const std::string& bytes) {
  SDL_AudioSpec format;
  Uint8* buffer = nullptr;
  Uint32 length = 0;
  // The 1 tells SDL to close the memory stream itself, on failure too. The stream reads `bytes` in
  // place, which is fine as the call finishes before this function returns. Text SDL can't decode
  // gives -1.
  if (!SDL_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1, &format, &buffer, &length))
    return -1;
  SDL_FreeWAV(buffer);
  // Divides by the size of a frame in the format SDL decoded to, not the one in the file. SDL
  // widens 24-bit samples to 32 bits, so 501 stereo frames come out as 4008 bytes, and 4008 / 8 is
  // 501 again.
  return static_cast<long long>(length) / (SDL_AUDIO_BITSIZE(format.format) / 8 * format.channels);
}

// A WAV with a chosen layout: format tag, channels, bits, a chunk before the samples, a data
// chunk that claims more than it holds.
std::string WavOf(int format, int channels, int bits, int frames, int extraChunk, int claimedExtra) {
  // Everything after the RIFF size is collected here first, so the size can be taken from the
  // finished text at the end.
  std::string body;
  auto put32 = [&](std::string& o, std::uint32_t v) { o.append(reinterpret_cast<const char*>(&v), 4); };
  auto put16 = [&](std::string& o, std::uint16_t v) { o.append(reinterpret_cast<const char*>(&v), 2); };
  // Bytes in one frame over all channels: stereo at 24 bits is 2 * 24 / 8 = 6.
  const auto block = static_cast<std::uint16_t>(channels * bits / 8);
  body += "WAVEfmt ";
  // The extensible form adds 24 bytes to the plain 16: a 2-byte length, whose value 22 covers the
  // rest, 2 for valid bits, 4 for the speaker mask and 16 for the sub-format.
  put32(body, format == 0xFFFE ? 40 : 16);
  put16(body, static_cast<std::uint16_t>(format));
  put16(body, static_cast<std::uint16_t>(channels));
  put32(body, 44100);
  put32(body, 44100u * block);
  put16(body, block);
  put16(body, static_cast<std::uint16_t>(bits));
  if (format == 0xFFFE) {
    put16(body, 22);
    put16(body, static_cast<std::uint16_t>(bits));
    put32(body, channels == 2 ? 3 : 4);
    put16(body, 1);  // the sub-format: plain samples
    // The length is passed because the literal contains zero bytes, at which a plain C string
    // would end.
    body.append("\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 14);
  }
  if (extraChunk > 0) {
    body += "LIST";
    put32(body, static_cast<std::uint32_t>(extraChunk));
    // The padding byte is written but not counted in the chunk's size: for 13 the header says 13
    // and 14 bytes follow. A reader that skips just 13 would look for the data chunk one byte
    // early.
    body.append(static_cast<size_t>(extraChunk + (extraChunk & 1)), 'x');  // odd sizes are padded
  }
  const std::uint32_t bytes = static_cast<std::uint32_t>(frames) * block;
  body += "data";
  // Only the header grows by claimedExtra. With 400 stereo 16-bit frames the chunk holds 1600
  // bytes but claims 2600, and the count has to follow what is there.
  put32(body, bytes + static_cast<std::uint32_t>(claimedExtra));
  // A changing pattern rather than zeros, so comparing the bytes read back later also notices
  // shifted or missing parts.
  for (std::uint32_t i = 0; i < bytes; ++i) body += static_cast<char>(i * 7);
  std::string out = "RIFF";
  put32(out, static_cast<std::uint32_t>(body.size()));
  return out + body;
}

TEST(AudioClip, TheHeaderCountsTheSamplesAsDecodingWould) {
  struct Case {
    const char* what;
    int format, channels, bits, frames, extraChunk, claimedExtra;
  } cases[] = {
      {"mono 16-bit", 1, 1, 16, 1000, 0, 0},
      {"stereo 8-bit", 1, 2, 8, 777, 0, 0},
      {"stereo 24-bit", 1, 2, 24, 501, 0, 0},
      {"32-bit floats", 3, 1, 32, 300, 0, 0},
      {"extensible 16-bit", 0xFFFE, 2, 16, 640, 0, 0},
      {"a chunk of odd size before the samples", 1, 1, 16, 900, 13, 0},
      {"a data chunk cut short", 1, 2, 16, 400, 0, 1000},
  };
  const std::string folder = ::testing::TempDir();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string wav = WavOf(c.format, c.channels, c.bits, c.frames, c.extraChunk, c.claimedExtra);
    const long long decoded = DecodedSamples(wav);
    // Stops when SDL refuses the sample file, since a comparison with -1 would say nothing about
    // the header count.
    ASSERT_GT(decoded, 0);
    EXPECT_EQ(engine::AudioClip::FromWav("sounds/case.wav", wav)->samples(), decoded);
    // Each case overwrites the same file. The clip reads its samples from the path when asked, so
    // bytes() has to be called before the next case writes there.
    const std::string path = folder + "/case.wav";
    ASSERT_TRUE(engine::Files::WriteAllTextAtomic(path, wav));
    auto fromFile = engine::AudioClip::FromWavFile("sounds/case.wav", path);
    ASSERT_TRUE(fromFile);
    EXPECT_EQ(fromFile->samples(), decoded);
    EXPECT_EQ(fromFile->frequency(), 44100);
    EXPECT_EQ(fromFile->channels(), c.channels);
    EXPECT_EQ(fromFile->bytes(), wav) << "the samples are read when asked for";
  }
  const std::string bad = folder + "/bad.wav";
  ASSERT_TRUE(engine::Files::WriteAllTextAtomic(bad, "RIFF....WAVEnot a wav"));
  EXPECT_THROW(engine::AudioClip::FromWavFile("sounds/bad.wav", bad), engine::FieldError);
  // An extensible header whose format is not one of the plain ones goes to the decoder.
  std::string odd = WavOf(0xFFFE, 2, 16, 10, 0, 0);
  // The fmt fields start at 20, after 12 bytes of RIFF header and 8 of chunk header. The 14-byte
  // tail of the sub-format starts 26 further on, and its last byte is 13 after that, at offset 59.
  odd[20 + 26 + 13] = '\x55';  // the GUID's last byte, in the fmt chunk that starts at 20
  ASSERT_EQ(DecodedSamples(odd), -1);
  ASSERT_TRUE(engine::Files::WriteAllTextAtomic(bad, odd));
  EXPECT_THROW(engine::AudioClip::FromWavFile("sounds/bad.wav", bad), engine::FieldError);
}

// Compares the header count with a full decode for the real sound files, whose layouts the
// hand-made cases may not cover.
TEST(AudioClip, EveryShippedSoundCountsAsDecodingWould) {
  int checked = 0;
  for (const auto& entry : std::filesystem::directory_iterator(engine::Resources::root() + "/sounds")) {
    if (entry.path().extension() != ".wav") continue;
    const std::string name = "sounds/" + entry.path().filename().string();
    SCOPED_TRACE(name);
    auto clip = engine::Resources::Load<engine::AudioClip>(name);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->samples(), DecodedSamples(clip->bytes()));
    ++checked;
  }
  // An empty folder would pass the loop without checking anything, so a minimum count is required.
  EXPECT_GT(checked, 20) << "the generated sounds are in the build's assets";
}

TEST(AudioSource, PlaysForItsClipsLengthWithNoDevice) {
  HeadlessWorld w(0.02f);
  auto* s = Source(w.world(), Clip(24000));  // 0.5 s
  s->Play();
  EXPECT_TRUE(s->isPlaying());
  w.Step(24);
  EXPECT_TRUE(s->isPlaying());
  // 24 frames of 0.02 s are 0.48 s. The 25th reaches the clip's 0.5 s, where the source stops by
  // itself and its time goes back to 0.
  EXPECT_NEAR(s->time(), 0.48f, 1e-4f);
  w.Step(1);
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(s->time(), 0);
}

TEST(AudioSource, DelayedStartsPauseLoopAndStop) {
  HeadlessWorld w(0.02f);
  auto* s = Source(w.world(), Clip(24000));
  // The argument is a delay in samples. 25 frames cover half of that second, and 26 more bring the
  // total to 1.02 s, which leaves 0.02 s of sound.
  s->Play(48000);  // one second of samples
  w.Step(25);
  EXPECT_TRUE(s->isPlaying()) << "waiting counts as playing";
  EXPECT_EQ(s->time(), 0);
  w.Step(26);
  EXPECT_NEAR(s->time(), 0.02f, 1e-4f);
  s->Pause();
  EXPECT_FALSE(s->isPlaying());
  w.Step(100);
  EXPECT_NEAR(s->time(), 0.02f, 1e-4f) << "paused time stands still";
  s->UnPause();
  engine::Time::SetTimeScale(0);  // game time stopped: sound goes on
  w.Step(10);
  engine::Time::SetTimeScale(1);
  // Ten frames of 0.02 s add 0.2 to the 0.02 kept through the pause, although the time scale was
  // 0. The scale is static state, so it is put back for the tests that follow.
  EXPECT_NEAR(s->time(), 0.22f, 1e-4f);
  s->loop = true;
  w.Step(100);
  EXPECT_TRUE(s->isPlaying()) << "a loop never ends by itself";
  // Two more seconds carry the position well past the 0.5 s clip, so a value below 0.5 means it
  // wrapped at the end.
  EXPECT_LT(s->time(), 0.5f);
  s->Stop();
  EXPECT_FALSE(s->isPlaying());
  // This delay is in seconds, unlike the one of Play. The source is switched off while still
  // waiting, so a start that is pending must be dropped too.
  s->PlayDelayed(0.1f);
  s->gameObject().SetActive(false);
  EXPECT_FALSE(s->isPlaying()) << "a disabled source stops";
}

TEST(AudioSource, TheBackgroundPausesEverySound) {
  HeadlessWorld w(0.02f);
  auto* s = Source(w.world(), Clip(48000));
  s->Play();
  w.Step(5);
  w->BroadcastApplicationPause(true);
  w.Step(50);
  // Five frames give 0.1 s, and the 50 in the background add nothing. Five more after the return
  // give 0.2, without a second Play.
  EXPECT_NEAR(s->time(), 0.1f, 1e-4f);
  w->BroadcastApplicationPause(false);
  w.Step(5);
  EXPECT_NEAR(s->time(), 0.2f, 1e-4f);
}

TEST(AudioSource, PlayOnAwakeAndTheListenerVolume) {
  HeadlessWorld w;
  auto* g = w->CreateGameObject("Music");
  // The object is kept inactive so that the clip can be set before the component wakes. Switching
  // it on then starts the sound with no call to Play.
  g->SetActive(false);
  auto* s = g->AddComponent<engine::AudioSource>();
  s->clip = Clip(4800);
  g->SetActive(true);
  EXPECT_TRUE(s->isPlaying());
  engine::AudioListener::SetVolume(2);
  // Volumes above 1 are clamped to 1. The listener's volume is static, so the last line of the
  // test restores full volume for the others.
  EXPECT_EQ(engine::AudioListener::volume(), 1);
  engine::AudioListener::SetVolume(0);
  EXPECT_EQ(engine::AudioListener::volume(), 0);
  engine::AudioListener::SetVolume(1);
}

TEST(AudioSource, WithADeviceTheSameTimelineSounds) {
  // SDL's dummy driver: a real mixer with nothing to hear.
  engine::World world;
  world.AddSystem(std::make_unique<engine::AudioSystem>(true), {engine::FramePhase::EndOfFrame});
  auto* system = world.GetSystem<engine::AudioSystem>();
  if (!system->hasDevice()) GTEST_SKIP() << "no audio driver here";
  auto* s = Source(world, Clip(2400));  // 0.05 s
  auto* t = Source(world, Clip(2400));
  s->Play();
  t->Play();
  EXPECT_GE(s->channel(), 0);
  EXPECT_NE(s->channel(), t->channel());
  // Three frames make 0.06 s, more than the 0.05 s clip. The loop itself takes hardly any real
  // time, so the end follows from the frame time given and not from the mixer having played the
  // sound out.
  for (int i = 0; i < 3; ++i) world.Frame(0.02f);
  EXPECT_FALSE(s->isPlaying());
  // A finished source gives up its mixer channel, and the system no longer tracks it.
  EXPECT_EQ(s->channel(), -1);
  EXPECT_EQ(system->trackedCount(), 0);
}

}  // namespace
