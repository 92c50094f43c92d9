#include "engine/serialization/fields.h"

#include <algorithm>
#include <cstdlib>

#include "engine/platform/log.h"

namespace engine {

namespace {
std::string JoinPath(const std::vector<std::string>& parts) {
  std::string path;
  for (const auto& p : parts) {
    if (!path.empty() && p[0] != '[') path += '.';
    path += p;
  }
  return path;
}
}  // namespace

std::string ReadContext::Where() const {
  std::string where = source_.empty() ? std::string("<json>") : source_;
  const std::string path = JoinPath(path_);
  if (!path.empty()) where += ": " + path;
  return where;
}

void ReadContext::Fail(const std::string& what) const { throw FieldError(Where() + ": " + what); }

void ReadContext::WarnUnknownKey() const {
  std::string where = source_.empty() ? std::string("<json>") : source_;
  if (locateKey) where += ":" + locateKey();
  Debug::LogWarning(where + ": " + JoinPath(path_) + ": no such field");
}

void WarnUnknownKeys(const Json& object, std::span<const char* const> declared, ReadContext& ctx) {
  for (auto it = object.begin(); it != object.end(); ++it) {
    const std::string& key = it.key();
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
    const unsigned long rgba = s.size() == 6 ? (value << 8) | 0xFF : value;
    v = Color(((rgba >> 24) & 0xFF) / 255.0f, ((rgba >> 16) & 0xFF) / 255.0f, ((rgba >> 8) & 0xFF) / 255.0f,
              (rgba & 0xFF) / 255.0f);
    return;
  }
  static const char* const names[] = {"r", "g", "b", "a"};
  detail::ReadComponents(j, &v.r, names, 4, ctx);
}

std::string LineAndColumn(std::string_view text, size_t offset) {
  int line = 1, column = 1;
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

Json ParseJson(const std::string& text, const std::string& source) {
  try {
    return Json::parse(text);
  } catch (const Json::parse_error& e) {
    std::string what = e.what();
    const size_t pos = what.find("parse error");
    throw FieldError(source + ":" + LineAndColumn(text, e.byte == 0 ? 0 : e.byte - 1) + ": " +
                     (pos == std::string::npos ? what : what.substr(pos)));
  }
}

}  // namespace engine
