#pragma once
// The words every part of the game shares: kinds of level objects, special items, bosses, maps,
// weapons, damage levels, revive state, character state, movement directions, scenes, the value
// record of collectible objects and a plain rectangle.
//
// All enumerations are 32-bit integers whose numbers are stored in the level data file and the
// save file: they must never change. Several are also used by name (template names, scene
// names, analytics event names), so each has its exact value names here.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <utility>

#include "engine/serialization/field_declaration.h"

namespace quillbox {

enum class TypeItem : std::int32_t {
  Star = 0,
  Live = 1,
  Barrier = 2,
  Ground = 3,
  BarrierMove = 4,
  BarrierMoveVertical = 5,
  Rope_Hammer = 6,
  Spring = 7,
  Bird = 8,
  Thorns = 9,
  Special_Item = 10,
};

enum class TypeSpecialItem : std::int32_t {
  None = 0,
  Add_5_Live = 1,
  Freeze = 2,
  Big_Scale = 3,
  Throught = 4,
  More_Score = 5,
  Attack_Boss = 6,
  Attack_Boss1 = 7,
  Attack_Boss2 = 8,
  Attack_Boss3 = 9,
  Attack_Boss4 = 10,
};

// Not in family order: Boss3_Normal is 5 and Boss2_High is 6.
enum class TypeBoss : std::int32_t {
  Normal = 0,  // no boss
  Boss1_Low = 1,
  Boss1_Normal = 2,
  Boss1_High = 3,
  Boss2_Low = 4,
  Boss3_Normal = 5,
  Boss2_High = 6,
};

enum class TypeMap : std::int32_t { Map_1 = 0, Map_2 = 1, Map_3 = 2, Map_4 = 3, Map_5 = 4, Map_6 = 5 };

enum class TypeWapons : std::int32_t { SWORD_WOOD = 0, SWORD_METAL = 1 };

// Also the position of the level in a weapon's upgrade ladder.
enum class TypeDameUpgrade : std::int32_t { Dame_0 = 0, Dame_1 = 1, Dame_2 = 2, Dame_3 = 3, Dame_4 = 4, Dame_5 = 5 };

enum class TypeRevive : std::int32_t {
  CAN_REVIVE = 0,     // no revive offered in this run
  SHOWN_REVIVE = 1,   // offered: losing the last life again ends the run
  REWARD_REVIVE = 2,  // paid for by a rewarded video
};

enum class TypeCharacter : std::int32_t { Idle = 0, Run = 1, Jump = 2, Dead = 3 };

enum class TypeMoveTransform : std::int32_t {
  Move_Horizontal_To_Left = 0,
  Move_Vertical_To_Up = 1,
  Move_Horizontal_To_Right = 2,
  Move_Vertical_To_Bottom = 3,
};

// The name of a value is the name of the scene loaded for it; None marks "not switched yet".
enum class TypeNameScene : std::int32_t { None = 0, Start = 1, MainGame = 2 };

// Value record every collectible or touchable level object carries. Only values above 0 count.
struct Item {
  TypeItem type = TypeItem::Star;
  std::int32_t score = 0;
  std::int32_t live = 0;
  std::int32_t energy = 0;

