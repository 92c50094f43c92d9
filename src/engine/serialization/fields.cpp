/*
 * Carries the non-template work behind reading and writing records as JSON: wording of messages,
 * the field path of a read, colours, parsing of outside text and the check before text is written.
 * ParseJson measures nesting first, then parses, and on a fault works out a byte offset that
 * TextError turns into line and column. While codecs read the resulting tree, ReadContext's stack
 * of path parts tells Fail and the warnings where they are, so pushes and pops must balance.
 * WriteJsonText goes the other way and refuses a tree that holds an unwritable value.
 */
#include "engine/serialization/fields.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "engine/base/log.h"
#include "engine/base/number_text.h"
#include "engine/base/utf8.h"

namespace engine {

namespace {
std::string JoinPath(const std::vector<std::string>& parts, size_t count) {
  std::string path;
  for (size_t i = 0; i < count; ++i) {
    const std::string& p = parts[i];
    // An index part attaches without a dot: "combo", "[2]", "amount" become "combo[2].amount". The
    // empty test comes first, because p[0] of an empty key is no character of it.
    if (!path.empty() && (p.empty() || p[0] != '[')) path += '.';
    path += p;
  }
  return path;
}
}  // namespace

std::string FieldHint::NumberText(double value, bool single) {
  // A float such as 0.1f widened to double is 0.10000000149..., so it is narrowed again before its
  // text is made.
  return single ? NumberText::Shortest(static_cast<float>(value)) : NumberText::Shortest(value);
}

std::string FieldHint::RangeTextOf(bool single) const {
  const std::string u = UnitSuffix();
  if (min && max) return NumberText(*min, single) + " .. " + NumberText(*max, single) + u;
  if (min) return "at least " + NumberText(*min, single) + u;
  if (max) return "at most " + NumberText(*max, single) + u;
  return {};
}

std::string FieldHint::OutsideTextOf(double value, bool single) const {
  const std::string v = NumberText(value, single) + UnitSuffix();
  if (min && max) return v + " is outside " + RangeTextOf(single);
  if (min) return v + " is below " + NumberText(*min, single) + UnitSuffix();
  // Reached with no min, so the value is taken to be above max; call this only for a value that
  // failed its range.
  return v + " is above " + NumberText(max.value_or(0), single) + UnitSuffix();
}

void ReadContext::PushIndex(size_t index) {
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, index).ptr;
  // A slot left by an earlier, deeper path is overwritten in place; the list grows only when the
  // depth is new.
  if (depth_ == path_.size()) path_.emplace_back();
  std::string& part = path_[depth_++];
  part.assign(1, '[');
  part.append(digits, end);
  part += ']';
}

std::string ReadContext::Where() const {
  std::string where = source_.empty() ? std::string("<json>") : source_;
  const std::string path = JoinPath(path_, depth_);
  if (!path.empty()) where += ": " + path;
  return where;
}

std::string ReadContext::Message(const std::string& what) const {
  std::string text = Where() + ": " + what;
  if (locateKey) {
    const std::string at = locateKey();
    // KeyPosition answers "?" when it finds no such key, as for a fault before the first key; the
    // message then goes without a place.
    if (at != "?") text += " (at " + at + ")";
  }
  return text;
}

void ReadContext::Fail(const std::string& what) const { throw FieldError(Message(what)); }
std::string ReadContext::Path() const { return JoinPath(path_, depth_); }

void ReadContext::WarnUnknownKey() const {
  std::string where = source_.empty() ? std::string("<json>") : source_;
  if (locateKey) where += ":" + locateKey();
  Debug::LogWarning(where + ": " + JoinPath(path_, depth_) + ": no such field");
}

void WarnUnknownKeys(const Json& object, std::span<const char* const> declared, ReadContext& ctx) {
  for (auto it = object.begin(); it != object.end(); ++it) {
    const std::string& key = it.key();
    // Comparing a std::string with a const char* compares the characters, not the addresses.
    if (std::any_of(declared.begin(), declared.end(), [&](const char* d) { return key == d; })) continue;
    ctx.Push(key);
    ctx.WarnUnknownKey();
    ctx.Pop();
  }
}

