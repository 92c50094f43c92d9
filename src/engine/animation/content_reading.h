#pragma once
// Small readers shared by the clip and controller loaders: lists of objects and required
// fields, with errors that name the field path.

#include <string>

#include "engine/serialization/fields.h"

namespace engine::detail {

// Calls f(element, index) for each object of the list at `key`, inside the field path
// "key[i]". An absent list is empty, unless required.
template <class F>
void ForEachObjectIn(const Json& j, const char* key, ReadContext& ctx, bool required, F&& f) {
  auto it = j.find(key);
  ctx.Push(key);
  if (it == j.end() || it->is_null()) {
    if (required) ctx.Fail("missing");
  } else {
    if (!it->is_array()) ctx.Fail("expected a list");
    if (required && it->empty()) ctx.Fail("expected at least one entry");
    for (size_t i = 0; i < it->size(); ++i) {
      ctx.PushIndex(i);
      if (!(*it)[i].is_object()) ctx.Fail("expected an object");
      f((*it)[i], i);
      ctx.Pop();
    }
  }
  ctx.Pop();
}

template <class T>
void ReadRequired(const Json& j, const char* key, T& value, ReadContext& ctx) {
  if (!j.contains(key)) {
    ctx.Push(key);
    ctx.Fail("missing");
  }
  JsonFieldReader(j, ctx)(key, value);
}

inline std::string RequiredText(const Json& j, const char* key, ReadContext& ctx) {
  std::string value;
  ReadRequired(j, key, value, ctx);
  if (value.empty()) {
    ctx.Push(key);
    ctx.Fail("missing");
  }
  return value;
}

}  // namespace engine::detail
