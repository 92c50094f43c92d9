// Long clips on a real mixer (SDL's silent "dummy" device): a music loop is converted for the
// device a second of it a frame and sounds once that is done, a short effect sounds at once, a
// stop during the conversion drops it, and a stopped loop is let go (its next play converts it
// again) while the clip's time ran on all along.
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_setup.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/world.h"
#include "engine/platform/resources.h"

namespace {

using engine::AudioSource;
using engine::AudioSystem;

class LongClipDeviceTest : public testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    engine::InstallAudioSystem(world, true);
    system = world.GetSystem<AudioSystem>();
    ASSERT_TRUE(system && system->hasDevice()) << "no dummy audio device";
  }

  AudioSource& Source(const char* clip, bool loop) {
    auto* s = world.CreateGameObject(clip)->AddComponent<AudioSource>();
    s->playOnAwake = false;
    s->loop = loop;
    s->clip = engine::Asset<engine::AudioClip>::Load(std::string("sounds/") + clip + ".wav");
    return *s;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Frame(1.0f / 60);
  }

  engine::World world;
  engine::CurrentWorldScope current{world};
  AudioSystem* system = nullptr;
};

TEST_F(LongClipDeviceTest, MusicSoundsOnceConvertedAndIsConvertedAgainAfterAStop) {
  AudioSource& music = Source("music_map1", true);
  ASSERT_GE(music.clip->length(), AudioSystem::kKeptDecodedSeconds);
  music.Play();
  EXPECT_EQ(music.channel(), -1);
  EXPECT_EQ(system->convertingCount(), 1);
  const int frames = static_cast<int>(music.clip->length() / AudioSystem::kConvertedSecondsPerFrame) + 2;
  Frames(frames);
  EXPECT_EQ(system->convertingCount(), 0);
  ASSERT_GE(music.channel(), 0) << "the loop never got its channel";
  EXPECT_TRUE(Mix_Playing(music.channel()));
  EXPECT_TRUE(music.isPlaying());
  EXPECT_NEAR(music.time(), static_cast<float>(frames) / 60, 0.05f);

  music.Stop();
  EXPECT_EQ(music.channel(), -1);
  music.Play();
  EXPECT_EQ(system->convertingCount(), 1) << "a stopped loop was kept converted";
}

TEST_F(LongClipDeviceTest, AnEffectSoundsAtOnce) {
  AudioSource& jump = Source("Jump1", false);
  jump.Play();
  EXPECT_GE(jump.channel(), 0);
  EXPECT_EQ(system->convertingCount(), 0);
}

TEST_F(LongClipDeviceTest, AStopDuringTheConversionDropsIt) {
  AudioSource& music = Source("music_boss", true);
  music.Play();
  Frames(3);
  ASSERT_EQ(system->convertingCount(), 1);
  music.Stop();
  Frames(1);
  EXPECT_EQ(system->convertingCount(), 0);
  Frames(80);
  EXPECT_EQ(music.channel(), -1);
}

}  // namespace