void FieldCodec<Color>::Read(const Json& j, Color& v, ReadContext& ctx) {
  if (j.is_string()) {
    std::string s = j.get<std::string>();
    if (!s.empty() && s[0] == '#') s.erase(0, 1);
    if (s.size() != 6 && s.size() != 8) ctx.Fail("expected a colour as #RRGGBB or #RRGGBBAA");
    char* end = nullptr;
    const unsigned long value = std::strtoul(s.c_str(), &end, 16);
    if (*end != '\0') ctx.Fail("expected hexadecimal digits in a colour");
    // Six digits get an opaque alpha appended: FF8000 becomes FF8000FF, read below as r 1, g
    // 128/255, b 0, a 1.
    const unsigned long rgba = s.size() == 6 ? (value << 8) | 0xFF : value;
    v = Color(((rgba >> 24) & 0xFF) / 255.0f, ((rgba >> 16) & 0xFF) / 255.0f, ((rgba >> 8) & 0xFF) / 255.0f,
              (rgba & 0xFF) / 255.0f);
    return;
  }
  static const char* const names[] = {"r", "g", "b", "a"};
  // The four components are written through a pointer to r, so Color must keep r, g, b, a as
  // adjacent floats in this order. Components absent from the JSON keep their values.
  detail::ReadComponents(j, &v.r, names, 4, ctx);
}

std::string LineAndColumn(std::string_view text, size_t offset) {
  int line = 1, column = 1;
  // The offset counts from 0, the result from 1, and columns are bytes: offset 3 of "a\nbc" gives
  // 2:2. An offset past the end gives the place just after the text.
  for (size_t i = 0; i < offset && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return std::to_string(line) + ":" + std::to_string(column);
}

namespace {
// Finds where a parse fails; the tree parser's number overflow does not say.
class FaultFinder : public nlohmann::json_sax<Json> {
 public:
  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool number_integer(number_integer_t) override { return true; }
  bool number_unsigned(number_unsigned_t) override { return true; }
  bool number_float(number_float_t, const string_t&) override { return true; }
  bool string(string_t&) override { return true; }
  bool binary(binary_t&) override { return true; }
  bool start_object(std::size_t) override { return true; }
  bool key(string_t&) override { return true; }
  bool end_object() override { return true; }
  bool start_array(std::size_t) override { return true; }
  bool end_array() override { return true; }
  bool parse_error(std::size_t at, const std::string& token, const nlohmann::detail::exception&) override {
    position = at;
    lastToken = token;
    // False stops the parse, so the first fault is the one kept; the handlers above return true to
    // go on.
    return false;
  }
  std::optional<size_t> position;
  std::string lastToken;
};

// The parser's message without its "[json.exception...]" tag.
std::string ParserMessage(const std::exception& fault) {
  std::string what = fault.what();
  // rfind at position 0 tests for a prefix only.
  if (what.rfind("[json.exception.", 0) != 0) return what;
  const size_t close = what.find("] ");
  return close == std::string::npos ? what : what.substr(close + 2);
}

// Finds a value that JSON text cannot hold, as the path from the root; false when there is none.
bool FindUnwritable(const Json& j, std::string& path, std::string& why) {
  if (j.is_number_float() && !std::isfinite(j.get<double>())) {
    why = std::isnan(j.get<double>()) ? "NaN cannot be written" : "an infinity cannot be written";
    return true;
  }
  if (j.is_string() && ValidUtf8(j.get_ref<const std::string&>()) != j.get_ref<const std::string&>()) {
    why = "the text is not UTF-8";
    return true;
  }
  if (j.is_array()) {
    for (size_t i = 0; i < j.size(); ++i) {
      std::string inner;
      if (FindUnwritable(j[i], inner, why)) {
        // The path is built on the way back: the faulty value leaves it empty and each enclosing
        // level puts its own part in front.
        path = "[" + std::to_string(i) + "]" + inner;
        return true;
      }
    }
  } else if (j.is_object()) {
    for (auto it = j.begin(); it != j.end(); ++it) {
      std::string inner;
      const bool badKey = ValidUtf8(it.key()) != it.key();
      if (badKey) why = "the key is not UTF-8";
      if (badKey || FindUnwritable(it.value(), inner, why)) {
        // The key is passed through ValidUtf8 since this path ends up in an error message, even
        // when the key itself is the fault.
        path = "." + ValidUtf8(it.key()) + inner;
        return true;
      }
    }
  }
  return false;
}
}  // namespace

size_t DepthExceededAt(std::string_view text, size_t maxDepth) {
  size_t depth = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '"') {
      // A backslash skips the byte after it, so an escaped quote does not end the string and
      // brackets inside it stay uncounted.
      for (++i; i < text.size() && text[i] != '"'; ++i)
        if (text[i] == '\\') ++i;
    } else if (c == '[' || c == '{') {
      // With a limit of 512, the offset returned is that of the bracket opening level 513.
      if (++depth > maxDepth) return i;
    } else if ((c == ']' || c == '}') && depth > 0) {
      // A stray closing bracket at depth 0 is ignored here, which keeps the unsigned count from
      // wrapping; the parser reports it.
      --depth;
    }
  }
  return std::string_view::npos;
}

