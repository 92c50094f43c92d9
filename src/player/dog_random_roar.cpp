/*
 * Runs one coroutine that waits a random time, sets the roar trigger and starts over. The bark is
 * rolled separately in DogRoar, so a roar can be silent.
 */
#include "player/dog_random_roar.h"

#include "audio/sound_manager.h"
#include "engine/base/random.h"

namespace quillbox {

void DogRandomRoar::Start() {
  animator = GetComponent<engine::Animator>();
  StartCoroutine(RandomRoar(), ROUTINE_NAME);
}

void DogRandomRoar::DogRoar() {
  // Rolls below 40 bark.
  if (engine::Random::Range(0, 100) < BARK_CHANCE) SoundManager::PlaySoundDog();
}

float DogRandomRoar::GetTimeRandom() const { return engine::Random::Range(timeMin, timeMax); }

engine::Routine DogRandomRoar::RandomRoar() {
  while (true) {
    co_await engine::WaitForSeconds{GetTimeRandom()};
    if (!animator) co_return;  // no state machine: the dog stays quiet
    animator->SetTrigger(TRIGGER_ROAR);
  }
}

}  // namespace quillbox
