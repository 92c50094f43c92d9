// Clips and sources: lengths from the sample count, delayed starts in samples, pause, resume,
// loop and stop, kept the same with no device and with one.

#include <gtest/gtest.h>

#include <cstring>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/time.h"
#include "support/headless_world.h"

namespace {

using testing_support::HeadlessWorld;

// A silent mono 16-bit WAV of `samples` samples at `rate`.
std::string Wav(int samples, int rate) {
  std::string out;
  auto put32 = [&](std::uint32_t v) { out.append(reinterpret_cast<const char*>(&v), 4); };
  auto put16 = [&](std::uint16_t v) { out.append(reinterpret_cast<const char*>(&v), 2); };
  const std::uint32_t bytes = static_cast<std::uint32_t>(samples) * 2;
  out += "RIFF";
  put32(36 + bytes);
  out += "WAVEfmt ";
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

engine::Asset<engine::AudioClip> Clip(int samples, int rate = 48000) {
  return engine::Asset<engine::AudioClip>("sounds/test.wav", engine::AudioClip::FromWav("sounds/test.wav", Wav(samples, rate)));
}

engine::AudioSource* Source(engine::World& w, engine::Asset<engine::AudioClip> clip) {
  auto* s = w.CreateGameObject("AudioPlayObject")->AddComponent<engine::AudioSource>();
  s->playOnAwake = false;
  s->clip = std::move(clip);
  return s;
}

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

TEST(AudioSource, PlaysForItsClipsLengthWithNoDevice) {
  HeadlessWorld w(0.02f);
  auto* s = Source(w.world(), Clip(24000));  // 0.5 s
  s->Play();
  EXPECT_TRUE(s->isPlaying());
  w.Step(24);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_NEAR(s->time(), 0.48f, 1e-4f);
  w.Step(1);
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(s->time(), 0);
}

TEST(AudioSource, DelayedStartsPauseLoopAndStop) {
  HeadlessWorld w(0.02f);
  auto* s = Source(w.world(), Clip(24000));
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
  EXPECT_NEAR(s->time(), 0.22f, 1e-4f);
  s->loop = true;
  w.Step(100);
  EXPECT_TRUE(s->isPlaying()) << "a loop never ends by itself";
  EXPECT_LT(s->time(), 0.5f);
  s->Stop();
  EXPECT_FALSE(s->isPlaying());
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
  EXPECT_NEAR(s->time(), 0.1f, 1e-4f);
  w->BroadcastApplicationPause(false);
  w.Step(5);
  EXPECT_NEAR(s->time(), 0.2f, 1e-4f);
}

TEST(AudioSource, PlayOnAwakeAndTheListenerVolume) {
  HeadlessWorld w;
  auto* g = w->CreateGameObject("Music");
  g->SetActive(false);
  auto* s = g->AddComponent<engine::AudioSource>();
  s->clip = Clip(4800);
  g->SetActive(true);
  EXPECT_TRUE(s->isPlaying());
  engine::AudioListener::SetVolume(2);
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
  for (int i = 0; i < 3; ++i) world.Frame(0.02f);
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(s->channel(), -1);
  EXPECT_EQ(system->trackedCount(), 0);
}

}  // namespace
