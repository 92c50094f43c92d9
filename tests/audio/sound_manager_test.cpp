// The sound manager: effects gated by "sound_on", the jump and dog alternations, fireworks, the
// music channel with its fade-in, one instance across scenes; the click sound of buttons, the
// sound toggle and the animation-state marker.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>

#include "audio/animation_sound.h"
#include "audio/play_sound_button.h"
#include "audio/sound_fixture.h"
#include "audio/sound_toggle_button.h"
#include "engine/animation/state_behaviour_registry.h"
#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"

namespace quillbox {
namespace {

using engine::GameObject;
using engine::PlayerPrefs;
using engine::Ref;
using testing_sound::SoundTest;

class SoundManagerTest : public SoundTest {
 protected:
  // The clip and volume of the play object made last.
  std::pair<std::string, float> LastPlay() {
    // PlayObjects lists the oldest first and leaves out objects already being destroyed, so back()
    // is the newest sound still alive.
    auto plays = PlayObjects();
    // With nothing playing, the empty name and zero volume make a caller's comparison fail instead
    // of reading back() of an empty vector.
    if (plays.empty()) return {"", 0};
    return {ClipNameOf(*plays.back()), SourceOf(*plays.back()).volume};
  }
};

TEST_F(SoundManagerTest, TheAuthoredClipListFollowsTheIds) {
  SoundManager& m = MakeManager();
  // This must stop the test on a mismatch, because the loops below use the ids as indices into the
  // list.
  ASSERT_EQ(m.ListSoundData.size(), static_cast<size_t>(kSoundClipCount));
  for (SoundEffectId id : AllValues<SoundEffectId>())
    EXPECT_EQ(m.ListSoundData[static_cast<size_t>(id)]->name(), ToName(id));
  const std::pair<SoundEffectId, const char*> music[] = {
      {kMusicMap1, "music_map1"}, {kMusicMap2, "music_map2"}, {kMusicMap3, "music_map3"}, {kMusicBoss, "music_boss"}};
  for (const auto& [id, name] : music) EXPECT_EQ(m.ListSoundData[static_cast<size_t>(id)]->name(), name);
  // The fade-in test counts on these two seconds for its halfway and end points.
  EXPECT_FLOAT_EQ(m.delay, 2.0f);
}

TEST_F(SoundManagerTest, WithSoundOffNothingPlays) {
  SoundManager& m = MakeManager();
  // The fixture starts with fresh preferences, so the key does not exist yet. The stored 0 below
  // is a separate case, and both must silence the effects.
  EXPECT_EQ(m.PlaySoundWithId(SoundEffectId::Bonus, 1.0f, false), nullptr) << "a missing key reads as off";
  SetSoundOn(false);
  SoundManager::PlaySoundJump();
  SoundManager::PlaySoundDog();
  SoundManager::PlaySoundFireWork();
  SoundManager::PlayButtonGenaralOk();
  EXPECT_TRUE(PlayObjects().empty());
  EXPECT_TRUE(AudioHelper::playingClips().empty());

  // Playing one effect with the key on shows that the silence above came from the setting and not
  // from a manager that cannot play.
  SetSoundOn(true);
  GameObject* g = m.PlaySoundWithId(SoundEffectId::Warning, 0.3f, false);
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(ClipNameOf(*g), "Warning");
  EXPECT_FLOAT_EQ(SourceOf(*g).volume, 0.3f);
}

TEST_F(SoundManagerTest, JumpsAndDogsAlternateStartingWithTheFirst) {
  MakeManager();
  SetSoundOn(true);
  // SetUp clears isPlayJump1 and isPlayDog1, so the order starts from a known state whatever ran
  // before. Four jumps cover two full rounds.
  for (const char* expected : {"Jump1", "Jump2", "Jump1", "Jump2"}) {
    SoundManager::PlaySoundJump();
    EXPECT_EQ(LastPlay(), std::make_pair(std::string(expected), 0.7f));
  }
  // The dogs alternate on a flag of their own, so the jumps just played do not decide which dog
  // comes first.
  for (const char* expected : {"Dog1", "Dog2", "Dog1"}) {
    SoundManager::PlaySoundDog();
    EXPECT_EQ(LastPlay(), std::make_pair(std::string(expected), 0.5f));
  }
}

TEST_F(SoundManagerTest, FireworksAreOneOfTheFiveBurstsAtRandom) {
  MakeManager();
  SetSoundOn(true);
  std::set<std::string> heard;
  // Sixty draws make a missing burst very unlikely: with even odds, one given clip stays unheard
  // with a chance of 0.8^60, about 0.0000015. Comparing whole sets also catches a clip that does
  // not belong.
  for (int i = 0; i < 60; ++i) {
    SoundManager::PlaySoundFireWork();
    const auto [clip, volume] = LastPlay();
    EXPECT_FLOAT_EQ(volume, 0.6f);
    heard.insert(clip);
  }
  EXPECT_EQ(heard, (std::set<std::string>{"firework", "firework2", "firework3", "firework4", "firework5"}));
}

TEST_F(SoundManagerTest, ThePlayedClipIsTheRegisteredOne) {
  SoundManager& m = MakeManager();
  SetSoundOn(true);
  // A Ref turns empty once its object is destroyed, so it can be tested after the step, where a
  // raw pointer would dangle.
  Ref<GameObject> first(m.PlaySoundWithId(SoundEffectId::Jump1, 0.7f, false));
  Ref<GameObject> second(m.PlaySoundWithId(SoundEffectId::Jump1, 0.7f, false));
  // Playing the same clip again replaces the earlier object. The step lets that destruction
  // finish, and the registry entry for the clip name must then hold the newer object.
  w.Step();
  EXPECT_FALSE(first);
  EXPECT_EQ(AudioHelper::playingClipObjects().at("Jump1"), second);
  m.StopAudioObject(second.Get());
  w.Step();
  EXPECT_FALSE(second);
}

TEST_F(SoundManagerTest, AnIdWithoutAClipIsReportedAndPlaysNothing) {
  // Added to a bare object instead of made from the prefab, this manager has no authored clip
  // list.
  SoundManager& m = *w->CreateGameObject("bare")->AddComponent<SoundManager>();
  // Sound has to be on here, or the null result would come from the setting and not from the
  // missing clip.
  SetSoundOn(true);
  engine::Debug::Capture log;
  EXPECT_EQ(m.PlaySoundWithId(SoundEffectId::yeah, 1.0f, false), nullptr);
  // The message gives the id as its number; 18 is the value of SoundEffectId::yeah.
  EXPECT_TRUE(log.ContainsError("no clip for sound 18"));
}

TEST_F(SoundManagerTest, FadeInTakesTheMasterVolumeFromZeroToOneInTheDelay) {
  SoundManager& m = MakeManager();
  w.Step();
  m.FadeIn();
  EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0.0f) << "silent at once";
  w.StepSeconds(1.0f);
  // One second of the two gives 0.5. A frame of 0.02 s moves the volume by 0.01, so the tolerance
  // allows the fade to be one frame off.
  EXPECT_NEAR(engine::AudioListener::volume(), 0.5f, 0.011f);
  // This brings the total to 1.98 s, where the volume should be about 0.99 and the fade not yet
  // over.
  w.StepSeconds(0.98f);
  EXPECT_LT(engine::AudioListener::volume(), 1.0f);
  // The frame that crosses 2.0 s (float sums of 0.02 may land a hair short of it).
  w.Step();
  if (engine::AudioListener::volume() < 1.0f) w.Step();
  EXPECT_EQ(engine::AudioListener::volume(), 1.0f);
  // Further frames must not push the volume past 1, hence the exact comparison.
  w.Step(5);
  EXPECT_EQ(engine::AudioListener::volume(), 1.0f);
}

TEST_F(SoundManagerTest, MusicPlaysOnlyWhenOnAndTheSameMusicKeepsPlaying) {
  SoundManager& m = MakeManager();
  // Music has its own key, separate from the one for effects, and saveSoundBg stays empty while
  // that key is missing.
  m.PlayMusicBackgroundId(SoundEffectId::Warning, true);
  EXPECT_FALSE(m.saveSoundBg) << "music_on is missing: no music";

  PlayerPrefs::SetInt(SoundManager::MUSIC_ON_KEY, 1);
  m.PlayMusicBackgroundId(SoundEffectId::Warning, true);
  // This second Ref follows the first music object even after saveSoundBg is cleared or points to
  // another one.
  Ref<GameObject> music = m.saveSoundBg;
  ASSERT_TRUE(music);
  EXPECT_TRUE(SourceOf(*music).loop);
  EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0.0f) << "the music fades in";
  m.PlayMusicBackgroundId(SoundEffectId::Warning, true);
  EXPECT_EQ(m.saveSoundBg, music) << "the same music goes on";

