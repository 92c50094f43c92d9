/*
 * Turns a sound number into a clip, scales its volume by the player's setting and hands it to
 * AudioHelper, which makes a play object for it. Effects are started and left alone, while the
 * current music's object is held in saveSoundBg, through which it is later paused, ducked,
 * re-volumed or replaced. Three volumes stay separate: the source's own volume, its duck factor
 * under a cue, and the listener's master volume, which new music fades in from 0. Two named
 * coroutines move the last two over frames.
 */
#include "audio/sound_manager.h"

#include <array>
#include <string>

#include "audio/audio_helper.h"
#include "data/game_settings.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/base/log.h"
#include "engine/base/math.h"
#include "engine/base/random.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/platform/preferences.h"
#include "engine/platform/trace.h"

namespace quillbox {

using engine::GameObject;

namespace {

// The number is the index, so kMusicMap1 (19) needs a list of at least 20 clips. The pointer leads
// into ListSoundData and holds only until that list is changed.
const engine::Asset<engine::AudioClip>* ClipOf(const SoundManager& manager, SoundEffectId id) {
  const auto index = static_cast<std::size_t>(id);
  if (static_cast<std::int32_t>(id) < 0 || index >= manager.ListSoundData.size()) {
    engine::Debug::LogError("SoundManager has no clip for sound " + std::to_string(static_cast<int>(id)) +
                            " (ListSoundData holds " + std::to_string(manager.ListSoundData.size()) + ")");
    return nullptr;
  }
  return &manager.ListSoundData[index];
}

engine::AudioSource* MusicSource(const engine::Ref<GameObject>& music) {
  GameObject* g = music.Get();
  return g ? g->GetComponent<engine::AudioSource>() : nullptr;
}

void TraceMusic(const engine::AudioSource* source, const char* state) {
  if (source && source->clip) engine::Trace::Emit("music", {{"clip", source->clip->name()}, {"state", state}});
}

}  // namespace

bool SoundManager::SoundOn() { return engine::PlayerPrefs::GetInt(SOUND_ON_KEY, 0) == 1; }
bool SoundManager::MusicOn() { return engine::PlayerPrefs::GetInt(MUSIC_ON_KEY, 0) == 1; }

void SoundManager::Start() {
  // A second copy brought by a later scene is on its way out and keeps nothing.
  if (Instance() != this) return;
  world().DontDestroyOnLoad(&gameObject());
}

// The player's effects volume is multiplied in once, at the start: 0.7 at a gain of 0.5 plays at
// 0.35. Callers must expect null.
GameObject* SoundManager::PlaySoundWithId(SoundEffectId id, float vol, bool isLoop) {
  if (!SoundOn()) return nullptr;
  const auto* clip = ClipOf(*this, id);
  if (!clip) return nullptr;
  return AudioHelper::CreatePlayAudioObject(*clip, vol * GameSettings::Gain(GameSettings::kEffectsVolume), isLoop);
}

void SoundManager::PlayButtonGenaralOk() {
  if (SoundManager* m = Instance()) m->PlaySoundWithId(SoundEffectId::general_button, 1.0f, false);
}

void SoundManager::PlaySoundJump() {
  const SoundEffectId id = isPlayJump1 ? SoundEffectId::Jump2 : SoundEffectId::Jump1;
  if (SoundManager* m = Instance()) m->PlaySoundWithId(id, 0.7f, false);
  // Amounts to a flip, and it happens even when sound is off or there is no instance.
  isPlayJump1 = id == SoundEffectId::Jump1;
}

void SoundManager::PlaySoundDog() {
  const SoundEffectId id = isPlayDog1 ? SoundEffectId::Dog2 : SoundEffectId::Dog1;
  if (SoundManager* m = Instance()) m->PlaySoundWithId(id, 0.5f, false);
  isPlayDog1 = !isPlayDog1;
}

void SoundManager::PlaySoundFireWork() {
  static constexpr std::array<SoundEffectId, 5> kBursts = {SoundEffectId::firework, SoundEffectId::firework2,
                                                           SoundEffectId::firework3, SoundEffectId::firework4,
                                                           SoundEffectId::firework5};
  const SoundEffectId id =
      kBursts[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(kBursts.size())))];
  if (SoundManager* m = Instance()) m->PlaySoundWithId(id, 0.6f, false);
}

void SoundManager::StopAudioObject(GameObject* obj) { AudioHelper::StopAudioObject(obj); }

