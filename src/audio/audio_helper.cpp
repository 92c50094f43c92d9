#include "audio/audio_helper.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/animation/animation.h"
#include "engine/audio/audio_source.h"
#include "engine/core/world.h"

namespace quillbox {

using engine::GameObject;
using engine::Ref;

namespace {

// Runs the expiries of one-shots; lives hidden on a kept object, so expiries go on across scene
// loads like the registry itself.
class AudioHelperRoutines : public engine::Component {
  QB_COMPONENT(AudioHelperRoutines, engine::Component)
};

struct Registry {
  std::map<std::string, AudioHelper::Clip> clips;
  std::map<std::string, Ref<GameObject>> objects;
  Ref<AudioHelperRoutines> routines;
};

Registry& RawRegistry() {
  static Registry registry;
  return registry;
}

// The registry with the entries whose object is gone dropped: a destroyed object (a scene load,
// a torn-down world) sounds no more, and must neither block a cannotOverlap play nor linger.
Registry& LiveRegistry() {
  Registry& r = RawRegistry();
  for (auto it = r.objects.begin(); it != r.objects.end();) {
    if (it->second) {
      ++it;
      continue;
    }
    r.clips.erase(it->first);
    it = r.objects.erase(it);
  }
  return r;
}

AudioHelperRoutines& Routines(engine::World& world) {
  Registry& r = RawRegistry();
  if (!r.routines) {
    GameObject* g = world.CreateGameObject("AudioHelper");
    g->SetHidden(true);
    world.DontDestroyOnLoad(g);
    r.routines = g->AddComponent<AudioHelperRoutines>();
  }
  return *r.routines;
}

void Forget(Registry& r, const std::string& name) {
  r.clips.erase(name);
  r.objects.erase(name);
}

engine::AudioSource* AddSource(GameObject& g, const AudioHelper::Clip& clip, float volume, bool loop) {
  auto* source = g.AddComponent<engine::AudioSource>();
  source->playOnAwake = false;
  source->rolloffMode = engine::AudioSource::RolloffMode::Linear;
  source->clip = clip;
  source->volume = volume;
  source->loop = loop;
  return source;
}

}  // namespace

const std::map<std::string, AudioHelper::Clip>& AudioHelper::playingClips() { return LiveRegistry().clips; }

const std::map<std::string, Ref<GameObject>>& AudioHelper::playingClipObjects() { return LiveRegistry().objects; }

GameObject* AudioHelper::CreatePlayAudioObject(const Clip& aClip, float vol, const std::string& objName, float delay,
                                               bool isLoop, bool cannotOverlap) {
  if (!aClip) return nullptr;
  Registry& r = LiveRegistry();
  const std::string name = aClip->name();
  if (cannotOverlap && r.clips.contains(name)) return nullptr;

  engine::World& world = engine::World::Get();
  GameObject* g = world.CreateGameObject(objName);
  g->SetTag(PLAY_OBJECT_TAG);
  g->transform().SetPosition({0, 0, 0});
  delay = std::max(0.0f, delay);
  AddSource(*g, aClip, vol, isLoop)
      ->Play(static_cast<std::uint64_t>(delay * static_cast<float>(engine::AudioSource::kOutputRate)));

  if (r.clips.contains(name)) StopAudioObject(aClip);
  r.clips[name] = aClip;
  r.objects[name] = g;

  // The object lasts as long as its sound: the delay, then the clip.
  if (!isLoop) Routines(world).StartCoroutine(ExpirePlay(name, g, delay + aClip->length()));
  return g;
}

engine::Routine AudioHelper::ExpirePlay(std::string clipName, Ref<GameObject> obj, float seconds) {
  co_await engine::WaitForSecondsRealtime{seconds};
  if (GameObject* g = obj.Get()) g->world().Destroy(g);
  // Only this play's own entry: a newer play of the same clip keeps its place until it ends.
  Registry& r = RawRegistry();
  auto it = r.objects.find(clipName);
  if (it != r.objects.end() && (!it->second || it->second == obj)) Forget(r, clipName);
}

void AudioHelper::StopAudioObject(const Clip& aClip) {
  if (!aClip) return;
  Registry& r = LiveRegistry();
  auto it = r.objects.find(aClip->name());
  if (it == r.objects.end()) return;
  GameObject* g = it->second.Get();
  Forget(r, aClip->name());
  if (g) g->world().Destroy(g);
}

void AudioHelper::StopAudioObject(GameObject* obj) {
  if (!obj) return;
  Registry& r = LiveRegistry();
  for (auto& [name, registered] : r.objects) {
    if (registered != obj) continue;
    Forget(r, std::string(name));
    obj->world().Destroy(obj);
    return;
  }
}

void AudioHelper::StopAllAudio() {
  // A copy: stopping removes entries.
  std::vector<Clip> clips;
  for (const auto& [_, clip] : LiveRegistry().clips) clips.push_back(clip);
  for (const Clip& clip : clips) StopAudioObject(clip);
}

GameObject* AudioHelper::CreateGetFadeAudioObject(const Clip& aClip, bool dLoop,
                                                  const engine::Asset<engine::AnimationClip>& fadeClip,
                                                  const std::string& objName) {
  engine::World& world = engine::World::Get();
  GameObject* g = world.CreateGameObject(objName);
  g->transform().SetPosition({0, 0, 0});
  world.DontDestroyOnLoad(g);
  AddSource(*g, aClip, 1.0f, dLoop);
  if (fadeClip) {
    auto* anim = g->AddComponent<engine::Animation>();
    anim->playAutomatically = false;
    anim->SetClip(fadeClip);
  }
  return g;
}

engine::Routine AudioHelper::FadeAudioObject(Ref<GameObject> aObject, float fadeSpeed) {
  GameObject* g = aObject.Get();
  if (!g) co_return;
  auto* anim = g->GetComponent<engine::Animation>();
  auto* source = g->GetComponent<engine::AudioSource>();
  engine::AnimationState* state = anim && anim->clip ? anim->GetState(anim->clip->name) : nullptr;
  if (!state) {
    if (fadeSpeed <= 0)
      g->world().Destroy(g);
    else if (source)
      source->Play();
    co_return;
  }
  state->time = fadeSpeed < 0 ? state->length() : 0.0f;
  state->speed = fadeSpeed;
  if (source && !source->isPlaying()) source->Play();
  anim->Play();
  if (fadeSpeed >= 0) co_return;

  // Fading out: the object goes once the clip has run back to its start, unless a fade-in
  // started since has turned it round.
  Ref<engine::Animation> fading(anim);
  const std::string clipName = state->name;
  while (true) {
    co_await engine::NextFrame{};
    GameObject* live = aObject.Get();
    if (!live) co_return;
    const engine::AnimationState* now = fading ? fading->GetState(clipName) : nullptr;
    if (now && now->speed >= 0) co_return;
    if (!fading || !fading->IsPlaying()) {
      live->world().Destroy(live);
      co_return;
    }
  }
}

}  // namespace quillbox
