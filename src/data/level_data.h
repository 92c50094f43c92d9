#pragma once
// The level data file: every level of the game in play order, each a list of placed objects.
//
// Written compactly as {"data":[{"typeBoss":0,"name":"..","listItem":[..],"scoreBonus":0},..]};
// an item is {"type","typeSpecialItem","localPosition","localScale","localRotation",
// "animatorPosition"}. Keys are matched by name when read, a missing key keeps the default, and
// enumerations are their integer values.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/game_types.h"
#include "engine/base/math.h"
#include "engine/serialization/fields.h"

namespace engine {
class GameObject;
}

namespace quillbox {

// Half the width of one screen of play, in world units: a level's objects stand within x
// -8.45 .. 8.45 of its root.
inline constexpr float kLevelHalfWidth = 8.45f;

// Movement settings of a moving level object, copied to and from its movement component.
struct JsAnimatorPosition {
  TypeMoveTransform type = TypeMoveTransform::Move_Horizontal_To_Left;
  bool isMoveByTween = false;
  float delta = 0;
  float timeToMove = 0;
  bool flipAtFirstTime = false;

  template <class V>
  void Fields(V& v) {
    QB_FIELD(v, type, .label = "Moves");
    QB_FIELD(v, isMoveByTween, .label = "By tween");
    // A leg longer than the screen is wide leaves it.
    QB_FIELD(v, delta, .label = "Distance", .unit = "units", .min = 0, .max = 2 * kLevelHalfWidth, .step = 0.5);
    // 0 for an object that does not move; the shipped movers take 1.2 .. 2.5.
    QB_FIELD(v, timeToMove, .label = "Duration", .unit = "s", .min = 0, .max = 60, .step = 0.1);
    QB_FIELD(v, flipAtFirstTime, .label = "Flip first");
  }
  bool operator==(const JsAnimatorPosition&) const = default;
};

// One object placed in a level.
struct JsItemData {
  TypeItem type = TypeItem::Star;
  TypeSpecialItem typeSpecialItem = TypeSpecialItem::None;
  engine::Vector3 localPosition{};
  engine::Vector3 localScale{1, 1, 1};
  engine::Quaternion localRotation{};
  // Empty only for an item read from a file that leaves the key out: the created object then
  // keeps its template's movement values. Written as the default values when empty, so the file
  // always holds the key.
  std::optional<JsAnimatorPosition> animatorPosition;

  JsItemData() = default;  // a star at the origin, unscaled, without movement settings

  // Takes the kind and the object's local pose, and the settings of the first movement
  // component and special-item carrier found on the object or its children (hidden ones too:
  // what a level holds must not depend on what is shown at the moment). Without a movement
  // component the record holds the default movement values.
  static JsItemData FromObject(TypeItem type, const engine::GameObject& object);

  // Applies a record to a freshly created object: local position, scale and rotation, in that
  // order, then the movement settings (when the record has them) and the special item onto the
  // first such components found. Returns the same object.
  static engine::GameObject& SetDataToObject(const JsItemData& item, engine::GameObject& object);

  template <class V>
  void Fields(V& v) {
    QB_FIELD(v, type, .label = "Kind");
    QB_FIELD(v, typeSpecialItem, .label = "Carries");
    // On the screen: each component within its half width (a hammer's pivot may stand above the
    // top edge, 4.75).
    QB_FIELD(v, localPosition, .label = "Position", .unit = "units", .min = -kLevelHalfWidth, .max = kLevelHalfWidth);
    // At most a screen wide: one ground piece may make the whole floor. Negative mirrors.
    QB_FIELD(v, localScale, .label = "Scale", .min = -2 * kLevelHalfWidth, .max = 2 * kLevelHalfWidth);
    QB_FIELD(v, localRotation, .label = "Rotation");
    QB_FIELD(v, animatorPosition, .label = "Movement");
  }
  bool operator==(const JsItemData&) const = default;
};

struct LevelSourceText;

// One level: one screen of play.
struct JsLevelData {
  TypeBoss typeBoss = TypeBoss::Normal;  // Normal: no boss
  std::string name;
  std::vector<JsItemData> listItem;
  std::int32_t scoreBonus = 0;  // energy and bonus stars paid when this level's boss dies

