#include "data/level_data.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <optional>
#include <string_view>
#include <thread>
#include <vector>

#include "data/content_check.h"
#include "data/movement_settings.h"
#include "data/special_item_carrier.h"
#include "engine/base/files.h"
#include "engine/base/number_text.h"
#include "engine/base/threads.h"
#include "engine/core/game_object.h"
#include "engine/platform/resources.h"
#include "engine/serialization/fields_text_reader.h"

namespace quillbox {

namespace {

std::string& OverrideFileSlot() {
  static std::string file;
  return file;
}

// The texts of the levels of a file in the shape the game writes, {"data": [{...}, ...]} with
// nothing else and no level nested deeper than kShallow; empty for any other shape, which is
// then read as one text (and gets its messages and warnings as usual).
constexpr int kShallow = 32;
std::vector<std::string_view> LevelTexts(std::string_view text) {
  size_t i = 0;
  auto space = [&] {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r')) ++i;
  };
  auto take = [&](std::string_view what) {
    space();
    if (text.substr(i, what.size()) != what) return false;
    i += what.size();
    return true;
  };
  std::vector<std::string_view> levels;
  if (!take("{") || !take("\"data\"") || !take(":") || !take("[")) return {};
  if (take("]")) return take("}") && (space(), i == text.size()) ? levels : std::vector<std::string_view>{};
  for (;;) {
    space();
    if (i >= text.size() || text[i] != '{') return {};
    const size_t start = i;
    int depth = 0;
    for (; i < text.size(); ++i) {
      const char c = text[i];
      if (c == '"') {
        for (++i; i < text.size() && text[i] != '"'; ++i)
          if (text[i] == '\\') ++i;
      } else if (c == '{' || c == '[') {
        if (++depth > kShallow) return {};
      } else if ((c == '}' || c == ']') && --depth == 0) {
        break;
      }
    }
    if (i >= text.size()) return {};
    levels.push_back(text.substr(start, ++i - start));
    if (take(",")) continue;
    if (take("]") && take("}")) break;
    return {};
  }
  space();
  return i == text.size() ? levels : std::vector<std::string_view>{};
}

// A large file's levels read side by side, a share per thread; nothing when a level cannot be
// read quietly (a fault, a key no field has): the file is then read as one text, which says so
// with the line and column in the whole file.
constexpr size_t kLevelsForThreads = 512;
constexpr unsigned kMostThreads = 4;
std::optional<JsAllDataLevel> ReadLevelsSideBySide(const std::string& text, const std::string& source) {
  const std::vector<std::string_view> parts = LevelTexts(text);
  if (parts.size() < kLevelsForThreads) return std::nullopt;
  const unsigned threads = engine::Threads::SideBySide(kMostThreads);
  std::vector<JsLevelData> levels(parts.size());
  std::atomic<bool> failed{false};
  auto read = [&](size_t from, size_t to) {
    try {
      for (size_t k = from; k < to && !failed; ++k)
        if (!engine::ReadFieldsFromTextQuietly(parts[k], levels[k], source)) failed = true;
    } catch (const engine::FieldError&) {
      failed = true;
    }
  };
  std::vector<std::thread> workers;
  const size_t share = (parts.size() + threads - 1) / threads;
  for (unsigned t = 1; t < threads; ++t)
    workers.emplace_back(read, std::min(parts.size(), t * share), std::min(parts.size(), (t + 1) * share));
  read(0, std::min(parts.size(), share));
  for (std::thread& w : workers) w.join();
  if (failed) return std::nullopt;
  return JsAllDataLevel(std::move(levels));
}

}  // namespace

JsItemData JsItemData::FromObject(TypeItem type, const engine::GameObject& object) {
  JsItemData item;
  item.type = type;
  const engine::Transform& t = object.transform();
  item.localPosition = t.localPosition();
  item.localScale = t.localScale();
  item.localRotation = t.localRotation();
  item.animatorPosition = JsAnimatorPosition{};
  if (const auto* movement = object.GetComponentInChildren<IMovementSettings>(true))
    item.animatorPosition = movement->GetMovementSettings();
  if (const auto* carrier = object.GetComponentInChildren<ISpecialItemCarrier>(true))
    item.typeSpecialItem = carrier->SpecialItem();
  return item;
}

engine::GameObject& JsItemData::SetDataToObject(const JsItemData& item, engine::GameObject& object) {
  engine::Transform& t = object.transform();
  t.SetLocalPosition(item.localPosition);
  t.SetLocalScale(item.localScale);
  t.SetLocalRotation(item.localRotation);
  if (item.animatorPosition) {
    if (auto* movement = object.GetComponentInChildren<IMovementSettings>(true))
      movement->SetMovementSettings(*item.animatorPosition);
  }
  if (auto* carrier = object.GetComponentInChildren<ISpecialItemCarrier>(true))
    carrier->SetSpecialItem(item.typeSpecialItem);
  return object;
}

void LevelDataFile::SetOverrideFile(std::string file) { OverrideFileSlot() = std::move(file); }

LevelDataFile::Text LevelDataFile::Read(const std::string& asset) {
  const std::string& file = OverrideFileSlot();
  if (!file.empty()) {
    auto text = engine::Files::ReadAllText(file);
    if (!text) throw engine::FieldError(file + ": the level data file could not be read");
    return {std::move(*text), file};
  }
  auto text = engine::Resources::LoadText(asset);
  if (!text)
    throw engine::FieldError(asset + ": the level data file is missing (" + engine::Resources::PathOf(asset) + ")");
  return {std::move(*text), asset};
}

JsAllDataLevel LevelDataFile::Load(const std::string& asset) {
  const Text file = Read(asset);
  return Parse(file.text, file.source);
}

JsAllDataLevel LevelDataFile::Parse(const std::string& text, const std::string& source) {
  // Read straight from the text: a file of a thousand levels is read before every run.
  std::optional<JsAllDataLevel> sideBySide = ReadLevelsSideBySide(text, source);
  JsAllDataLevel levels = sideBySide ? std::move(*sideBySide) : engine::FromJsonText<JsAllDataLevel>(text, source);
  if (levels.data.empty()) throw engine::FieldError(source + ": holds no level (\"data\" is missing or empty)");

  for (size_t i = 0; i < levels.data.size(); ++i) {
    const JsLevelData& level = levels.data[i];
    auto at = [i](const std::string& rest) { return "data[" + std::to_string(i) + "]." + rest; };
    RequireDefined(
        level.typeBoss, source, [&] { return at("typeBoss"); }, "TypeBoss");
    for (size_t k = 0; k < level.listItem.size(); ++k) {
      const JsItemData& item = level.listItem[k];
      auto itemAt = [&, k](const char* field) { return at("listItem[" + std::to_string(k) + "]." + field); };
      RequireDefined(
          item.type, source, [&] { return itemAt("type"); }, "TypeItem");
      RequireDefined(
          item.typeSpecialItem, source, [&] { return itemAt("typeSpecialItem"); }, "TypeSpecialItem");
      if (item.animatorPosition)
        RequireDefined(
            item.animatorPosition->type, source, [&] { return itemAt("animatorPosition.type"); }, "TypeMoveTransform");
    }
  }
  return levels;
}

namespace {
// Floats in their shortest form: whole values as integers ("1", not "1.0") and others as the
// shortest decimal that reads back as the same float ("0.1", not "0.10000000149011612"). Any
// JSON number reads back into a float field, and the file is smaller and quicker to read.
void ShortenNumbers(engine::Json& j) {
  if (j.is_structured()) {
    for (auto& child : j) ShortenNumbers(child);
    return;
  }
  if (!j.is_number_float()) return;
  const double value = j.get<double>();
  if (!std::isfinite(value)) return;
  if (value == std::trunc(value) && std::fabs(value) < 9.0e15) {
    j = static_cast<std::int64_t>(value);
    return;
  }
  double shortest = value;
  engine::NumberText::Parse(engine::NumberText::Shortest(static_cast<float>(value)), shortest);
  j = shortest;
}
}  // namespace

JsAllDataLevel LevelDataFile::ParseKeepingText(const std::string& text, const std::string& source) {
  JsAllDataLevel levels = Parse(text, source);
  const std::vector<std::string_view> parts = LevelTexts(text);
  if (parts.size() != levels.data.size()) return levels;
  auto file = std::make_shared<const std::string>(text);
  for (size_t i = 0; i < parts.size(); ++i) {
    auto kept = std::make_shared<LevelSourceText>();
    kept->text = std::string(parts[i]);
    kept->asRead = levels.data[i];
    kept->file = file;
    kept->index = i;
    kept->count = parts.size();
    levels.data[i].sourceText = std::move(kept);
  }
  return levels;
}

namespace {
bool AsRead(const JsLevelData& level) { return level.sourceText && level == level.sourceText->asRead; }
}  // namespace

std::string LevelDataFile::Write(const JsAllDataLevel& levels) {
  const auto& data = levels.data;
  if (!data.empty() && data[0].sourceText) {
    const auto& file = data[0].sourceText->file;
    bool whole = data.size() == data[0].sourceText->count;
    for (size_t i = 0; whole && i < data.size(); ++i)
      whole = AsRead(data[i]) && data[i].sourceText->file == file && data[i].sourceText->index == i;
    if (whole) return *file;
  }
  // The root is {"data":[...]} written compactly: each level on its own gives the same text.
  std::string out = "{\"data\":[";
  for (size_t i = 0; i < data.size(); ++i) {
    if (i > 0) out += ',';
    if (AsRead(data[i])) {
      out += data[i].sourceText->text;
      continue;
    }
    engine::Json json = engine::ToJson(data[i]);
    ShortenNumbers(json);
    try {
      out += engine::WriteJsonText(json, "the level data file");
    } catch (const engine::FieldError&) {
      // Written as a whole, the message names the field from the root.
      engine::Json all = engine::ToJson(levels);
      ShortenNumbers(all);
      engine::WriteJsonText(all, "the level data file");
      throw;
    }
  }
  out += "]}";
  return out;
}

}  // namespace quillbox
