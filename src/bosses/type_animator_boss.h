#pragma once
// The boss's animation vocabulary: each value names a trigger of the boss's state machine (the
// trigger's name is the value's name), the attack an animation releases and the state a
// Boss1StateMachineAnimation reports when it is left.

#include <cstdint>
#include <string_view>
#include <utility>

#include "data/game_types.h"

namespace quillbox {

enum class TypeAnimatorBoss : std::int32_t {
  FireLeft = 0,
  FireRight = 1,
  FireBoth = 2,
  FireSpecial = 3,
  FireMultiFollowBullet = 4,
  CollapeAndDrop = 5,
  CollapeAndDropReset = 6,  // set by the animation content only
  ThrowMace = 7,
  ThrowMaceReset = 8,  // set by the returning mace
  Intro = 9,
  IntroReset = 10,  // leaving this state ends the intro
  High_Level_4_Bullet = 11,
  High_Level_3_Bullet = 12,
  High_Level_2_Big_Bullet = 13,  // never chosen
  Boss1Crazy = 14,               // the death
  Length = 15,                   // count of the values above
};

template <>
struct EnumNames<TypeAnimatorBoss> {
  static constexpr std::pair<TypeAnimatorBoss, std::string_view> values[] = {
      {TypeAnimatorBoss::FireLeft, "FireLeft"},
      {TypeAnimatorBoss::FireRight, "FireRight"},
      {TypeAnimatorBoss::FireBoth, "FireBoth"},
      {TypeAnimatorBoss::FireSpecial, "FireSpecial"},
      {TypeAnimatorBoss::FireMultiFollowBullet, "FireMultiFollowBullet"},
      {TypeAnimatorBoss::CollapeAndDrop, "CollapeAndDrop"},
      {TypeAnimatorBoss::CollapeAndDropReset, "CollapeAndDropReset"},
      {TypeAnimatorBoss::ThrowMace, "ThrowMace"},
      {TypeAnimatorBoss::ThrowMaceReset, "ThrowMaceReset"},
      {TypeAnimatorBoss::Intro, "Intro"},
      {TypeAnimatorBoss::IntroReset, "IntroReset"},
      {TypeAnimatorBoss::High_Level_4_Bullet, "High_Level_4_Bullet"},
      {TypeAnimatorBoss::High_Level_3_Bullet, "High_Level_3_Bullet"},
      {TypeAnimatorBoss::High_Level_2_Big_Bullet, "High_Level_2_Big_Bullet"},
      {TypeAnimatorBoss::Boss1Crazy, "Boss1Crazy"},
      {TypeAnimatorBoss::Length, "Length"},
  };
};

}  // namespace quillbox
