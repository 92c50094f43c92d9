#pragma once
// One declaration of a record's or component's fields serves reading, writing, the inspector
// (engine/ui/field_inspector.h) and the range checks (field_ranges.h). A field is declared with
// QB_FIELD, which takes the key from the member's name, a trailing '_' of a private member
// dropped; hints for the person editing it may follow, as FieldHint designators:
//
//   struct JsItemData {
//     TypeItem type = TypeItem::Star;
//     Vector3 localPosition;
//     float speed = 4;
//     template <class V> void Fields(V& v) {
//       QB_FIELD(v, type);
//       QB_FIELD(v, localPosition);
//       QB_FIELD(v, speed, .label = "Speed", .unit = "units/s", .min = 0, .max = 20, .step = 0.5);
//     }
//   };
//   JsItemData d = engine::FromJson<JsItemData>(json);   Json j = engine::ToJson(d);
//
// Only a key that cannot follow the member's name (a stored format spells it otherwise) is
// written out: v("sortingLayerName", sortingLayer_).
//
// Keys are written in declaration order and matched by name when read; a missing key keeps the
// construction default; a number must lie in its field's type (an integer field rounds a
// fraction, a float field refuses 1e39); enumerations are integers.
// A value of the wrong kind raises a FieldError naming the source and the field path; a key that
// no field declares is logged as a warning with its path, since its value would be lost:
//   "tables/DataWaponsAsset: listDataWapons[2].damge: no such field" (FromJsonText adds the
//   line and column after the source).
//
// A visitor is called as v(key, member); one that also takes (key, member, const FieldHint&)
// receives the hints of the fields that have them. A body may be visited more than once a read.

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/base/math.h"
#include "engine/serialization/field_declaration.h"
#include "engine/serialization/json.h"

namespace engine {

class GameObject;

class FieldError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// State of one read: where it comes from (for messages), the field path, and, when reading a
// scene or template, the objects of the file so that references can be resolved after all of
// them exist.
class ReadContext {
 public:
  explicit ReadContext(std::string source = {}) : source_(std::move(source)) {}

  // The path's parts keep their memory from one field to the next: a large file is read
  // without an allocation per key.
  void Push(std::string_view key) {
    if (depth_ == path_.size())
      path_.emplace_back(key);
    else
      path_[depth_].assign(key);
    ++depth_;
  }
  // "[index]" of a list element.
  void PushIndex(size_t index);
  void Pop() { --depth_; }
  // "source: field.path".
  std::string Where() const;
  // Fail says "source: field.path: what", and " (at line:column)" of the field's key where the
  // reader can tell.
  [[noreturn]] void Fail(const std::string& what) const;
  // "field.path" alone.
  std::string Path() const;
  // When set, a number outside its field's type is held to the type's range and reported here
  // (field path, what was done) instead of failing the read.
  std::function<void(const std::string& path, const std::string& what)> holdOutOfRange;

  // The key last pushed is one that no field declares: a warning, not an error, so that an old
  // file still loads, but a misspelt key is seen. Off where the same fields were checked when
  // the file loaded (a template's components, read again at each copy).
  void WarnUnknownKey() const;
  bool warnUnknownKeys = true;
  size_t unknownKeys = 0;  // keys met that no field has, warned of or not
  // "line:column" of the key being read, for a reader that can tell.
  std::function<std::string()> locateKey;

  // Local object ids of the file being read (scenes and templates); unset for plain records.
  // hasLocal checks an id while reading; resolveLocal finds the object once all exist.
  std::function<bool(int id)> hasLocal;
  std::function<GameObject*(int id)> resolveLocal;
  void Defer(std::function<void()> f) { deferred_.push_back(std::move(f)); }
  void RunDeferred() {
    auto d = std::move(deferred_);
    deferred_.clear();
    for (auto& f : d) f();
  }
  // Objects outside the file that a copy's fields point at (see WriteContext::externals).
  const std::vector<std::shared_ptr<void>>* externals = nullptr;

 private:
  std::string Message(const std::string& what) const;

