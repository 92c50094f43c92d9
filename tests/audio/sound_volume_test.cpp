// The player's music and effects volumes: effects play at their own volume scaled by the effects
// volume, music at the music volume, and a change of the music volume reaches the music already
// playing. Full volume (also a preference file without the keys) is the sound as it always was.

#include <gtest/gtest.h>

#include "data/game_settings.h"
#include "sound_fixture.h"

namespace quillbox::testing_sound {
namespace {

using engine::PlayerPrefs;

class SoundVolumeTest : public SoundTest {};

TEST_F(SoundVolumeTest, EffectsPlayAtTheirVolumeTimesTheEffectsVolume) {
  SoundManager& m = MakeManager();
  SetSoundOn(true);
  struct Case {
    int percent;
    float expected;  // of a sound asked for at 0.7
  };
  for (const Case& c : {Case{100, 0.7f}, Case{50, 0.35f}, Case{0, 0.0f}}) {
    GameSettings::SetPercent(GameSettings::kEffectsVolume, c.percent);
    engine::GameObject* played = m.PlaySoundWithId(SoundEffectId::Jump1, 0.7f, false);
    ASSERT_NE(played, nullptr) << c.percent << "%: a silent effect still plays, as a sound would";
    EXPECT_FLOAT_EQ(SourceOf(*played).volume, c.expected) << c.percent << "%";
  }
  EXPECT_EQ(PlayerPrefs::GetInt("effects_volume", -1), 0);
}

TEST_F(SoundVolumeTest, MusicPlaysAtTheMusicVolumeAndFollowsItsChanges) {
  SoundManager& m = MakeManager();
  PlayerPrefs::SetInt(SoundManager::MUSIC_ON_KEY, 1);
  m.PlayMusicBackgroundId(kMusicMap1, true);
  ASSERT_TRUE(m.saveSoundBg);
  EXPECT_FLOAT_EQ(SourceOf(*m.saveSoundBg).volume, 1.0f) << "no setting stored: full volume";

  GameSettings::SetPercent(GameSettings::kMusicVolume, 30);
  m.ApplyMusicVolume();
  EXPECT_FLOAT_EQ(SourceOf(*m.saveSoundBg).volume, 0.3f) << "the playing music follows at once";

  // The effects volume leaves the music alone, and the next music starts at the music volume.
  GameSettings::SetPercent(GameSettings::kEffectsVolume, 0);
  m.PlayMusicBackgroundId(kMusicBoss, true);
  ASSERT_TRUE(m.saveSoundBg);
  EXPECT_FLOAT_EQ(SourceOf(*m.saveSoundBg).volume, 0.3f);
}

}  // namespace
}  // namespace quillbox::testing_sound