std::string TextError(std::string_view text, const std::string& source, size_t offset, const std::string& what) {
  return ValidUtf8(source + ":" + LineAndColumn(text, offset) + ": " + what);
}

void FailJsonText(std::string_view text, const std::string& source, size_t position, const std::string& lastToken,
                  const std::exception& fault) {
  // A number too large is told after it is read: point at its start. Other faults are at the
  // last byte read.
  const bool number = dynamic_cast<const Json::out_of_range*>(&fault) != nullptr;
  size_t offset = position == 0 ? 0 : position - 1;
  // In {"a":1e999} the parser stops at position 10 with a token of 5 bytes, giving offset 5, where
  // the number starts.
  if (number && position >= lastToken.size()) offset = position - lastToken.size();
  throw FieldError(TextError(text, source, offset, ParserMessage(fault)));
}

Json ParseJson(const std::string& text, const std::string& source) {
  // This runs before the tree is built, so overly deep text never becomes a deeply nested Json
  // that recursive code would have to walk.
  if (const size_t at = DepthExceededAt(text); at != std::string_view::npos)
    throw FieldError(TextError(text, source, at, "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels"));
  try {
    return Json::parse(text);
  } catch (const Json::parse_error& e) {
    // parse_error derives from Json::exception, so its handler must stand first; it carries its
    // own byte position.
    FailJsonText(text, source, e.byte, {}, e);
  } catch (const Json::exception& e) {
    FaultFinder finder;
    // The text is parsed a second time, on this failing path only, to learn the position that the
    // exception lacks.
    Json::sax_parse(text, &finder);
    if (finder.position) FailJsonText(text, source, *finder.position, finder.lastToken, e);
    throw FieldError(ValidUtf8(source + ": " + ParserMessage(e)));
  }
}

std::string WriteJsonText(const Json& j, const std::string& target, int indent) {
  std::string path, why;
  // Checked beforehand because dump would write NaN or an infinity as null without complaint, and
  // its own error for bad UTF-8 names no path.
  if (FindUnwritable(j, path, why)) {
    // A path from a root object starts with a dot, which is dropped; one from a root list starts
    // with "[0]" or the like and stays.
    if (!path.empty() && path[0] == '.') path.erase(0, 1);
    throw FieldError(target + ": " + (path.empty() ? std::string() : path + ": ") + why);
  }
  return j.dump(indent);
}

}  // namespace engine
