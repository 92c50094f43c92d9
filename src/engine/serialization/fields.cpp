#include "engine/serialization/fields.h"

#include <cstdlib>

namespace engine {

std::string ReadContext::Where() const {
  std::string where = source_.empty() ? std::string("<json>") : source_;
  std::string path;
  for (const auto& p : path_) {
    if (!path.empty() && p[0] != '[') path += '.';
    path += p;
  }
  if (!path.empty()) where += ": " + path;
  return where;
}

void ReadContext::Fail(const std::string& what) const { throw FieldError(Where() + ": " + what); }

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

Json ParseJson(const std::string& text, const std::string& source) {
  try {
    return Json::parse(text);
  } catch (const Json::parse_error& e) {
    // Turn the byte offset into a line and column a person can find.
    const size_t offset = e.byte == 0 ? 0 : e.byte - 1;
    int line = 1, column = 1;
    for (size_t i = 0; i < offset && i < text.size(); ++i) {
      if (text[i] == '\n') {
        ++line;
        column = 1;
      } else {
        ++column;
      }
    }
    std::string what = e.what();
    const size_t pos = what.find("parse error");
    throw FieldError(source + ":" + std::to_string(line) + ":" + std::to_string(column) + ": " +
                     (pos == std::string::npos ? what : what.substr(pos)));
  }
}

}  // namespace engine