  JsLevelData() = default;  // an empty level without a boss
  // A level without a boss, its items in placing order.
  JsLevelData(std::string name_, std::vector<JsItemData> items, std::int32_t bonus)
      : name(std::move(name_)), listItem(std::move(items)), scoreBonus(bonus) {}

  template <class V>
  void Fields(V& v) {
    QB_FIELD(v, typeBoss, .label = "Boss");
    QB_FIELD(v, name, .label = "Name");
    QB_FIELD(v, listItem, .label = "Items");
    // Paid as that many flying stars, 0.02 s apart: past a few hundred the show drags on.
    QB_FIELD(v, scoreBonus, .label = "Bonus", .min = 0, .max = 500, .step = 5);
  }
  // The text the level was read from, when read by LevelDataFile::ParseKeepingText; not a value
  // of the level, so not compared.
  std::shared_ptr<const LevelSourceText> sourceText;

  bool operator==(const JsLevelData& o) const {
    return typeBoss == o.typeBoss && name == o.name && listItem == o.listItem && scoreBonus == o.scoreBonus;
  }
};

// A level as its file held it: a level still equal to what it was read as is written back as
// this text, so values the records cannot hold (an unknown key, a setting the item's kind has
// no use for, a number's own spelling) stay as the designer left them.
struct LevelSourceText {
  std::string text;    // the level's object, as in the file
  JsLevelData asRead;  // what that text reads as
  // The whole file the level came from and the level's place in it: a file read and written
  // again unchanged is the same file, separators and all.
  std::shared_ptr<const std::string> file;
  size_t index = 0, count = 0;
};

// Root of the file.
struct JsAllDataLevel {
  std::vector<JsLevelData> data;

  JsAllDataLevel() = default;  // no level (Parse refuses such a file)
  explicit JsAllDataLevel(std::vector<JsLevelData> levels) : data(std::move(levels)) {}

  template <class V>
  void Fields(V& v) {
    QB_FIELD(v, data);
  }
  bool operator==(const JsAllDataLevel&) const = default;
};

// Reading and writing the file as a whole.
class LevelDataFile {
 public:
  // A level data file to read in place of the shipped text asset (the program's --levels);
  // empty for none.
  static void SetOverrideFile(std::string file);
  // The text of the override file when one is set, else of the text asset `asset`, and the
  // name to report it by. Throws engine::FieldError naming the file when it is missing or
  // unreadable.
  struct Text {
    std::string text;
    std::string source;
  };
  static Text Read(const std::string& asset);
  // Read, then Parse.
  static JsAllDataLevel Load(const std::string& asset);
  // Parses and checks the text: it must be JSON of the records above, hold at least one level,
  // and every enumeration must hold one of its values. Throws engine::FieldError naming
  // `source` and the line and column (bad text) or the field (bad value).
  static JsAllDataLevel Parse(const std::string& text, const std::string& source);
  // Parse, each level keeping the text it was read from (for an editor: Write gives back every
  // level not changed since as it was). A file not in the written shape ({"data": [...]} and
  // nothing else) keeps no texts.
  static JsAllDataLevel ParseKeepingText(const std::string& text, const std::string& source);
  // The compact JSON text of the file; a level equal to the text it was read from is that text,
  // and the levels of a whole file read and not changed give back that file. A value Parse would
  // refuse (NaN, an infinity) throws engine::FieldError naming its field: no file is written
  // that cannot be read back.
  static std::string Write(const JsAllDataLevel& levels);
};

}  // namespace quillbox

namespace engine {

// Movement settings that may be absent: a missing key or null keeps them absent; absent ones
// are written as the default values.
template <>
struct FieldCodec<std::optional<quillbox::JsAnimatorPosition>> {
  static void Read(const Json& j, std::optional<quillbox::JsAnimatorPosition>& v, ReadContext& ctx) {
    if (j.is_null()) {
      v.reset();
      return;
    }
    quillbox::JsAnimatorPosition value;
    FieldCodec<quillbox::JsAnimatorPosition>::Read(j, value, ctx);
    v = value;
  }
  static Json Write(const std::optional<quillbox::JsAnimatorPosition>& v, WriteContext& ctx) {
    return FieldCodec<quillbox::JsAnimatorPosition>::Write(v.value_or(quillbox::JsAnimatorPosition{}), ctx);
  }
};

}  // namespace engine
