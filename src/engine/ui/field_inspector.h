#pragma once
// An ImGui inspector of any record with Fields(): one row a field, drawn by the field's type --
// a tick for bool, a number field for integers and floats, one number field a component for
// Vector2 and Vector3, Euler angles in degrees for a Quaternion, a choice for an enumeration
// that names its values, a text field for a string, nested records indented under their label.
// Each row shows the label, unit and range its declaration gives (FieldHint).
//
// A typed number outside its range, or one the field's type cannot hold, is not taken: the row
// shows why in red and Draw reports it; if the field is let go so, it goes back to the value it
// had when it was taken, so the whole typing is refused. Step buttons (for a hint with a step)
// stop at the range's bounds.
//
// The inspector draws into a copy the caller makes each frame and reports what happened, so the
// caller applies the copy and keeps its own history: a typed field is one edit from taken to let
// go, a choice, tick or step one edit by itself.
//
// Scripted input reaches each row by path: the root, the labels of the nested records, the
// row's label ("Selected/Movement/Duration"); components add their name ("Selected/Position/x"),
// step buttons "-" and "+", and the entries of an open choice their value's name.

#include <array>
#include <functional>
#include <limits>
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

// An enumeration is offered as a choice of its named values when EnumChoices(value), a range of
// std::pair<E, std::string_view>, is found for it in its own namespace; otherwise as its number.
template <class E>
concept NamedEnum = std::is_enum_v<E> && requires(E e) {
  EnumChoices(e);
};

// One row as the inspector offers it: what Describe returns and Draw shows.
struct InspectorField {
  enum class Kind { Tick, Integer, Number, Vector, Angles, Choice, Text, Record, Absent, List };
  Kind kind = Kind::Number;
  std::string path;     // scripted path: "Selected/Movement/Duration"
  std::string keyPath;  // the field in the record: "animatorPosition.timeToMove"
  std::string label;    // the hint's label, else the key
  std::string unit;
  std::string range;               // "0 .. 60 s"; empty without a range
  std::optional<double> min, max;  // the range's bounds (each component's, for a vector)
  double step = 0;                 // step buttons, 0 for none
  bool readOnly = false;
};

// What one Draw did.
struct InspectorEdits {
  bool taken = false;       // a typed field was taken: an edit starts
  bool typed = false;       // typing changed the record (or, let go refused, gave its value back)
  bool chosen = false;      // a choice, tick or step changed the record: one edit by itself
  bool letGo = false;       // the typed field was let go: the edit ends
  std::string refusedPath;  // the row of a typed value that was not taken
  std::string refused;      // why: "Duration: 75 s is outside 0 .. 60 s; not taken"
};

class FieldInspector {
 public:
  enum class Show { Edit, ReadOnly, Hide };
  // How to offer a field, by its key path in the record ("animatorPosition.delta"); without it
  // every field is editable. A hidden record hides its fields.
  std::function<Show(std::string_view keyPath)> show;

  // Draws the record's rows into the current ImGui window; their scripted paths start with
  // `root`. Keep one inspector for the same rows from frame to frame: it remembers the typed
  // field being edited.
  template <class T>
  InspectorEdits Draw(const std::string& root, T& record) {
    Begin(root, true);
    record.Fields(*this);
    return End();
  }
  // Forgets the typed field being edited: the next rows are another record's (the caller chose
  // another object), so a refusal is not given back to them.
  void Forget();
  // The rows Draw would offer, without ImGui.
  template <class T>
  std::vector<InspectorField> Describe(const std::string& root, T& record) {
    Begin(root, false);
    record.Fields(*this);
    End();
    return std::move(described_);
  }

  // The visitor of Fields().
  template <class T>
  void operator()(const char* key, T& value, const FieldHint& hint = {}) {
    const Show how = Showing(key);
    if (how == Show::Hide) return;
    Visit(key, value, hint, how == Show::ReadOnly);
  }

 private:
  using Kind = InspectorField::Kind;
  // What a number typed into component `i` is refused for; empty when it is taken.
  using Refusal = std::function<std::string(int i, double value)>;

