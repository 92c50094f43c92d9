#pragma once
// Checks shared by the level file and the content tables: a failed check raises
// engine::FieldError naming the file and the field, so an authoring mistake stops the game at
// load with a message instead of surfacing in the middle of a run.

#include <string>
#include <string_view>
#include <type_traits>

#include "data/game_types.h"
#include "engine/serialization/fields.h"

namespace quillbox {

[[noreturn]] inline void FailContent(const std::string& source, const std::string& field, const std::string& what) {
  throw engine::FieldError(source + ": " + field + ": " + what);
}

// The number as text, also for a number no value has.
template <class E>
std::string EnumText(E value) {
  const std::string_view name = ToName(value);
  if (!name.empty()) return std::string(name);
  return std::to_string(static_cast<std::underlying_type_t<E>>(value));
}

// `field` is only built when the check fails.
template <class E, class FieldName>
void RequireDefined(E value, const std::string& source, FieldName&& field, std::string_view typeName) {
  if (IsDefined(value)) return;
  FailContent(
      source, field(),
      std::to_string(static_cast<std::underlying_type_t<E>>(value)) + " is not a " + std::string(typeName) + " value");
}

}  // namespace quillbox