  // This changes the volume of the music's own source, not the listener's master volume that the
  // fade-in drives.
  m.ChangeVolumeMusicBackground(0.25f);
  EXPECT_FLOAT_EQ(SourceOf(*music).volume, 0.25f);

  // The same PauseMusicBackground call pauses or resumes according to the stored key, so the key
  // is written before each call.
  PlayerPrefs::SetInt(SoundManager::MUSIC_ON_KEY, 0);
  m.PauseMusicBackground(SoundEffectId::Warning, true);
  EXPECT_TRUE(SourceOf(*music).isPaused());
  PlayerPrefs::SetInt(SoundManager::MUSIC_ON_KEY, 1);
  m.PauseMusicBackground(SoundEffectId::Warning, true);
  EXPECT_TRUE(SourceOf(*music).isPlaying());

  PlayerPrefs::SetInt(SoundManager::MUSIC_ON_KEY, 0);
  // A different id ends the current music before the setting is considered: with music off the old
  // object goes, nothing takes its place, and the registry of playing clips ends up empty.
  m.PlayMusicBackgroundId(SoundEffectId::yeah, true);
  w.Step();
  EXPECT_FALSE(music) << "another music stops the old one, even with music off";
  EXPECT_FALSE(m.saveSoundBg);
  EXPECT_TRUE(AudioHelper::playingClips().empty());
}

