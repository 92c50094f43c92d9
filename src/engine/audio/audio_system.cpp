/*
 * Opens the sound device on a thread of its own and, at the end of each frame, advances the
 * tracked sources and the conversion of long clips. Until Settle has joined that thread and Adopt
 * has set up the mixer, StartChannel returns -1 and sources only keep time. Short clips are
 * decoded by Chunk at first play and kept; long ones go in slices through Convert,
 * AdvanceConversions and Finish, and are dropped when no channel plays them. owners_ and
 * clipOfChannel_ are indexed by mixer channel and tell whose sound a channel carries.
 */
#include "engine/audio/audio_system.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/base/log.h"
#include "engine/core/world.h"

namespace engine {

namespace {
constexpr int kChannels = 64;
float g_listenerVolume = 1;

int MixVolume(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }
}  // namespace

AudioSystem::AudioSystem(bool withDevice) {
  if (!withDevice) return;
  opener_ = SDL_CreateThread(&AudioSystem::OpenDevice, "audio-open", this);
  if (!opener_) {
    // No thread to spare: open it here, and the first frame waits.
    OpenDevice(this);
    Adopt();
  }
}

// Runs on the opener thread when there is one, so it touches only openError_ and opened_. The
// error text is fetched here because SDL keeps it per thread, and it is written before the release
// store so that whoever acquires a nonzero opened_ can read it.
int AudioSystem::OpenDevice(void* self) {
  auto* system = static_cast<AudioSystem*>(self);
  const bool ok =
      SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 && Mix_OpenAudio(AudioSource::kOutputRate, AUDIO_F32SYS, 2, 1024) == 0;
  if (!ok) system->openError_ = Mix_GetError();
  system->opened_.store(ok ? 1 : -1, std::memory_order_release);
  return 0;
}

// Joins the opener once it has finished, or waits for it when asked; clearing opener_ keeps Adopt
// from running a second time.
void AudioSystem::Settle(bool wait) {
  if (!opener_) return;  // never asked for, or settled
  if (!wait && opened_.load(std::memory_order_acquire) == 0) return;
  SDL_WaitThread(opener_, nullptr);
  opener_ = nullptr;
  Adopt();
}

void AudioSystem::Adopt() {
  if (opened_.load(std::memory_order_acquire) != 1) {
    Debug::Log("No sound: " + openError_);
    return;
  }
  device_ = true;
  Mix_AllocateChannels(kChannels);
  owners_.assign(kChannels, nullptr);
  clipOfChannel_.assign(kChannels, 0);
  int frequency = 0, channels = 0;
  Uint16 format = 0;
  // The format asked for is the one the mixer works in (SDL converts for the hardware); the check
  // only guards against a mixer that would hand the limiter anything else.
  Mix_QuerySpec(&frequency, &format, &channels);
  deviceRate_ = frequency;
  deviceFormat_ = format;
  deviceChannels_ = channels;
  if (format == AUDIO_F32SYS) {
    limiter_ = std::make_unique<MixLimiter>(frequency, channels);
    Mix_SetPostMix(&AudioSystem::PostMix, this);
  } else {
    Debug::LogError("Sound: the mixer works in format " + std::to_string(format) + ", not floats: no limiter");
  }
  // A volume or pause set while the device was still opening had nothing to act on, so both are
  // applied here.
  ApplyMasterVolume(g_listenerVolume);
  if (paused_) Mix_Pause(-1);
}

// The opener thread holds `this`, so it is joined first. The mixing hook goes before limiter_ is
// destroyed, and the channels are halted before their chunks are freed.
AudioSystem::~AudioSystem() {
  Settle(true);
  if (!device_) return;
  Mix_SetPostMix(nullptr, nullptr);
  Mix_HaltChannel(-1);
  for (Conversion& c : conversions_) Free(c);
  for (auto& [_, decoded] : chunks_) Mix_FreeChunk(decoded.chunk);
  Mix_CloseAudio();
  // The driver stays up: SDL's ALSA driver stops its device watcher only between naps of 100 ms,
  // and the end of the process stops it at once.
}

void AudioSystem::Run(World& world, FramePhase phase, float) {
  if (phase != FramePhase::EndOfFrame) return;
  Settle();
  if (paused_) return;
  AdvanceConversions();
  const float seconds = world.time().unscaledDeltaTime;
  // Copy: a source may start another while it advances.
  const std::vector<Ref<AudioSource>> sources = playing_;
  for (const Ref<AudioSource>& ref : sources)
    if (AudioSource* s = ref.Get()) s->Advance(seconds);
  std::erase_if(playing_, [](const Ref<AudioSource>& r) { return !r || !r->isPlaying(); });
}

void AudioSystem::OnApplicationPause(bool paused) {
  // Set before Settle, so that a device adopted right now starts out paused.
  paused_ = paused;
  Settle();
  if (!device_) return;
  if (paused)
    Mix_Pause(-1);
  else
    Mix_Resume(-1);
}

void AudioSystem::Track(AudioSource& source) {
  for (const Ref<AudioSource>& r : playing_)
    if (r.Get() == &source) return;
  playing_.emplace_back(&source);
}

// Called by the mixer on its audio thread with the final mix. Process is given a count of frames:
// 8192 bytes of stereo floats, at 8 bytes a frame, are 1024.
void AudioSystem::PostMix(void* self, Uint8* stream, int bytes) {
  MixLimiter* limiter = static_cast<AudioSystem*>(self)->limiter_.get();
  if (!limiter || bytes <= 0) return;
  const auto frameBytes = sizeof(float) * static_cast<size_t>(limiter->channels());
  limiter->Process(reinterpret_cast<float*>(stream), static_cast<size_t>(bytes) / frameBytes);
}

Mix_Chunk* AudioSystem::Chunk(const AudioClip& clip) {
  auto it = chunks_.find(clip.id());
  if (it != chunks_.end()) return it->second.chunk;
  SDL_RWops* rw = SDL_RWFromConstMem(clip.bytes().data(), static_cast<int>(clip.bytes().size()));
  Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
  if (!chunk) Debug::LogError("Couldn't play the sound " + clip.name() + ": " + Mix_GetError());
  // A failed load is stored as a kept null, so later plays return at once without another try or
  // message.
  chunks_[clip.id()] = {chunk, !chunk || clip.length() < kKeptDecodedSeconds};
  return chunk;
}

// Drops a long clip's samples once no channel sounds it. owners_ keeps its entry when a channel
// ends by itself, so Mix_Playing is asked too; it also reports paused channels as playing, which
// keeps their samples.
void AudioSystem::ReleaseUnplayed(std::uint64_t clipId) {
  auto it = chunks_.find(clipId);
  if (it == chunks_.end() || it->second.kept) return;
  for (size_t c = 0; c < owners_.size(); ++c)
    if (owners_[c] && clipOfChannel_[c] == clipId && Mix_Playing(static_cast<int>(c))) return;
  // Halts any channel still on it (one that ended by itself) before the samples go.
  Mix_FreeChunk(it->second.chunk);
  chunks_.erase(it);
}

bool AudioSystem::Owns(int channel, const AudioSource& source) const {
  return device_ && channel >= 0 && channel < static_cast<int>(owners_.size()) &&
         owners_[static_cast<size_t>(channel)] == &source;
}

// One conversion serves all sources that start the clip meanwhile; they join its waiting list.
void AudioSystem::Convert(AudioSource& source, const AudioClip& clip) {
  for (Conversion& c : conversions_)
    if (c.clipId == clip.id()) {
      c.waiting.emplace_back(&source);
      return;
    }
  Conversion c;
  c.clipId = clip.id();
  SDL_AudioSpec spec;
  SDL_RWops* rw = SDL_RWFromConstMem(clip.bytes().data(), static_cast<int>(clip.bytes().size()));
  if (rw && SDL_LoadWAV_RW(rw, 1, &spec, &c.wav, &c.wavBytes))
    c.stream = SDL_NewAudioStream(spec.format, spec.channels, spec.freq, deviceFormat_,
                                  static_cast<Uint8>(deviceChannels_), deviceRate_);
  if (!c.stream) {
    Debug::LogError("Couldn't play the sound " + clip.name() + ": " + SDL_GetError());
    Free(c);
    chunks_[clip.id()] = {nullptr, true};  // not tried again
    return;
  }
  const Uint32 frameBytes = SDL_AUDIO_BITSIZE(spec.format) / 8 * spec.channels;
  const auto framesEach = static_cast<Uint32>(kConvertedSecondsPerFrame * static_cast<float>(spec.freq));
  // Slices hold whole sample frames, at least one: 16-bit stereo has 4 bytes a frame, so a quota
  // of 1000 frames makes 4000 bytes.
  c.bytesPerFrame = std::max<Uint32>(1, framesEach) * frameBytes;
  c.waiting.emplace_back(&source);
  conversions_.push_back(std::move(c));
}

void AudioSystem::AdvanceConversions() {
  for (auto it = conversions_.begin(); it != conversions_.end();) {
    Conversion& c = *it;
    // Sources that stopped (or went) meanwhile wait no more; with none left the work is dropped.
    std::erase_if(c.waiting, [](const Ref<AudioSource>& r) { return !r || !r->isPlaying(); });
    if (c.waiting.empty()) {
      Free(c);
      it = conversions_.erase(it);
      continue;
    }
    const Uint32 n = std::min(c.bytesPerFrame, c.wavBytes - c.fed);
    bool ok = n == 0 || SDL_AudioStreamPut(c.stream, c.wav + c.fed, static_cast<int>(n)) == 0;
    c.fed += n;
    // The flush brings out the samples the resampler still holds back, so the read below gets the
    // tail in the same round.
    if (ok && c.fed == c.wavBytes) ok = SDL_AudioStreamFlush(c.stream) == 0;
    const int available = ok ? SDL_AudioStreamAvailable(c.stream) : 0;
    if (available > 0) {
      const size_t at = c.converted.size();
      c.converted.resize(at + static_cast<size_t>(available));
      const int got = SDL_AudioStreamGet(c.stream, c.converted.data() + at, available);
      c.converted.resize(at + static_cast<size_t>(std::max(got, 0)));
    }
    if (ok && c.fed < c.wavBytes) {
      ++it;
      continue;
    }
    if (ok)
      Finish(c);
    else
      Debug::LogError(std::string("Couldn't convert a sound: ") + SDL_GetError());
    Free(c);
    it = conversions_.erase(it);
  }
}

void AudioSystem::Finish(Conversion& c) {
  // The chunk plays the converted samples where they are; they go with its entry (a moved vector
  // keeps its buffer), after the chunk.
  Mix_Chunk* chunk =
      c.converted.empty() ? nullptr : Mix_QuickLoad_RAW(c.converted.data(), static_cast<Uint32>(c.converted.size()));
  if (!chunk) {
    Debug::LogError(std::string("Couldn't keep a converted sound: ") + Mix_GetError());
    return;
  }
  // Stored before the loop: StartChannel must find the chunk, or Convert would add to the waiting
  // list being walked here.
  chunks_[c.clipId] = {chunk, false, std::move(c.converted)};
  for (const Ref<AudioSource>& r : c.waiting) {
    // A source restarted during the conversion is listed twice; its channel_ keeps the second
    // entry from starting it again.
    AudioSource* s = r.Get();
    // Still sounding (past its delay), and not given a channel meanwhile: it is heard from here.
    if (!s || s->channel_ >= 0 || !s->clip || s->clip->id() != c.clipId || s->state_ != AudioSource::State::Playing)
      continue;
    s->channel_ = StartChannel(*s, *s->clip, s->loop, s->audibleVolume());
  }
  // Frees the samples again when no source took them.
  ReleaseUnplayed(c.clipId);
}

// Copes with a half-built conversion, where loading failed, and may be called again since the
// pointers are cleared.
void AudioSystem::Free(Conversion& c) {
  if (c.stream) SDL_FreeAudioStream(c.stream);
  if (c.wav) SDL_FreeWAV(c.wav);
  c.stream = nullptr;
  c.wav = nullptr;
}

int AudioSystem::StartChannel(AudioSource& source, const AudioClip& clip, bool loop, float volume) {
  if (!device_) return -1;
  if (clip.length() >= kKeptDecodedSeconds && !chunks_.contains(clip.id())) {
    Convert(source, clip);
    return -1;  // Finish gives it its channel
  }
  Mix_Chunk* chunk = Chunk(clip);
  if (!chunk) return -1;
  // -1 takes the first free channel and fails when all are busy; the last argument counts repeats,
  // so 0 plays once.
  const int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
  if (channel < 0 || channel >= static_cast<int>(owners_.size())) return -1;
  owners_[static_cast<size_t>(channel)] = &source;
  clipOfChannel_[static_cast<size_t>(channel)] = clip.id();
  // The mixer keeps a channel's volume between sounds, so it is set at each start.
  Mix_Volume(channel, MixVolume(volume));
  return channel;
}

void AudioSystem::StopChannel(int channel, const AudioSource& source) {
  // A channel that finished on its own may already sound for someone else.
  if (!Owns(channel, source)) return;
  Mix_HaltChannel(channel);
  owners_[static_cast<size_t>(channel)] = nullptr;
  ReleaseUnplayed(clipOfChannel_[static_cast<size_t>(channel)]);
}

void AudioSystem::PauseChannel(int channel, const AudioSource& source, bool paused) {
  if (!Owns(channel, source)) return;
  if (paused)
    Mix_Pause(channel);
  else
    Mix_Resume(channel);
}

void AudioSystem::SetChannelVolume(int channel, const AudioSource& source, float volume) {
  if (Owns(channel, source)) Mix_Volume(channel, MixVolume(volume));
}

void AudioSystem::ApplyMasterVolume(float volume) {
  if (device_) Mix_MasterVolume(MixVolume(volume));
}

float AudioListener::volume() { return g_listenerVolume; }

// Kept in a global, so it holds without a World and reaches a device that opens later.
void AudioListener::SetVolume(float volume) {
  g_listenerVolume = std::clamp(volume, 0.0f, 1.0f);
  if (World* w = World::Current())
    if (AudioSystem* s = w->GetSystem<AudioSystem>()) s->ApplyMasterVolume(g_listenerVolume);
}

}  // namespace engine
