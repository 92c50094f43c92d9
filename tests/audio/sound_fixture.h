#pragma once
// A headless world with fresh preferences, the class-wide sound state reset, and helpers to find
// what is sounding.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/audio_helper.h"
#include "audio/sound_manager.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/base/random.h"
#include "engine/core/template_asset.h"
#include "engine/platform/preferences.h"
#include "engine/platform/resources.h"
#include "support/headless_world.h"

namespace quillbox::testing_sound {

class SoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SoundManager::SetInstance(nullptr);
    SoundManager::isPlayJump1 = false;
    SoundManager::isPlayDog1 = false;
    engine::AudioListener::SetVolume(1);
    engine::Random::InitState(11);
  }
  void TearDown() override {
    SoundManager::SetInstance(nullptr);
    engine::AudioListener::SetVolume(1);
  }

  static engine::Asset<engine::AudioClip> Sound(const std::string& name) {
    return engine::Asset<engine::AudioClip>::Load("sounds/" + name + ".wav");
  }
  static void SetSoundOn(bool on) { engine::PlayerPrefs::SetInt(SoundManager::SOUND_ON_KEY, on ? 1 : 0); }

  // The sound manager as the scenes carry it.
  SoundManager& MakeManager() {
    auto prefab = engine::Resources::Require<engine::TemplateAsset>("prefabs/SoundManager");
    return *w->Instantiate(*prefab)->GetComponent<SoundManager>();
  }

  // Play objects that are not on their way out, oldest first.
  std::vector<engine::GameObject*> PlayObjects() {
    std::vector<engine::GameObject*> out;
    for (engine::GameObject* g : w->AllObjects())
      if (g->name() == AudioHelper::PLAY_OBJECT_NAME && !g->destroyRequested()) out.push_back(g);
    return out;
  }
  static const engine::AudioSource& SourceOf(const engine::GameObject& g) {
    return *g.GetComponent<engine::AudioSource>();
  }
  static std::string ClipNameOf(const engine::GameObject& g) { return SourceOf(g).clip->name(); }

  testing_support::TempDataDir data;
  testing_support::HeadlessWorld w{0.02f};
};

}  // namespace quillbox::testing_sound
