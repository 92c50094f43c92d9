#pragma once
// What a Fields body needs: QB_FIELD, which names a member once, and the hints a field may
// carry for the person editing it. How a body is read and written is told at the top of
// fields.h.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace engine {

// What a field means to a person editing it: the name shown, the unit, the range of values it
// takes and the step of its buttons. Files never hold hints: the JSON reader and writer pass
// them by; an inspector shows them and refuses a value out of range, and the checks of authored
// files (the level checks) report such a value. A range holds every number, bounds included,
// compared in the field's own type. For a vector the range holds each component. Designators go
// in this order.
struct FieldHint {
  std::string_view label;  // shown instead of the key
  std::string_view unit;   // "s", "units"
  std::optional<double> min;
  std::optional<double> max;
  double step = 0;  // 0: no step buttons

  template <class T>
  bool Allows(T value) const {
    if (min && !(value >= static_cast<T>(*min))) return false;  // NaN too
    if (max && !(value <= static_cast<T>(*max))) return false;
    return true;
  }
  // "0 .. 60 s", "at least 0 s", "at most 5"; empty without a range. Numbers are written in
  // the field's type, as the field would hold them.
  template <class T>
  std::string RangeText() const {
    return RangeTextOf(IsSingle<T>());
  }
  // "75 s is outside 0 .. 60 s", "-1 s is below 0 s", "7 is above 5".
  template <class T>
  std::string OutsideText(T value) const {
    return OutsideTextOf(static_cast<double>(value), IsSingle<T>());
  }
  // " s", or nothing without a unit.
  std::string UnitSuffix() const { return unit.empty() ? std::string() : " " + std::string(unit); }
  // The shortest text that reads back as the same number (as a float when `single`).
  static std::string NumberText(double value, bool single);

 private:
  template <class T>
  static constexpr bool IsSingle() {
    return std::is_same_v<T, float>;
  }
  std::string RangeTextOf(bool single) const;
  std::string OutsideTextOf(double value, bool single) const;
};

namespace detail {
// The key of a member named `name`: its identifier, less the '_' that marks a private member.
template <size_t N>
struct MemberKey {
  char text[N]{};
  consteval MemberKey(const char (&name)[N]) {
    for (size_t i = 0; i + 1 < N; ++i) {
      const char c = name[i];
      const bool identifier =
          c == '_' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (i > 0 && c >= '0' && c <= '9');
      if (!identifier) throw "QB_FIELD takes a member's name; write other keys out with v(\"key\", member)";
      text[i] = c;
    }
    if (N > 2 && text[N - 2] == '_') text[N - 2] = '\0';
  }
};
}  // namespace detail

template <detail::MemberKey Name>
constexpr const char* FieldKey() {
  return Name.text;
}

// One field for a visitor; the hint only for a visitor that takes one.
template <class V, class T>
void VisitField(V& v, const char* key, T& member) {
  v(key, member);
}
template <class V, class T>
void VisitField(V& v, const char* key, T& member, const FieldHint& hint) {
  if constexpr (std::is_invocable_v<V&, const char*, T&, const FieldHint&>)
    v(key, member, hint);
  else
    v(key, member);
}

}  // namespace engine

// QB_FIELD(v, member) or QB_FIELD(v, member, .unit = "s", .min = 0, .max = 60), as fields.h shows.
#define QB_FIELD(visitor, member, ...) \
  ::engine::VisitField(visitor, ::engine::FieldKey<#member>(), member __VA_OPT__(, ::engine::FieldHint{__VA_ARGS__}))
