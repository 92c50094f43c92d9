/*
 * Looks up weapons and the steps of their damage ladders, and checks the table these lookups rest
 * on. Lookups by key go through ExactlyOne, while the top-level test and the step to the next
 * level count positions. The two agree because Validate insists that the step at position k has
 * level k. Validate also labels each ladder with its weapon, for the messages of later lookups.
 */
#include "data/data_wapons_asset.h"

#include "data/content_table.h"

namespace quillbox {

// The result must refer to the element inside listDameUpgrade, not to a copy, since
// GetNextDamageUpgrade works out a position from its address.
const DameUpgrade& ListDamesUpgrade::GetDameUpgrade(TypeDameUpgrade level) const {
  return ExactlyOne(
      listDameUpgrade, [level](const DameUpgrade& d) { return d.dameLevel == level; },
      TableName("ListDamesUpgrade", source), "dameLevel " + EnumText(level));
}

bool DataOneWapons::CheckDamageUpgradeIsMax(TypeDameUpgrade level) const {
  // With 6 steps, Dame_5 gives 6 == 5 + 1 and is the top; Dame_4 gives 6 == 5 and is not. A level
  // beyond the ladder's end also gives false.
  return static_cast<std::int64_t>(currenDame.listDameUpgrade.size()) == static_cast<std::int64_t>(level) + 1;
}

const DameUpgrade& DataOneWapons::GetCurrentDamageUpgrade(TypeDameUpgrade level) const {
  return currenDame.GetDameUpgrade(level);
}

const DameUpgrade& DataOneWapons::GetNextDamageUpgrade(TypeDameUpgrade level) const {
  const DameUpgrade& current = GetCurrentDamageUpgrade(level);
  const auto& steps = currenDame.listDameUpgrade;
  // The distance from the first element is the current position: Dame_2 in a full ladder is at 2,
  // so next is 3. With only 3 steps that is past the end and raises the error below.
  const size_t next = static_cast<size_t>(&current - steps.data()) + 1;
  if (next >= steps.size())
    throw TableLookupError(TableName("ListDamesUpgrade", currenDame.source) + ": no step after " + EnumText(level) +
                           ", the top level");
  return steps[next];
}

const DataOneWapons& DataWaponsAsset::GetWapons(TypeWapons type) const {
  return ExactlyOne(
      listDataWapons, [type](const DataOneWapons& w) { return w.typeWapons == type; },
      TableName("DataWaponsAsset", source), "typeWapons " + EnumText(type));
}

void DataWaponsAsset::Validate() {
  const std::string name = source.empty() ? std::string("DataWaponsAsset") : source;
  for (size_t i = 0; i < listDataWapons.size(); ++i) {
    DataOneWapons& w = listDataWapons[i];
    const std::string at = "listDataWapons[" + std::to_string(i) + "]";
    RequireDefined(
        w.typeWapons, name, [&] { return at + ".typeWapons"; }, "TypeWapons");
    RequirePictureExists(w.image, name, at + ".image");
    const auto& steps = w.currenDame.listDameUpgrade;
    const std::string ladder = at + ".currenDame.listDameUpgrade";
    // The upper bound is the number of TypeDameUpgrade values, so each k cast below is a defined
    // level.
    if (steps.empty() || steps.size() > AllValues<TypeDameUpgrade>().size())
      FailContent(name, ladder, "a ladder holds 1 to 6 steps, not " + std::to_string(steps.size()));
    for (size_t k = 0; k < steps.size(); ++k) {
      const std::string step = ladder + "[" + std::to_string(k) + "]";
      const auto expected = static_cast<TypeDameUpgrade>(k);
      // A ladder of Dame_0, Dame_2 fails at position 1, where Dame_1 is expected.
      if (steps[k].dameLevel != expected)
        FailContent(name, step + ".dameLevel",
                    "expected " + EnumText(expected) + " (steps in level order from Dame_0, without gaps), found " +
                        EnumText(steps[k].dameLevel));
      if (steps[k].money < 0) FailContent(name, step + ".money", "a price cannot be negative");
      if (steps[k].dame < 0) FailContent(name, step + ".dame", "damage cannot be negative");
    }
    // The ladder's source is not a field, so reading the file leaves it unset; it is filled in
    // here.
    w.currenDame.source = name + ", " + EnumText(w.typeWapons);
  }
  RequireUniqueKeys(
      listDataWapons, [](const DataOneWapons& w) { return w.typeWapons; }, name, "listDataWapons", "typeWapons");
}

}  // namespace quillbox

namespace engine {
std::shared_ptr<quillbox::DataWaponsAsset> AssetLoader<quillbox::DataWaponsAsset>::Load(const std::string& name,
                                                                                        const std::string& path) {
  return quillbox::LoadContentTable<quillbox::DataWaponsAsset>(name, path);
}
}  // namespace engine