  std::string source_;
  std::vector<std::string> path_;  // the first depth_ are the current path
  size_t depth_ = 0;
  std::vector<std::function<void()>> deferred_;
};

class WriteContext {
 public:
  // Ids of the objects being written, so references inside the written hierarchy stay local;
  // -1 for an object outside it.
  std::function<int(const GameObject*)> localId;
  // Objects outside the written hierarchy that its fields point at (kept by copies).
  std::vector<std::shared_ptr<void>> externals;
};

// How one value type is read and written. Specialise for new field types.
template <class T, class Enable = void>
struct FieldCodec;

class JsonFieldReader {
 public:
  JsonFieldReader(const Json& object, ReadContext& ctx) : object_(object), ctx_(ctx) {}
  template <class T>
  void operator()(const char* key, T& value) {
    if (!object_.is_object()) return;
    auto it = object_.find(key);
    if (it == object_.end()) return;
    ++found_;
    ctx_.Push(key);
    FieldCodec<T>::Read(*it, value, ctx_);
    ctx_.Pop();
  }
  // Keys of the object that a field asked for.
  size_t found() const { return found_; }

 private:
  const Json& object_;
  ReadContext& ctx_;
  size_t found_ = 0;
};

class JsonFieldWriter {
 public:
  JsonFieldWriter(Json& object, WriteContext& ctx) : object_(object), ctx_(ctx) {}
  template <class T>
  void operator()(const char* key, T& value) {
    object_[key] = FieldCodec<T>::Write(value, ctx_);
  }

