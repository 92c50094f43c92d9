#pragma once
// The values of a record that lie outside the ranges its fields declare (FieldHint min and
// max), nested records, lists and vector components included. Checks of authored files report
// these, so that a value an inspector refuses is also a problem in a file.

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/base/math.h"
#include "engine/serialization/field_declaration.h"
#include "engine/serialization/fields.h"

namespace engine {

struct FieldRangeProblem {
  std::string path;  // "animatorPosition.timeToMove", "localPosition.x", "combo[2].amount"
  std::string text;  // "75 s is outside 0 .. 60 s"
};

namespace detail {
class RangeWalker {
 public:
  RangeWalker(std::string prefix, std::vector<FieldRangeProblem>& out, std::vector<std::string_view> skip = {})
      : prefix_(std::move(prefix)), out_(out), skip_(std::move(skip)) {}

  template <class T>
  void operator()(const char* key, T& value, const FieldHint& hint = {}) {
    for (std::string_view s : skip_)
      if (s == key) return;
    Visit(prefix_ + key, value, hint);
  }

 private:
  template <class T>
  void Visit(const std::string& path, T& value, const FieldHint& hint) {
    if constexpr (std::is_arithmetic_v<T> && !std::is_same_v<T, bool>) {
      if (!hint.Allows(value)) out_.push_back({path, hint.OutsideText(value)});
    } else if constexpr (std::is_same_v<T, Vector2>) {
      Visit(path + ".x", value.x, hint);
      Visit(path + ".y", value.y, hint);
    } else if constexpr (std::is_same_v<T, Vector3>) {
      Visit(path + ".x", value.x, hint);
      Visit(path + ".y", value.y, hint);
      Visit(path + ".z", value.z, hint);
    } else if constexpr (HasFields<T>) {
      RangeWalker inner(path + ".", out_);
      value.Fields(inner);
    } else if constexpr (requires {
                           value.has_value();
                           *value;
                         }) {  // an optional
      if (value) Visit(path, *value, hint);
    } else if constexpr (requires {
                           value.size();
                           value[0];
                         } &&
                         !std::is_same_v<T, std::string>) {  // a list
      for (size_t i = 0; i < value.size(); ++i) Visit(path + "[" + std::to_string(i) + "]", value[i], hint);
    }
  }

  std::string prefix_;
  std::vector<FieldRangeProblem>& out_;
  std::vector<std::string_view> skip_;
};
}  // namespace detail

// Every value of `record` outside its field's range, in declaration order; top-level fields
// named in `skip` are left out (a caller that checks a list's elements by themselves).
template <class T>
std::vector<FieldRangeProblem> FieldsOutOfRange(const T& record, std::initializer_list<std::string_view> skip = {}) {
  std::vector<FieldRangeProblem> out;
  detail::RangeWalker walker({}, out, skip);
  const_cast<T&>(record).Fields(walker);  // Fields only hands the members out; nothing is written
  return out;
}

}  // namespace engine
