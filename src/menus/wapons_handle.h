#pragma once
// One weapon of a weapons table, held by its type and looked up whenever it is used, so that
// nothing keeps a pointer into the table from one frame to the next. The handle shares the
// table, which lasts as long as any handle to it.

#include <utility>

#include "data/data_wapons_asset.h"
#include "data/game_types.h"
#include "engine/platform/resources.h"

namespace quillbox {

class WaponsHandle {
 public:
  WaponsHandle() = default;
  // `type` must be in `table` (exactly once, as the table's checks make sure).
  WaponsHandle(engine::Asset<DataWaponsAsset> table, TypeWapons type) : table_(std::move(table)), type_(type) {}

  // The weapon's record, for the current call only; null for an empty handle.
  const DataOneWapons* Get() const { return table_ ? &table_->GetWapons(type_) : nullptr; }
  TypeWapons type() const { return type_; }
  explicit operator bool() const { return static_cast<bool>(table_); }

 private:
  engine::Asset<DataWaponsAsset> table_;
  TypeWapons type_{};
};

}  // namespace quillbox