 private:
  Json& object_;
  WriteContext& ctx_;
};

template <class T>
concept HasFields = requires(T& t, JsonFieldReader& r) {
  t.Fields(r);
};

// Warns of each key of `object` that is not among `declared`.
void WarnUnknownKeys(const Json& object, std::span<const char* const> declared, ReadContext& ctx);

// Reads a record's fields from an object, warning of keys that no field declares. The keys are
// gathered only when some went unread, so a clean file costs a count.
template <class T>
void ReadRecordFields(const Json& object, T& record, ReadContext& ctx) {
  JsonFieldReader r(object, ctx);
  if constexpr (HasFields<T>) record.Fields(r);
  if (!ctx.warnUnknownKeys || !object.is_object() || r.found() == object.size()) return;
  std::vector<const char*> declared;
  if constexpr (HasFields<T>) {
    auto gather = [&declared](const char* key, auto&) { declared.push_back(key); };
    record.Fields(gather);
  }
  WarnUnknownKeys(object, declared, ctx);
}

// --- codecs for the basic types -----------------------------------------------------------

template <>
struct FieldCodec<bool> {
  static void Read(const Json& j, bool& v, ReadContext& ctx) {
    if (j.is_boolean())
      v = j.get<bool>();
    else if (j.is_number())
      v = j.get<double>() != 0.0;
    else
      ctx.Fail("expected true or false");
  }
  static Json Write(const bool& v, WriteContext&) { return v; }
};

namespace detail {
// A number outside the range of its field: refused, or held to the nearest bound where the
// reader asks for that (a save keeps the rest of the player's progress).
template <class T>
T OutOfRange(const Json& j, T nearest, ReadContext& ctx) {
  const std::string range =
      "outside " + Json(std::numeric_limits<T>::lowest()).dump() + " .. " + Json(std::numeric_limits<T>::max()).dump();
  if (!ctx.holdOutOfRange) ctx.Fail(j.dump() + " is " + range);
  ctx.holdOutOfRange(ctx.Path(), j.dump() + " is " + range + ", held to " + Json(nearest).dump());
  return nearest;
}

// Integers keep every value of their type and refuse the rest; a fraction rounds half away
// from zero.
template <class T>
T ReadInteger(const Json& j, ReadContext& ctx) {
  using Limits = std::numeric_limits<T>;
  if (j.is_number_unsigned()) {
    const std::uint64_t u = j.get<std::uint64_t>();
    return std::in_range<T>(u) ? static_cast<T>(u) : OutOfRange<T>(j, Limits::max(), ctx);
  }
  if (j.is_number_integer()) {
    const std::int64_t i = j.get<std::int64_t>();
    return std::in_range<T>(i) ? static_cast<T>(i) : OutOfRange<T>(j, i < 0 ? Limits::min() : Limits::max(), ctx);
  }
  const double d = std::round(j.get<double>());
  const double top = std::ldexp(1.0, Limits::digits);  // one past the largest value, exactly
  const double bottom = Limits::is_signed ? -top : 0.0;
  if (!(d >= bottom)) return OutOfRange<T>(j, Limits::min(), ctx);  // also NaN
  if (!(d < top)) return OutOfRange<T>(j, Limits::max(), ctx);
  return static_cast<T>(d);
}

constexpr double PowerOfTwo(int exponent) {
  double p = 1;
  for (int i = 0; i < exponent; ++i) p *= 2;
  return p;
}

// Values that round to a finite value of the type; a file never means infinity. The shortest
// text of the largest float ("3.4028235e+38") is a little past it and still rounds to it.
template <class T>
T ReadReal(const Json& j, ReadContext& ctx) {
  using Limits = std::numeric_limits<T>;
  const double d = j.get<double>();
  if (std::isnan(d)) ctx.Fail("not a number");
  if constexpr (std::is_same_v<T, double>) {
    if (!std::isfinite(d)) return OutOfRange<T>(j, d < 0 ? Limits::lowest() : Limits::max(), ctx);
    return d;
  } else {
    // Half a step past the largest value rounds to infinity.
    static constexpr double limit = (2.0 - 1.0 / PowerOfTwo(Limits::digits)) * PowerOfTwo(Limits::max_exponent - 1);
    if (d <= -limit) return OutOfRange<T>(j, Limits::lowest(), ctx);
    if (d >= limit) return OutOfRange<T>(j, Limits::max(), ctx);
    return std::clamp(d, static_cast<double>(Limits::lowest()), static_cast<double>(Limits::max())) == d
               ? static_cast<T>(d)
               : (d < 0 ? Limits::lowest() : Limits::max());
  }
}
}  // namespace detail

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>>> {
  static void Read(const Json& j, T& v, ReadContext& ctx) {
    if (!j.is_number()) ctx.Fail("expected a number");
    if constexpr (std::is_integral_v<T>)
      v = detail::ReadInteger<T>(j, ctx);
    else
      v = detail::ReadReal<T>(j, ctx);
  }
  static Json Write(const T& v, WriteContext&) { return v; }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_enum_v<T>>> {
  using U = std::underlying_type_t<T>;
  static void Read(const Json& j, T& v, ReadContext& ctx) {
    U raw{};
    FieldCodec<U>::Read(j, raw, ctx);
    v = static_cast<T>(raw);
  }
  static Json Write(const T& v, WriteContext&) { return static_cast<U>(v); }
};

template <>
struct FieldCodec<std::string> {
  static void Read(const Json& j, std::string& v, ReadContext& ctx) {
    if (j.is_string())
      v = j.get<std::string>();
    else if (j.is_null())
      v.clear();
    else
      ctx.Fail("expected a text");
  }
  static Json Write(const std::string& v, WriteContext&) { return v; }
};

template <class T>
struct FieldCodec<std::vector<T>> {
  static void Read(const Json& j, std::vector<T>& v, ReadContext& ctx) {
    if (j.is_null()) {
      v.clear();
      return;
    }
    if (!j.is_array()) ctx.Fail("expected a list");
    v.clear();
    v.resize(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
      ctx.PushIndex(i);
      FieldCodec<T>::Read(j[i], v[i], ctx);
      ctx.Pop();
    }
  }
  static Json Write(const std::vector<T>& v, WriteContext& ctx) {
    Json a = Json::array();
    for (auto& e : v) a.push_back(FieldCodec<T>::Write(const_cast<T&>(e), ctx));
    return a;
  }
};

namespace detail {
// Vectors read from {"x":..,"y":..} or [x, y]; written as objects.
inline void ReadComponents(const Json& j, float* out, const char* const* names, int n, ReadContext& ctx) {
  if (j.is_array()) {
    for (int i = 0; i < n && i < static_cast<int>(j.size()); ++i) {
      ctx.PushIndex(i);
      FieldCodec<float>::Read(j[static_cast<size_t>(i)], out[i], ctx);
      ctx.Pop();
    }
    return;
  }
  if (!j.is_object()) ctx.Fail("expected an object of numbers");
  for (int i = 0; i < n; ++i) {
    auto it = j.find(names[i]);
    if (it == j.end()) continue;
    ctx.Push(names[i]);
    FieldCodec<float>::Read(*it, out[i], ctx);
    ctx.Pop();
  }
}
}  // namespace detail

template <>
struct FieldCodec<Vector2> {
  static void Read(const Json& j, Vector2& v, ReadContext& ctx) {
    static const char* const names[] = {"x", "y"};
    detail::ReadComponents(j, &v.x, names, 2, ctx);
  }
  static Json Write(const Vector2& v, WriteContext&) { return Json{{"x", v.x}, {"y", v.y}}; }
};

template <>
struct FieldCodec<Vector3> {
  static void Read(const Json& j, Vector3& v, ReadContext& ctx) {
    static const char* const names[] = {"x", "y", "z"};
    detail::ReadComponents(j, &v.x, names, 3, ctx);
  }
  static Json Write(const Vector3& v, WriteContext&) { return Json{{"x", v.x}, {"y", v.y}, {"z", v.z}}; }
};

template <>
struct FieldCodec<Quaternion> {
  static void Read(const Json& j, Quaternion& v, ReadContext& ctx) {
    static const char* const names[] = {"x", "y", "z", "w"};
    detail::ReadComponents(j, &v.x, names, 4, ctx);
  }
  static Json Write(const Quaternion& v, WriteContext&) { return Json{{"x", v.x}, {"y", v.y}, {"z", v.z}, {"w", v.w}}; }
};

template <>
struct FieldCodec<Color> {
  static void Read(const Json& j, Color& v, ReadContext& ctx);  // also "#RRGGBB[AA]"
  static Json Write(const Color& v, WriteContext&) { return Json{{"r", v.r}, {"g", v.g}, {"b", v.b}, {"a", v.a}}; }
};

// Nested records.
template <class T>
struct FieldCodec<T, std::enable_if_t<HasFields<T>>> {
  static void Read(const Json& j, T& v, ReadContext& ctx) {
    if (j.is_null()) return;
    if (!j.is_object()) ctx.Fail("expected an object");
    ReadRecordFields(j, v, ctx);
  }
  static Json Write(const T& v, WriteContext& ctx) {
    Json j = Json::object();
    JsonFieldWriter w(j, ctx);
    const_cast<T&>(v).Fields(w);
    return j;
  }
};

// --- whole records ------------------------------------------------------------------------

template <class T>
void ReadFields(const Json& j, T& record, ReadContext& ctx) {
  FieldCodec<T>::Read(j, record, ctx);
  ctx.RunDeferred();
}

template <class T>
T FromJson(const Json& j, const std::string& source = {}) {
  T record{};
  ReadContext ctx(source);
  ReadFields(j, record, ctx);
  return record;
}

template <class T>
Json ToJson(const T& record) {
  WriteContext ctx;
  return FieldCodec<T>::Write(record, ctx);
}

// "line:column" of a byte of a text, as a person finds it.
std::string LineAndColumn(std::string_view text, size_t offset);

// --- text from outside --------------------------------------------------------------------
//
// Every text the program did not write itself in this run (content, level files, saves,
// preferences, scripted input) is read inside ReadOutsideText, with ParseJson or FromJsonText
// for the JSON. Whatever goes wrong -- text that is not JSON, a number no double holds, nesting
// deeper than kMaxJsonDepth, ill-formed UTF-8, a value of the wrong kind or outside its field's
// type -- leaves it as one FieldError naming the file, with the line and column where the text
// tells them; nothing else gets out. Each reader then applies its file's rule in one catch:
// content stops the run with exit code 1, a damaged save or preferences file is moved aside,
// optional settings fall back to their defaults.

// Far beyond any real file, and well within the stack.
inline constexpr size_t kMaxJsonDepth = 512;

template <class F>
auto ReadOutsideText(const std::string& source, F&& read) -> decltype(read()) {
  try {
    return read();
  } catch (const FieldError&) {
    throw;
  } catch (const std::exception& e) {
    throw FieldError(source + ": " + e.what());
  }
}

// Parses text into a Json, raising FieldError with the source, line and column on bad text.
Json ParseJson(const std::string& text, const std::string& source);

// Offset of the first bracket that opens more than `maxDepth` levels (brackets inside strings
// do not count), or npos.
size_t DepthExceededAt(std::string_view text, size_t maxDepth = kMaxJsonDepth);
// "source:line:column: what" for a fault at a byte of a text.
std::string TextError(std::string_view text, const std::string& source, size_t offset, const std::string& what);
// The message of a parser fault at `position` (the parser's count of bytes read).
[[noreturn]] void FailJsonText(std::string_view text, const std::string& source, size_t position,
                               const std::string& lastToken, const std::exception& fault);

// The JSON text of `j`, compact or indented. A value no reader would take back (NaN, an
// infinity, text that is not UTF-8) raises FieldError naming `target` and the value's path, so
// a file is never written that its reader refuses.
std::string WriteJsonText(const Json& j, const std::string& target, int indent = -1);

}  // namespace engine
