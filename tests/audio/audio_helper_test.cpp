// The play objects and the registry of what is playing: cut-offs, expiry, no-overlap plays,
// stopping, and the fade objects with their fade routine.

#include "audio/audio_helper.h"

#include <gtest/gtest.h>

#include "audio/sound_fixture.h"
#include "engine/animation/animation.h"
#include "engine/animation/animation_clip.h"
#include "engine/core/ref.h"
#include "engine/serialization/json.h"

namespace quillbox {
namespace {

using engine::GameObject;
using engine::Ref;
using testing_sound::SoundTest;

// Adds a lookup by clip name that gives an empty Ref for a clip not in the registry, so tests can
// compare entries without first checking that one exists.
class AudioHelperTest : public SoundTest {
 protected:
  Ref<GameObject> RegisteredFor(const std::string& clip) {
    auto it = AudioHelper::playingClipObjects().find(clip);
    return it == AudioHelper::playingClipObjects().end() ? Ref<GameObject>() : it->second;
  }
};

TEST_F(AudioHelperTest, APlayObjectCarriesItsClipAndGoesWhenTheClipEnds) {
  const auto clip = Sound("Bonus");
  GameObject* g = AudioHelper::CreatePlayAudioObject(clip, 0.4f);
  ASSERT_NE(g, nullptr);
  // The Ref turns false once the object is destroyed; the raw pointer could not be tested after
  // that.
  Ref<GameObject> play(g);
  EXPECT_EQ(g->name(), "AudioPlayObject");
  EXPECT_EQ(g->tag(), "AudioObject");
  EXPECT_EQ(g->transform().position(), engine::Vector3(0, 0, 0));
  const engine::AudioSource& s = SourceOf(*g);
  EXPECT_FALSE(s.playOnAwake);
  EXPECT_EQ(s.rolloffMode, engine::AudioSource::RolloffMode::Linear);
  EXPECT_FLOAT_EQ(s.volume, 0.4f);
  EXPECT_FALSE(s.loop);
  EXPECT_TRUE(s.isPlaying());
  EXPECT_EQ(RegisteredFor("Bonus"), play);
  EXPECT_EQ(AudioHelper::playingClips().at("Bonus"), clip);

  // Checked 0.1 s before the clip's end and again 0.04 s after it, so the object may go neither
  // early nor late.
  w.StepSeconds(clip->length() - 0.1f);
  EXPECT_TRUE(play) << "alive while it sounds";
  w.StepSeconds(0.14f);
  EXPECT_FALSE(play) << "destroyed once its clip has played";
  EXPECT_TRUE(AudioHelper::playingClips().empty());
  EXPECT_TRUE(AudioHelper::playingClipObjects().empty());
}

TEST_F(AudioHelperTest, ANewPlayOfAClipCutsTheOlderOneOff) {
  const auto clip = Sound("Jump1");
  Ref<GameObject> first(AudioHelper::CreatePlayAudioObject(clip, 0.7f));
  w.Step(3);
  Ref<GameObject> second(AudioHelper::CreatePlayAudioObject(clip, 0.7f));
  // The cut-off is checked after a step, while the registry must by then hold the second play
  // alone.
  w.Step();
  EXPECT_FALSE(first) << "the older play is cut off";
  ASSERT_TRUE(second);
  EXPECT_TRUE(SourceOf(*second).isPlaying());
  EXPECT_EQ(AudioHelper::playingClipObjects().size(), 1u);
  EXPECT_EQ(RegisteredFor("Jump1"), second);
  EXPECT_EQ(PlayObjects().size(), 1u);
}

// An older play's expiry must not drop the newer play that replaced it: the newer one stays
// registered until it ends, so a third play still cuts it off.
TEST_F(AudioHelperTest, AnOlderPlaysExpiryLeavesTheNewerEntryInPlace) {
  const auto clip = Sound("Bonus");
  const float length = clip->length();
  AudioHelper::CreatePlayAudioObject(clip);
  // The first play expires at one clip length. The newer one starts at half a length, so 0.1 s
  // past that expiry it still has half a length less 0.1 s to sound.
  w.StepSeconds(length / 2);
  Ref<GameObject> newer(AudioHelper::CreatePlayAudioObject(clip));
  w.StepSeconds(length / 2 + 0.1f);  // past the first play's expiry
  ASSERT_TRUE(newer);
  EXPECT_EQ(RegisteredFor("Bonus"), newer);

  // If the first play's expiry had removed the newer entry, this play would find nothing to cut
  // off and two objects would sound together.
  Ref<GameObject> third(AudioHelper::CreatePlayAudioObject(clip));
  w.Step();
  EXPECT_FALSE(newer) << "the third play cuts the newer one off";
  EXPECT_EQ(RegisteredFor("Bonus"), third);
  EXPECT_EQ(PlayObjects().size(), 1u);

  w.StepSeconds(length + 0.1f);
  EXPECT_FALSE(third);
  EXPECT_TRUE(AudioHelper::playingClipObjects().empty());
}

TEST_F(AudioHelperTest, NoOverlapPlaysNothingWhileTheClipSounds) {
  const auto clip = Sound("Dog2");
  // A bool straight after the clip means "no overlap"; after a volume, as in the looping plays
  // below, it means "loop".
  Ref<GameObject> first(AudioHelper::CreatePlayAudioObject(clip, true));
  ASSERT_TRUE(first);
  // A refused play returns null, so callers of this form must be ready for it.
  EXPECT_EQ(AudioHelper::CreatePlayAudioObject(clip, true), nullptr);
  w.Step();
  EXPECT_TRUE(first) << "the refused play leaves the sounding one alone";
  EXPECT_EQ(PlayObjects().size(), 1u);
  EXPECT_NE(AudioHelper::CreatePlayAudioObject(Sound("Dog1"), true), nullptr) << "other clips still play";

  // Refusal lasts only as long as the clip is registered as playing, so the same call succeeds
  // once the first play has expired.
  w.StepSeconds(clip->length() + 0.05f);
  EXPECT_NE(AudioHelper::CreatePlayAudioObject(clip, true), nullptr) << "free again once it ended";
}

TEST_F(AudioHelperTest, TheShortFormsFillInTheRest) {
  GameObject* named = AudioHelper::CreatePlayAudioObject(Sound("Jump1"), 0.5f, "Ignored");
  EXPECT_EQ(named->name(), "AudioPlayObject") << "that form does not use the name";
  EXPECT_FALSE(SourceOf(*named).loop);
  GameObject* looping = AudioHelper::CreatePlayAudioObject(Sound("Jump2"), 0.5f, true);
  EXPECT_TRUE(SourceOf(*looping).loop);
  GameObject* plain = AudioHelper::CreatePlayAudioObject(Sound("Jump3"));
  EXPECT_FLOAT_EQ(SourceOf(*plain).volume, 1.0f);
  // The full form does use its name. The 0.5 after it is the start delay, as the delayed play
  // below shows.
  GameObject* full = AudioHelper::CreatePlayAudioObject(Sound("Jump4"), 0.3f, "Custom", 0.5f, false, false);
  EXPECT_EQ(full->name(), "Custom");
  EXPECT_EQ(AudioHelper::CreatePlayAudioObject(AudioHelper::Clip()), nullptr) << "no clip, no play";
}

TEST_F(AudioHelperTest, ADelayedPlayStartsLateAndLastsItsDelayToo) {
  const auto clip = Sound("Jump1");
  // With a delay of 0.5 s the sound runs from 0.5 s to 0.5 s plus the clip's length. The checks
  // fall at 0.4 s, then 0.1 s before the end, then 0.1 s after it. A lifetime without the delay
  // would already fail the second check.
  Ref<GameObject> g(AudioHelper::CreatePlayAudioObject(clip, 1.0f, "Late", 0.5f, false, false));
  w.StepSeconds(0.4f);
  EXPECT_FLOAT_EQ(SourceOf(*g).time(), 0.0f) << "still waiting for its start";
  w.StepSeconds(clip->length());
  ASSERT_TRUE(g) << "its sound is not over yet";
  EXPECT_GT(SourceOf(*g).time(), 0.0f);
  w.StepSeconds(0.2f);
  EXPECT_FALSE(g);
}

TEST_F(AudioHelperTest, LoopsStayUntilStoppedByObjectOrByClip) {
  const auto clip = Sound("general_button");
  Ref<GameObject> loop(AudioHelper::CreatePlayAudioObject(clip, 1.0f, true));
  // Five clip lengths are far beyond the expiry of a single play, so a loop must have no expiry.
  w.StepSeconds(clip->length() * 5);
  ASSERT_TRUE(loop);
  EXPECT_TRUE(SourceOf(*loop).isPlaying());
  EXPECT_EQ(RegisteredFor("general_button"), loop);

  // It bears the same name as a real play object, so only the registry can tell the two apart.
  Ref<GameObject> stranger(w->CreateGameObject("AudioPlayObject"));
  AudioHelper::StopAudioObject(stranger.Get());
  // Stopping a clip that is not playing must leave the loop of another clip alone.
  AudioHelper::StopAudioObject(Sound("Bonus"));
  w.Step();
  EXPECT_TRUE(stranger) << "an object that is not registered is left alone";
  EXPECT_TRUE(loop);

  AudioHelper::StopAudioObject(loop.Get());
  w.Step();
  EXPECT_FALSE(loop);
  EXPECT_TRUE(AudioHelper::playingClips().empty());

  Ref<GameObject> again(AudioHelper::CreatePlayAudioObject(clip, 1.0f, true));
  // Stopping by clip must reach the same object that stopping by object did above, and free the
  // registry entry too.
  AudioHelper::StopAudioObject(clip);
  w.Step();
  EXPECT_FALSE(again);
  EXPECT_TRUE(AudioHelper::playingClipObjects().empty());
}

TEST_F(AudioHelperTest, StopAllAudioStopsEveryRegisteredClip) {
  std::vector<Ref<GameObject>> plays;
  // They loop, so an empty registry afterwards is the work of StopAllAudio and not of clips
  // running out.
  for (const char* name : {"Warning", "Bonus", "yeah"})
    plays.emplace_back(AudioHelper::CreatePlayAudioObject(Sound(name), 1.0f, true));
  ASSERT_EQ(AudioHelper::playingClips().size(), 3u);
  AudioHelper::StopAllAudio();
  w.Step();
  for (const auto& p : plays) EXPECT_FALSE(p);
  EXPECT_TRUE(AudioHelper::playingClips().empty());
}

TEST_F(AudioHelperTest, ASceneLoadEndsPlaysAndFreesTheirClips) {
  const auto clip = Sound("Warning");
  Ref<GameObject> play(AudioHelper::CreatePlayAudioObject(clip, 1.0f, true));
  w.LoadScene("Start");
  EXPECT_FALSE(play);
  EXPECT_TRUE(AudioHelper::playingClips().empty()) << "an entry whose object is gone is not playing";
  // A no-overlap play returns null while its clip counts as playing, so a stale entry left by the
  // scene load would block this clip from then on.
  EXPECT_NE(AudioHelper::CreatePlayAudioObject(clip, true), nullptr);
}

// Routines of the fade tests run on this.
class FadeDriver : public engine::Component {
  QB_COMPONENT(FadeDriver, engine::Component)
};

// A volume track that rises from 0 to 1 over the whole clip, so the volume equals the fraction
// played: 0.25 s into a 0.5 s ramp it is 0.5.
engine::Asset<engine::AnimationClip> VolumeRamp(float seconds) {
  const engine::Json j = engine::Json::parse(R"({"length": )" + std::to_string(seconds) + R"(,
    "tracks": [{"component": "AudioSource", "property": "volume",
                "keys": [{"time": 0, "value": 0}, {"time": )" +
                                             std::to_string(seconds) + R"(, "value": 1}]}]})");
  return {"ramp", engine::AnimationClip::FromJson(j, "ramp", "ramp")};
}

TEST_F(AudioHelperTest, FadeObjectsAreKeptUnregisteredAndNotPlaying) {
  GameObject* plain = AudioHelper::CreateGetFadeAudioObject(Sound("Warning"));
  EXPECT_EQ(plain->name(), "ReturnedAudioPlayObject");
  EXPECT_EQ(plain->sceneId(), 0) << "kept across scene loads";
  EXPECT_TRUE(SourceOf(*plain).loop);
  EXPECT_FALSE(SourceOf(*plain).isPlaying());
  EXPECT_EQ(plain->GetComponent<engine::Animation>(), nullptr);
  // Fade objects stay out of the registry, so the plays of the same clip and these objects do not
  // replace each other there.
  EXPECT_TRUE(AudioHelper::playingClips().empty());

  GameObject* faded = AudioHelper::CreateGetFadeAudioObject(Sound("Warning"), false, VolumeRamp(0.5f), "Music");
  EXPECT_EQ(faded->name(), "Music");
  EXPECT_FALSE(SourceOf(*faded).loop);
  auto* anim = faded->GetComponent<engine::Animation>();
  ASSERT_NE(anim, nullptr);
  EXPECT_FALSE(anim->playAutomatically);
  EXPECT_NE(anim->GetState("ramp"), nullptr) << "under the fade clip's own name";
  // Some steps pass to show that the animation really waits for a fade to start it.
  w.Step(3);
  EXPECT_FALSE(anim->IsPlaying());
}

TEST_F(AudioHelperTest, FadingInPlaysAndRaisesTheVolumeFadingOutEndsTheObject) {
  auto* driver = w->CreateGameObject("driver")->AddComponent<FadeDriver>();
  Ref<GameObject> music(AudioHelper::CreateGetFadeAudioObject(Sound("Warning"), true, VolumeRamp(0.5f)));
  driver->StartCoroutine(AudioHelper::FadeAudioObject(music, 1.0f));
  // No step lies between starting the routine and this check, so the sound must start in the
  // routine's first stretch, before it first waits.
  EXPECT_TRUE(SourceOf(*music).isPlaying());
  // Half of the 0.5 s ramp gives a volume of 0.5. One step of 0.02 s moves it by 0.04, so the
  // tolerance of 0.05 allows for a step either way.
  w.StepSeconds(0.25f);
  EXPECT_NEAR(SourceOf(*music).volume, 0.5f, 0.05f);
  w.StepSeconds(0.3f);
  EXPECT_FLOAT_EQ(SourceOf(*music).volume, 1.0f);
  ASSERT_TRUE(music) << "a fade-in leaves the object playing";
  EXPECT_TRUE(SourceOf(*music).isPlaying());

  // The sign of the second argument picks the direction and its size the speed: -2 runs the ramp
  // backwards at double speed.
  driver->StartCoroutine(AudioHelper::FadeAudioObject(music, -2.0f));
  w.Step(6);
  ASSERT_TRUE(music);
  // Six steps of 0.02 s at double speed cover 0.24 s of the 0.5 s ramp, which is 0.48 of it, so
  // the volume should be 0.52.
  EXPECT_NEAR(SourceOf(*music).volume, 1.0f - 2 * 6 * 0.02f / 0.5f, 1e-3f)
      << "backwards from the end, at twice the speed";
  // The fade-out takes 0.25 s at this speed. With the 0.12 s already stepped, 0.32 s have passed.
  w.StepSeconds(0.2f);
  EXPECT_FALSE(music) << "destroyed once the fade-out has run";
}

TEST_F(AudioHelperTest, AFadeInStartedDuringAFadeOutKeepsTheObject) {
  auto* driver = w->CreateGameObject("driver")->AddComponent<FadeDriver>();
  Ref<GameObject> music(AudioHelper::CreateGetFadeAudioObject(Sound("Warning"), true, VolumeRamp(0.5f)));
  driver->StartCoroutine(AudioHelper::FadeAudioObject(music, -1.0f));
  // After 0.1 s the fade-out is still under way, so both routines now hold the same object. The
  // older one must not destroy it when its own time is up, and the second stepped below goes well
  // past that point.
  w.Step(5);
  driver->StartCoroutine(AudioHelper::FadeAudioObject(music, 1.0f));
  w.StepSeconds(1.0f);
  ASSERT_TRUE(music);
  EXPECT_FLOAT_EQ(SourceOf(*music).volume, 1.0f);
}

TEST_F(AudioHelperTest, WithoutAFadeClipFadingInJustPlaysAndOutDestroys) {
  auto* driver = w->CreateGameObject("driver")->AddComponent<FadeDriver>();
  Ref<GameObject> music(AudioHelper::CreateGetFadeAudioObject(Sound("Warning")));
  driver->StartCoroutine(AudioHelper::FadeAudioObject(music, 1.0f));
  EXPECT_TRUE(SourceOf(*music).isPlaying());
  // There is no ramp to wait for, so one step is enough for the object to be gone.
  driver->StartCoroutine(AudioHelper::FadeAudioObject(music, -1.0f));
  w.Step();
  EXPECT_FALSE(music);
}

}  // namespace
}  // namespace quillbox
