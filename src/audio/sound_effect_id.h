#pragma once
// The game's sound effects. The number of each is its index in SoundManager::ListSoundData, so
// the clip list is authored in this order.

#include <cstdint>
#include <string_view>
#include <utility>

#include "data/game_types.h"

namespace quillbox {

enum class SoundEffectId : std::int32_t {
  blade = 0,
  Bonus = 1,
  Dog1 = 2,
  Dog2 = 3,
  firework = 4,
  firework2 = 5,
  firework3 = 6,
  firework4 = 7,
  firework5 = 8,
  general_button = 9,
  IsLand = 10,
  Jump1 = 11,
  Jump2 = 12,
  Jump3 = 13,
  Jump4 = 14,
  Run_foot_Step = 15,
  Run_foot_Step2 = 16,
  Warning = 17,
  yeah = 18,
};

template <>
struct EnumNames<SoundEffectId> {
  static constexpr std::pair<SoundEffectId, std::string_view> values[] = {
      {SoundEffectId::blade, "blade"},
      {SoundEffectId::Bonus, "Bonus"},
      {SoundEffectId::Dog1, "Dog1"},
      {SoundEffectId::Dog2, "Dog2"},
      {SoundEffectId::firework, "firework"},
      {SoundEffectId::firework2, "firework2"},
      {SoundEffectId::firework3, "firework3"},
      {SoundEffectId::firework4, "firework4"},
      {SoundEffectId::firework5, "firework5"},
      {SoundEffectId::general_button, "general_button"},
      {SoundEffectId::IsLand, "IsLand"},
      {SoundEffectId::Jump1, "Jump1"},
      {SoundEffectId::Jump2, "Jump2"},
      {SoundEffectId::Jump3, "Jump3"},
      {SoundEffectId::Jump4, "Jump4"},
      {SoundEffectId::Run_foot_Step, "Run_foot_Step"},
      {SoundEffectId::Run_foot_Step2, "Run_foot_Step2"},
      {SoundEffectId::Warning, "Warning"},
      {SoundEffectId::yeah, "yeah"},
  };
};

inline constexpr int kSoundEffectCount = 19;

// The music loops follow the effects in the sound manager's clip list: one per map, one for
// boss fights.
inline constexpr SoundEffectId kMusicMap1 = static_cast<SoundEffectId>(kSoundEffectCount);
inline constexpr SoundEffectId kMusicMap2 = static_cast<SoundEffectId>(kSoundEffectCount + 1);
inline constexpr SoundEffectId kMusicMap3 = static_cast<SoundEffectId>(kSoundEffectCount + 2);
inline constexpr SoundEffectId kMusicBoss = static_cast<SoundEffectId>(kSoundEffectCount + 3);
inline constexpr int kMusicClipCount = 4;

}  // namespace quillbox