  template <class T>
  void Visit(const char* key, T& value, const FieldHint& hint, bool readOnly) {
    if constexpr (std::is_same_v<T, bool>) {
      const InspectorField f = Offer(Kind::Tick, key, hint, readOnly, {});
      if (drawing_) DrawTick(f, value);
    } else if constexpr (std::is_arithmetic_v<T>) {
      const InspectorField f = Offer(std::is_integral_v<T> ? Kind::Integer : Kind::Number, key, hint, readOnly,
                                     hint.template RangeText<T>());
      if (!drawing_) return;
      double v = static_cast<double>(value);
      if (DrawNumbers(
              f, &v, 1, std::is_integral_v<T>, [&](int, double d) { return Refuse<T>(hint, d); }, hint))
        value = static_cast<T>(v);
    } else if constexpr (std::is_enum_v<T>) {
      VisitEnum(key, value, hint, readOnly);
    } else if constexpr (std::is_same_v<T, Vector2> || std::is_same_v<T, Vector3>) {
      const InspectorField f = Offer(Kind::Vector, key, hint, readOnly, hint.template RangeText<float>());
      if (!drawing_) return;
      constexpr int n = std::is_same_v<T, Vector2> ? 2 : 3;
      double v[3] = {value.x, value.y, 0};
      if constexpr (n == 3) v[2] = value.z;
      if (DrawNumbers(
              f, v, n, false, [&](int, double d) { return Refuse<float>(hint, d); }, hint)) {
        value.x = static_cast<float>(v[0]);
        value.y = static_cast<float>(v[1]);
        if constexpr (n == 3) value.z = static_cast<float>(v[2]);
      }
    } else if constexpr (std::is_same_v<T, Quaternion>) {
      const InspectorField f = Offer(Kind::Angles, key, hint, readOnly, {});
      if (drawing_) DrawAngles(f, value);
    } else if constexpr (std::is_same_v<T, std::string>) {
      const InspectorField f = Offer(Kind::Text, key, hint, readOnly, {});
      if (drawing_) DrawText(f, value);
    } else if constexpr (HasFields<T>) {
      Offer(Kind::Record, key, hint, readOnly, {});
      Enter(key, hint, readOnly);
      value.Fields(*this);
      Leave();
    } else if constexpr (requires {
                           value.has_value();
                           *value;
                         }) {
      if (value) {
        Visit(key, *value, hint, readOnly);
      } else {
        const InspectorField f = Offer(Kind::Absent, key, hint, true, {});
        if (drawing_) DrawNote(f, "none");
      }
    } else if constexpr (requires {
                           value.size();
                           value.begin();
                         }) {
      const InspectorField f = Offer(Kind::List, key, hint, true, {});
      if (drawing_) DrawNote(f, std::to_string(value.size()) + (value.size() == 1 ? " entry" : " entries"));
    }
  }

  template <class E>
  void VisitEnum(const char* key, E& value, const FieldHint& hint, bool readOnly) {
    using U = std::underlying_type_t<E>;
    if constexpr (NamedEnum<E>) {
      const InspectorField f = Offer(Kind::Choice, key, hint, readOnly, {});
      if (!drawing_) return;
      std::vector<std::string> names;
      int current = -1, index = 0;
      for (const auto& [v, name] : EnumChoices(value)) {
        if (v == value) current = index;
        names.emplace_back(name);
        ++index;
      }
      const int chosen = DrawChoice(f, names, current, std::to_string(static_cast<U>(value)));
      if (chosen >= 0) {
        index = 0;
        for (const auto& [v, name] : EnumChoices(value))
          if (index++ == chosen) value = v;
      }
    } else {
      U raw = static_cast<U>(value);
      Visit(key, raw, hint, readOnly);
      value = static_cast<E>(raw);
    }
  }

  // Why `value` typed into a field of type T is not taken; empty when it is.
  template <class T>
  static std::string Refuse(const FieldHint& hint, double value) {
    if (!(value >= static_cast<double>(std::numeric_limits<T>::lowest()) &&
          value <= static_cast<double>(std::numeric_limits<T>::max())))
      return FieldHint::NumberText(value, false) + " does not fit the field";
    return hint.Allows(static_cast<T>(value)) ? std::string() : hint.OutsideText(static_cast<T>(value));
  }

  Show Showing(const char* key) const;
  void Begin(const std::string& root, bool drawing);
  InspectorEdits End();
  InspectorField Offer(Kind kind, const char* key, const FieldHint& hint, bool readOnly, std::string range);
  void Enter(const char* key, const FieldHint& hint, bool readOnly);
  void Leave();

  // The widgets; each returns whether it changed what it was given.
  void DrawTick(const InspectorField& f, bool& value);
  bool DrawNumbers(const InspectorField& f, double* values, int count, bool integer, const Refusal& refuse,
                   const FieldHint& hint);
  void DrawAngles(const InspectorField& f, Quaternion& value);
  void DrawText(const InspectorField& f, std::string& value);
  // The position of the name chosen, -1 for none; `number` is shown for a value without a name.
  int DrawChoice(const InspectorField& f, const std::vector<std::string>& names, int current,
                 const std::string& number);
  void DrawNote(const InspectorField& f, const std::string& note);
  // The label column of a row; the widget follows on the same line.
  void Label(const InspectorField& f);
  // A line under the widget: the range, or in red why a typed value was refused.
  void Below(const std::string& text, bool refused);

  struct Level {
    std::string path;     // scripted path so far
    std::string keyPath;  // key path so far
    bool readOnly = false;
  };
  std::vector<Level> levels_;
  bool drawing_ = false;
  float columnX_ = 0;  // where the widgets start
  std::vector<InspectorField> described_;
  InspectorEdits edits_;
  // The typed field being edited: its ImGui id, its value when taken, and the text it refused.
  unsigned activeId_ = 0;
  double before_ = 0;
  unsigned refusedId_ = 0;
  double refusedValue_ = 0;
  std::string refusal_;
};

}  // namespace engine
