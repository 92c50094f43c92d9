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
  // 19-22 are the music loops (below). The effects added since follow them, so no earlier number
  // moves: the pick-ups one clip a step of their rising streak, then the single events.
  PickStar1 = 23,
  PickStar2 = 24,
  PickStar3 = 25,
  PickStar4 = 26,
  PickStar5 = 27,
  PickStar6 = 28,
  PickStar7 = 29,
  PickStar8 = 30,
  PickHeart1 = 31,
  PickHeart2 = 32,
  PickHeart3 = 33,
  PickHeart4 = 34,
  PickEnergy1 = 35,
  PickEnergy2 = 36,
  PickEnergy3 = 37,
  PickEnergy4 = 38,
  PickEnergy5 = 39,
  PickEnergy6 = 40,
  PickEnergy7 = 41,
  PickEnergy8 = 42,
  LifeLost = 43,
  BossShot = 44,
  BossLunge = 45,
  BossMace = 46,
  CountdownTick = 47,
  GameLost = 48,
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
      {SoundEffectId::PickStar1, "PickStar1"},
      {SoundEffectId::PickStar2, "PickStar2"},
      {SoundEffectId::PickStar3, "PickStar3"},
      {SoundEffectId::PickStar4, "PickStar4"},
      {SoundEffectId::PickStar5, "PickStar5"},
      {SoundEffectId::PickStar6, "PickStar6"},
      {SoundEffectId::PickStar7, "PickStar7"},
      {SoundEffectId::PickStar8, "PickStar8"},
      {SoundEffectId::PickHeart1, "PickHeart1"},
      {SoundEffectId::PickHeart2, "PickHeart2"},
      {SoundEffectId::PickHeart3, "PickHeart3"},
      {SoundEffectId::PickHeart4, "PickHeart4"},
      {SoundEffectId::PickEnergy1, "PickEnergy1"},
      {SoundEffectId::PickEnergy2, "PickEnergy2"},
      {SoundEffectId::PickEnergy3, "PickEnergy3"},
      {SoundEffectId::PickEnergy4, "PickEnergy4"},
      {SoundEffectId::PickEnergy5, "PickEnergy5"},
      {SoundEffectId::PickEnergy6, "PickEnergy6"},
      {SoundEffectId::PickEnergy7, "PickEnergy7"},
      {SoundEffectId::PickEnergy8, "PickEnergy8"},
      {SoundEffectId::LifeLost, "LifeLost"},
      {SoundEffectId::BossShot, "BossShot"},
      {SoundEffectId::BossLunge, "BossLunge"},
      {SoundEffectId::BossMace, "BossMace"},
      {SoundEffectId::CountdownTick, "CountdownTick"},
      {SoundEffectId::GameLost, "GameLost"},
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

// Steps of each pick-up streak, from its first clip on.
inline constexpr int kPickStarSteps = 8;
inline constexpr int kPickHeartSteps = 4;
inline constexpr int kPickEnergySteps = 8;
// Every clip of the sound manager's list: effects, music, then the effects added since.
inline constexpr int kSoundClipCount = static_cast<int>(SoundEffectId::GameLost) + 1;

}  // namespace quillbox