TEST_F(SoundManagerTest, OneInstanceServesEveryScene) {
  w.LoadScene("Start");
  Ref<SoundManager> first(SoundManager::Instance());
  ASSERT_TRUE(first);
  EXPECT_EQ(first->gameObject().sceneId(), 0) << "kept across scene loads";
  w.LoadScene("MainGame");
  // The step gives the duplicate manager time to be destroyed before the managers are counted.
  w.Step();
  EXPECT_EQ(SoundManager::Instance(), first.Get());
  EXPECT_EQ(w->FindObjectsOfType<SoundManager>().size(), 1u) << "the copy the new scene brought removed itself";
  // Going back to the scene the first manager came from brings in another copy, which must also
  // give way to the kept one.
  w.LoadScene("Start");
  w.Step();
  EXPECT_EQ(w->FindObjectsOfType<SoundManager>().size(), 1u);
}

TEST_F(SoundManagerTest, ButtonsWithPlaySoundButtonClick) {
  MakeManager();
  SetSoundOn(true);
  GameObject* root = w->CreateGameObject("Menu");
  root->AddComponent<PlaySoundButton>();
  GameObject* child = w->CreateGameObject("Play", &root->transform());
  auto* button = child->AddComponent<engine::Button>();
  // The button is a child of the object with PlaySoundButton and is inactive before the first
  // step, so the hookup has to reach inactive descendants too, as in a menu that starts hidden.
  child->SetActive(false);
  w.Step();
  // Invoke runs the click listeners directly, so no pointer input or active button is needed.
  button->onClick.Invoke();
  EXPECT_EQ(LastPlay(), std::make_pair(std::string("general_button"), 1.0f));
}

TEST_F(SoundManagerTest, TheToggleTurnsSoundOnForANewInstallAndFlipsItOnATap) {
  MakeManager();
  GameObject* g = w->CreateGameObject("btnSound");
  auto* image = g->AddComponent<engine::Image>();
  auto* button = g->AddComponent<engine::Button>();
  auto* toggle = g->AddComponent<SoundToggleButton>();
  // Both sprites are set before the first step, because the toggle picks its image during that
  // step.
  toggle->spriteOn = engine::Asset<engine::Sprite>::Load("sprites/star.svg");
  toggle->spriteOff = engine::Asset<engine::Sprite>::Load("sprites/heart.svg");
  w.Step();
  // The default of -1 tells a key that was never written from a stored 0, so this proves that the
  // toggle wrote the 1 itself.
  EXPECT_EQ(PlayerPrefs::GetInt("sound_on", -1), 1);
  EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(data.path()) / PlayerPrefs::kFileName)) << "saved";
  EXPECT_TRUE(toggle->isOn());
  EXPECT_EQ(image->sprite, toggle->spriteOn);

  button->onClick.Invoke();
  EXPECT_EQ(PlayerPrefs::GetInt("sound_on", -1), 0);
  EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0.0f);
  EXPECT_EQ(image->sprite, toggle->spriteOff);
  // The jump is refused because the tap wrote the same key that gates the effects. That also
  // leaves no play object behind, so the count of one further down belongs to the last jump alone.
  SoundManager::PlaySoundJump();
  EXPECT_TRUE(PlayObjects().empty());

  button->onClick.Invoke();
  EXPECT_EQ(PlayerPrefs::GetInt("sound_on", -1), 1);
  EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 1.0f);
  EXPECT_EQ(image->sprite, toggle->spriteOn);
  SoundManager::PlaySoundJump();
  EXPECT_EQ(PlayObjects().size(), 1u);
}