  template <class V>
  void Fields(V& v) {
    QB_FIELD(v, type);
    QB_FIELD(v, score);
    QB_FIELD(v, live);
    QB_FIELD(v, energy);
  }
  bool operator==(const Item&) const = default;
};

// A rectangle in world units, filled from a UI rectangle's corners.
struct DataRangeRect {
  float minX = 0;
  float maxX = 0;
  float minY = 0;
  float maxY = 0;
  bool operator==(const DataRangeRect&) const = default;
};

// --- value names ----------------------------------------------------------------------------

template <class E>
struct EnumNames;

#define QB_ENUM_NAMES(E, ...)                                                 \
  template <>                                                                 \
  struct EnumNames<E> {                                                       \
    static constexpr std::pair<E, std::string_view> values[] = {__VA_ARGS__}; \
  };

QB_ENUM_NAMES(TypeItem, {TypeItem::Star, "Star"}, {TypeItem::Live, "Live"}, {TypeItem::Barrier, "Barrier"},
              {TypeItem::Ground, "Ground"}, {TypeItem::BarrierMove, "BarrierMove"},
              {TypeItem::BarrierMoveVertical, "BarrierMoveVertical"}, {TypeItem::Rope_Hammer, "Rope_Hammer"},
              {TypeItem::Spring, "Spring"}, {TypeItem::Bird, "Bird"}, {TypeItem::Thorns, "Thorns"},
              {TypeItem::Special_Item, "Special_Item"})
QB_ENUM_NAMES(TypeSpecialItem, {TypeSpecialItem::None, "None"}, {TypeSpecialItem::Add_5_Live, "Add_5_Live"},
              {TypeSpecialItem::Freeze, "Freeze"}, {TypeSpecialItem::Big_Scale, "Big_Scale"},
              {TypeSpecialItem::Throught, "Throught"}, {TypeSpecialItem::More_Score, "More_Score"},
              {TypeSpecialItem::Attack_Boss, "Attack_Boss"}, {TypeSpecialItem::Attack_Boss1, "Attack_Boss1"},
              {TypeSpecialItem::Attack_Boss2, "Attack_Boss2"}, {TypeSpecialItem::Attack_Boss3, "Attack_Boss3"},
              {TypeSpecialItem::Attack_Boss4, "Attack_Boss4"})
QB_ENUM_NAMES(TypeBoss, {TypeBoss::Normal, "Normal"}, {TypeBoss::Boss1_Low, "Boss1_Low"},
              {TypeBoss::Boss1_Normal, "Boss1_Normal"}, {TypeBoss::Boss1_High, "Boss1_High"},
              {TypeBoss::Boss2_Low, "Boss2_Low"}, {TypeBoss::Boss3_Normal, "Boss3_Normal"},
              {TypeBoss::Boss2_High, "Boss2_High"})
QB_ENUM_NAMES(TypeMap, {TypeMap::Map_1, "Map_1"}, {TypeMap::Map_2, "Map_2"}, {TypeMap::Map_3, "Map_3"},
              {TypeMap::Map_4, "Map_4"}, {TypeMap::Map_5, "Map_5"}, {TypeMap::Map_6, "Map_6"})
QB_ENUM_NAMES(TypeWapons, {TypeWapons::SWORD_WOOD, "SWORD_WOOD"}, {TypeWapons::SWORD_METAL, "SWORD_METAL"})
QB_ENUM_NAMES(TypeDameUpgrade, {TypeDameUpgrade::Dame_0, "Dame_0"}, {TypeDameUpgrade::Dame_1, "Dame_1"},
              {TypeDameUpgrade::Dame_2, "Dame_2"}, {TypeDameUpgrade::Dame_3, "Dame_3"},
              {TypeDameUpgrade::Dame_4, "Dame_4"}, {TypeDameUpgrade::Dame_5, "Dame_5"})
QB_ENUM_NAMES(TypeRevive, {TypeRevive::CAN_REVIVE, "CAN_REVIVE"}, {TypeRevive::SHOWN_REVIVE, "SHOWN_REVIVE"},
              {TypeRevive::REWARD_REVIVE, "REWARD_REVIVE"})
QB_ENUM_NAMES(TypeCharacter, {TypeCharacter::Idle, "Idle"}, {TypeCharacter::Run, "Run"}, {TypeCharacter::Jump, "Jump"},
              {TypeCharacter::Dead, "Dead"})
QB_ENUM_NAMES(TypeMoveTransform, {TypeMoveTransform::Move_Horizontal_To_Left, "Move_Horizontal_To_Left"},
              {TypeMoveTransform::Move_Vertical_To_Up, "Move_Vertical_To_Up"},
              {TypeMoveTransform::Move_Horizontal_To_Right, "Move_Horizontal_To_Right"},
              {TypeMoveTransform::Move_Vertical_To_Bottom, "Move_Vertical_To_Bottom"})
QB_ENUM_NAMES(TypeNameScene, {TypeNameScene::None, "None"}, {TypeNameScene::Start, "Start"},
              {TypeNameScene::MainGame, "MainGame"})
#undef QB_ENUM_NAMES

// The value's name exactly as written above; for a number no value has, the number as text
// would be misleading, so it is empty.
template <class E>
constexpr std::string_view ToName(E value) {
  for (const auto& [v, name] : EnumNames<E>::values)
    if (v == value) return name;
  return {};
}

template <class E>
constexpr std::optional<E> FromName(std::string_view name) {
  for (const auto& [v, n] : EnumNames<E>::values)
    if (n == name) return v;
  return std::nullopt;
}

// True when the number is one of the enumeration's values (files may hold any integer).
template <class E>
constexpr bool IsDefined(E value) {
  return !ToName(value).empty();
}

template <class E>
constexpr auto AllValues() {
  std::array<E, std::size(EnumNames<E>::values)> all{};
  for (size_t i = 0; i < all.size(); ++i) all[i] = EnumNames<E>::values[i].first;
  return all;
}

// The values and their names as an inspector offers them (engine/ui/field_inspector.h finds
// this by the enumeration's namespace).
template <class E>
requires requires { EnumNames<E>::values; }
constexpr std::span<const std::pair<E, std::string_view>> EnumChoices(E) { return EnumNames<E>::values; }

// A boss whose kind's name contains "High" is a last boss: beating it wins the run.
constexpr bool IsLastBoss(TypeBoss boss) { return ToName(boss).find("High") != std::string_view::npos; }

}  // namespace quillbox
