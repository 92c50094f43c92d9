#pragma once
// Small helpers shared by the data tests: stand-ins for the level-object components the level
// file converts, a weapon table built in code, and file helpers.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/data_wapons_asset.h"
#include "data/movement_settings.h"
#include "data/special_item_carrier.h"
#include "engine/base/files.h"
#include "engine/serialization/field_declaration.h"

namespace quillbox::testing_data {

class FakeMover : public IMovementSettings {
  QB_COMPONENT(FakeMover, IMovementSettings)

 public:
  JsAnimatorPosition settings;
  JsAnimatorPosition GetMovementSettings() const override { return settings; }
  void SetMovementSettings(const JsAnimatorPosition& s) override { settings = s; }

  template <class V>
  void Fields(V& v) {
    settings.Fields(v);
  }
};

class FakeCarrier : public ISpecialItemCarrier {
  QB_COMPONENT(FakeCarrier, ISpecialItemCarrier)

 public:
  TypeSpecialItem item = TypeSpecialItem::None;
  TypeSpecialItem SpecialItem() const override { return item; }
  void SetSpecialItem(TypeSpecialItem value) override { item = value; }

  template <class V>
  void Fields(V& v) {
    QB_FIELD(v, item);
  }
};

// A ladder whose step i costs prices[i] and deals 10 * (i + 1).
inline DataOneWapons Weapon(TypeWapons type, std::vector<int> prices) {
  DataOneWapons w;
  w.name = std::string(ToName(type));
  w.typeWapons = type;
  for (size_t i = 0; i < prices.size(); ++i)
    w.currenDame.listDameUpgrade.push_back({static_cast<TypeDameUpgrade>(i), prices[i], 10 * static_cast<int>(i + 1)});
  return w;
}

inline std::shared_ptr<DataWaponsAsset> Table(std::vector<DataOneWapons> weapons) {
  auto t = std::make_shared<DataWaponsAsset>();
  t->listDataWapons = std::move(weapons);
  t->Validate();
  return t;
}

inline void WriteFile(const std::string& path, const std::string& text) {
  ASSERT_TRUE(engine::Files::WriteAllTextAtomic(path, text)) << path;
}

inline std::string ReadFile(const std::string& path) { return engine::Files::ReadAllText(path).value_or("<missing>"); }

// Files in a folder whose names start with `prefix`.
inline std::vector<std::string> FilesStartingWith(const std::string& folder, const std::string& prefix) {
  std::vector<std::string> out;
  for (const std::string& f : engine::Files::ListFiles(folder))
    if (f.rfind(prefix, 0) == 0) out.push_back(f);
  return out;
}

}  // namespace quillbox::testing_data