GameObject* SoundManager::PlayCueOverMusic(SoundEffectId id, float vol) {
  GameObject* cue = PlaySoundWithId(id, vol, false);
  const engine::AudioSource* source = cue ? cue->GetComponent<engine::AudioSource>() : nullptr;
  // With sound off there is no cue, so the music is not lowered.
  if (!source || !source->clip) return cue;
  // A duck still running from an earlier cue would raise the music while this one sounds.
  StopCoroutine("IeDuckMusic");
  StartCoroutine(IeDuckMusic(source->clip->length()), "IeDuckMusic");
  return cue;
}

engine::Routine SoundManager::IeDuckMusic(float seconds) {
  static constexpr float kDown = 0.15f, kUp = 0.5f;
  // Whatever music plays at each frame: the boss's may take over while the cue sounds.
  float t = 0;
  // For a 2 s cue the factor falls from 1 to 0.35 in 0.15 s, stays there until 2 s and is back at
  // 1 by 2.5 s, in real time.
  while (t < seconds + kUp) {
    const float under = t < kDown     ? engine::mathf::Lerp(1.0f, MUSIC_UNDER_CUE, t / kDown)
                        : t < seconds ? MUSIC_UNDER_CUE
                                      : engine::mathf::Lerp(MUSIC_UNDER_CUE, 1.0f, (t - seconds) / kUp);
    if (engine::AudioSource* music = MusicSource(saveSoundBg)) music->duck = under;
    co_await engine::NextFrame{};
    t += engine::Time::unscaledDeltaTime();
  }
  // The loop's last step falls short of 1, so the full level is set here.
  if (engine::AudioSource* music = MusicSource(saveSoundBg)) music->duck = 1;
}

void SoundManager::PlayMusicBackgroundId(SoundEffectId id, bool isLoop) {
  // Noted before any return, so the request is known even when music is off or the clip is
  // missing.
  hasRequestedMusic_ = true;
  requestedMusic_ = id;
  const auto* clip = ClipOf(*this, id);
  if (GameObject* current = saveSoundBg.Get()) {
    const engine::AudioSource* source = MusicSource(saveSoundBg);
    // The same clip goes on untouched: no restart, no new fade, and isLoop is ignored.
    if (clip && source && source->clip == *clip) return;
    TraceMusic(source, "stop");
    AudioHelper::StopAudioObject(current);
    world().Destroy(current);
    // Cleared before the returns below, so that they leave no music behind.
    saveSoundBg.Reset();
  }
  if (!clip) return;
  if (!MusicOn()) {
    engine::Trace::Emit("music", {{"clip", (*clip)->name()}, {"state", "off"}});
    return;
  }
  saveSoundBg = AudioHelper::CreatePlayAudioObject(*clip, GameSettings::Gain(GameSettings::kMusicVolume), isLoop);
  engine::Trace::Emit("music", {{"clip", (*clip)->name()}, {"state", "play"}});
  FadeIn();
}

// With music present, id and isLoop are ignored and it resumes where it paused, without a fade.
void SoundManager::PauseMusicBackground(SoundEffectId id, bool isLoop) {
  if (!saveSoundBg) {
    PlayMusicBackgroundId(id, isLoop);
    return;
  }
  engine::AudioSource* source = MusicSource(saveSoundBg);
  if (!source) return;
  if (MusicOn()) {
    source->UnPause();
    TraceMusic(source, "resume");
  } else {
    source->Pause();
    TraceMusic(source, "pause");
  }
}

void SoundManager::ChangeVolumeMusicBackground(float volume) {
  if (engine::AudioSource* source = MusicSource(saveSoundBg)) source->volume = volume;
}

void SoundManager::ApplyMusicVolume() { ChangeVolumeMusicBackground(GameSettings::Gain(GameSettings::kMusicVolume)); }

// This is the master volume, so effects fade in along with the music. The earlier fade is stopped
// first, or two would set the volume in turn.
void SoundManager::FadeIn() {
  engine::AudioListener::SetVolume(0);
  StopCoroutine("IeFadeIn");
  StartCoroutine(IeFadeIn(), "IeFadeIn");
}

engine::Routine SoundManager::IeFadeIn() {
  // Without this a zero delay would skip the loop and leave the game silent after FadeIn.
  if (delay <= 0) {
    engine::AudioListener::SetVolume(1);
    co_return;
  }
  const float currentVolume = engine::AudioListener::volume();
  float elapsedTime = 0;
  while (elapsedTime < delay) {
    co_await engine::NextFrame{};
    // Real frame time: the master volume must come back while game time is stopped too.
    elapsedTime += engine::Time::unscaledDeltaTime();
    // From 0 with a delay of 2 s, 0.5 s gives 0.25. The last frame usually overshoots the delay,
    // and the clamp keeps it at 1.
    engine::AudioListener::SetVolume(
        engine::mathf::Clamp01(engine::mathf::Lerp(currentVolume, 1.0f, elapsedTime / delay)));
  }
}

}  // namespace quillbox