TEST_F(SoundManagerTest, TheToggleKeepsAStoredOff) {
  // The 0 is stored before the toggle exists, so its first step must respect the player's choice
  // and not apply the default for a new install.
  SetSoundOn(false);
  GameObject* g = w->CreateGameObject("btnSound");
  auto* image = g->AddComponent<engine::Image>();
  auto* toggle = g->AddComponent<SoundToggleButton>();
  toggle->spriteOff = engine::Asset<engine::Sprite>::Load("sprites/heart.svg");
  w.Step();
  EXPECT_FALSE(toggle->isOn());
  EXPECT_EQ(image->sprite, toggle->spriteOff);
  EXPECT_EQ(PlayerPrefs::GetInt("sound_on", -1), 0);
}

TEST(AnimationSound, ControllersNameItWithItsSound) {
  const auto* entry = engine::StateBehaviourRegistry::Find("AnimationSound");
  ASSERT_NE(entry, nullptr);
  auto behaviour = entry->create();
  engine::ReadContext ctx("controller");
  // The entry fills the new behaviour from JSON, as for a controller that names it. The number 17
  // is the value of SoundEffectId::Warning.
  entry->read(*behaviour, engine::Json::parse(R"({"soundId": 17})"), ctx);
  // The type check must pass before the static_cast below is valid.
  ASSERT_TRUE(behaviour->IsA<AnimationSound>());
  EXPECT_EQ(static_cast<AnimationSound&>(*behaviour).soundId, SoundEffectId::Warning);
}

}  // namespace
}  // namespace quillbox

namespace quillbox {
namespace {

class CueOverMusicTest : public testing_sound::SoundTest {};

TEST_F(CueOverMusicTest, TheMusicIsLoweredWhileTheCueSoundsAndComesBackAfter) {
  SoundManager& m = MakeManager();
  SetSoundOn(true);
  // Both settings are needed: this key lets the music start, while the sound key set above lets
  // the cue play.
  engine::PlayerPrefs::SetInt(SoundManager::MUSIC_ON_KEY, 1);
  m.PlayMusicBackgroundId(kMusicMap1, true);
  ASSERT_TRUE(m.saveSoundBg);
  const engine::AudioSource& music = SourceOf(*m.saveSoundBg);
  // A volume other than 1 lets the checks below tell the music's own volume from the duck factor
  // that multiplies it.
  m.ChangeVolumeMusicBackground(0.8f);

  engine::GameObject* cue = m.PlayCueOverMusic(SoundEffectId::Warning, 0.3f);
  ASSERT_TRUE(cue);
  EXPECT_FLOAT_EQ(SourceOf(*cue).volume, 0.3f) << "the cue keeps the volume it is asked for";
  // The length is read while the cue surely exists; its object may be gone once the clip has
  // ended.
  const float length = SourceOf(*cue).clip->length();
  w.StepSeconds(0.3f);
  EXPECT_FLOAT_EQ(music.duck, SoundManager::MUSIC_UNDER_CUE);
  EXPECT_FLOAT_EQ(music.volume, 0.8f) << "the music's own volume is left alone";
  // What is heard is the product of the two factors: a duck of 0.25, for example, would turn 0.8
  // into 0.2. Keeping them apart lets the music return to its volume without having to remember
  // it.
  EXPECT_NEAR(music.audibleVolume(), 0.8f * SoundManager::MUSIC_UNDER_CUE, 1e-6);
  // Together with the 0.3 s already stepped, this lands at the end of the cue, before the music
  // has had time to rise.
  w.StepSeconds(length - 0.3f);
  EXPECT_LT(music.duck, 0.5f) << "still low as the cue ends";
  w.StepSeconds(0.6f);
  EXPECT_FLOAT_EQ(music.duck, 1.0f);

  // With sound off the cue plays nothing, and the music is not touched.
  SetSoundOn(false);
  EXPECT_EQ(m.PlayCueOverMusic(SoundEffectId::Warning, 0.3f), nullptr);
  // The same 0.3 s was enough to lower the music fully above, so a duck started by mistake would
  // show here.
  w.StepSeconds(0.3f);
  EXPECT_FLOAT_EQ(music.duck, 1.0f);
}

}  // namespace
}  // namespace quillbox
