#pragma once
// What a Fields body needs: QB_FIELD, which names a member once, and the editor hints a field
// may carry. How a body is written, read and written out is told at the top of fields.h.

#include <cstddef>
#include <optional>
#include <string_view>
#include <type_traits>

namespace engine {

// What an inspector offers for a field: a range, a step for dragging, a tooltip. Files never
// hold hints; the JSON reader and writer pass them by. Designators go in this order.
struct FieldHint {
  std::optional<double> min;
  std::optional<double> max;
  std::optional<double> step;
  std::string_view tooltip;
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

// QB_FIELD(v, member) or QB_FIELD(v, member, .min = 0, .tooltip = "..."), as fields.h shows.
#define QB_FIELD(visitor, member, ...) \
  ::engine::VisitField(visitor, ::engine::FieldKey<#member>(), member __VA_OPT__(, ::engine::FieldHint{__VA_ARGS__}))
