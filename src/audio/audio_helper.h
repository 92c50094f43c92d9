#pragma once
// Plays sounds on short-lived objects of their own and keeps a registry of what is playing, keyed
// by the clip's name, so that a new play of a clip cuts off an earlier play of the same clip.
//
//   AudioHelper::CreatePlayAudioObject(clip, 0.7f);          // a one-shot at 70 %
//   AudioHelper::CreatePlayAudioObject(clip, 1.0f, true);    // looping until stopped
//   AudioHelper::CreatePlayAudioObject(clip, true);          // nothing while the clip still sounds
//   AudioHelper::StopAudioObject(clip);                      // or by the object it returned
//
// A one-shot's object is destroyed, and its entry removed, once its delay and its clip's length
// have passed in real time (the time sound plays in). Play objects do not survive scene loads;
// an entry whose object is gone counts as not playing.
//
// Fade objects are built alike but not registered, survive scene loads and are played by
// FadeAudioObject, a routine the caller starts on a component of its own:
//
//   GameObject* music = AudioHelper::CreateGetFadeAudioObject(clip, true, fadeClip);
//   StartCoroutine(AudioHelper::FadeAudioObject(music, 1.0f));   // in; -1.0f fades out and ends it

#include <concepts>
#include <map>
#include <string>
#include <string_view>

#include "engine/animation/animation_clip.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/platform/resources.h"

namespace quillbox {

// Only a real bool: keeps a float volume or a name text from being taken for a flag.
template <class B>
concept ExactlyBool = std::same_as<B, bool>;

class AudioHelper {
 public:
  using Clip = engine::Asset<engine::AudioClip>;

  static constexpr const char* PLAY_OBJECT_NAME = "AudioPlayObject";
  static constexpr const char* PLAY_OBJECT_TAG = "AudioObject";
  static constexpr const char* FADE_OBJECT_NAME = "ReturnedAudioPlayObject";

  // What is playing: clip name -> clip, and clip name -> its play object.
  static const std::map<std::string, Clip>& playingClips();
  static const std::map<std::string, engine::Ref<engine::GameObject>>& playingClipObjects();

  // The play object, or null when nothing was played (no clip; `cannotOverlap` while the clip
  // still sounds). The object is the caller's to read in this call only.
  static engine::GameObject* CreatePlayAudioObject(const Clip& aClip, float vol, const std::string& objName,
                                                   float delay, bool isLoop, bool cannotOverlap);
  static engine::GameObject* CreatePlayAudioObject(const Clip& aClip) {
    return CreatePlayAudioObject(aClip, 1.0f, PLAY_OBJECT_NAME, 0, false, false);
  }
  static engine::GameObject* CreatePlayAudioObject(const Clip& aClip, float vol) {
    return CreatePlayAudioObject(aClip, vol, PLAY_OBJECT_NAME, 0, false, false);
  }
  // The name is not used: every such play is an "AudioPlayObject".
  static engine::GameObject* CreatePlayAudioObject(const Clip& aClip, float vol, std::string_view /*objName*/) {
    return CreatePlayAudioObject(aClip, vol, PLAY_OBJECT_NAME, 0, false, false);
  }
  template <ExactlyBool B>
  static engine::GameObject* CreatePlayAudioObject(const Clip& aClip, float vol, B isLoop) {
    return CreatePlayAudioObject(aClip, vol, PLAY_OBJECT_NAME, 0, isLoop, false);
  }
  template <ExactlyBool B>
  static engine::GameObject* CreatePlayAudioObject(const Clip& aClip, B cannotOverlap) {
    return CreatePlayAudioObject(aClip, 1.0f, PLAY_OBJECT_NAME, 0, false, cannotOverlap);
  }

  // Destroys the clip's registered object and forgets the clip; nothing if it is not registered.
  static void StopAudioObject(const Clip& aClip);
  // The same for a play object; an object that is not registered is left alone.
  static void StopAudioObject(engine::GameObject* obj);
  static void StopAllAudio();

  // A fade object: built like a play object but not played, not registered, kept across scene
  // loads; with `fadeClip` (a clip animating the source's "volume") it carries an Animation holding
  // it as its default clip, under the clip's own name, not playing by itself.
  static engine::GameObject* CreateGetFadeAudioObject(const Clip& aClip, bool dLoop,
                                                      const engine::Asset<engine::AnimationClip>& fadeClip,
                                                      const std::string& objName);
  static engine::GameObject* CreateGetFadeAudioObject(const Clip& aClip, bool dLoop = true) {
    return CreateGetFadeAudioObject(aClip, dLoop, {}, FADE_OBJECT_NAME);
  }
  static engine::GameObject* CreateGetFadeAudioObject(const Clip& aClip, bool dLoop,
                                                      const engine::Asset<engine::AnimationClip>& fadeClip) {
    return CreateGetFadeAudioObject(aClip, dLoop, fadeClip, FADE_OBJECT_NAME);
  }

  // Fades a fade object in (fadeSpeed > 0: its fade clip forwards at that speed) or out
  // (fadeSpeed < 0: backwards from the clip's end, then the object is destroyed). Without an
  // Animation it just plays (in) or is destroyed (out).
  static engine::Routine FadeAudioObject(engine::Ref<engine::GameObject> aObject, float fadeSpeed);

 private:
  static engine::Routine ExpirePlay(std::string clipName, engine::Ref<engine::GameObject> obj, float seconds);
};

}  // namespace quillbox
