/*
 * Turns floats and doubles into their shortest round-tripping text and back. A compile-time
 * constant sends Shortest and Parse either to the standard library's charconv functions or to the
 * printf and strtod fallbacks, while the Portable methods go to the fallbacks directly. Both
 * routes must agree on layout and on accepted input, so a change to a fallback has to follow what
 * to_chars and from_chars do.
 */
#include "engine/base/number_text.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

namespace engine {

namespace {

// libc++ gained floating-point to_chars and from_chars in version 14.
#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000
constexpr bool kStandardFloatText = false;
#else
constexpr bool kStandardFloatText = true;
#endif

// Shortest round-tripping digits from printf: the fewest significant digits whose correctly
// rounded text reads back to the value, laid out as std::to_chars would.
template <class T>
std::string ShortestByPrintf(T value) {
  if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  if (value == 0) return std::signbit(value) ? "-0" : "0";
  char text[64];
  int precision = 1;
  // Tries 1 to 16 digits; if none reads back, precision ends at 17, which is enough for any
  // double. For 8.6, "9e+00" fails and "8.6e+00" reads back, so it stops at 2.
  for (; precision < 17; ++precision) {
    std::snprintf(text, sizeof text, "%.*e", precision - 1, static_cast<double>(value));
    T back{};
    if constexpr (sizeof(T) == sizeof(float))
      back = std::strtof(text, nullptr);
    else
      back = std::strtod(text, nullptr);
    if (back == value) break;
  }
  // Needed when the loop ran out, since the text then still holds 16 digits.
  std::snprintf(text, sizeof text, "%.*e", precision - 1, static_cast<double>(value));
  // text: [-]d[.ddd]e(+|-)xx
  std::string s(text);
  const bool negative = s[0] == '-';
  if (negative) s.erase(0, 1);
  const size_t e = s.find('e');
  std::string digits = s.substr(0, e);
  digits.erase(std::remove(digits.begin(), digits.end(), '.'), digits.end());
  const int exponent = std::atoi(s.c_str() + e + 1);
  const int count = static_cast<int>(digits.size());

  std::string fixed;
  if (exponent >= 0) {
    // Digits before the decimal point: exponent 2 means three of them.
    const size_t point = static_cast<size_t>(exponent) + 1;
    if (digits.size() <= point) {
      // A whole number is written with its exact digits, as std::to_chars does.
      char whole[400];
      // Padding the short digits with zeros would differ: the float 1073741824 has the digits
      // 10737418, which would pad to 1073741800. The largest double has 309 digits, so the buffer
      // suffices.
      std::snprintf(whole, sizeof whole, "%.0f", std::fabs(static_cast<double>(value)));
      fixed = whole;
    } else {
      fixed = digits.substr(0, point) + "." + digits.substr(point);
    }
  } else {
    // For 0.001 the exponent is -3, so two zeros go between the point and the digit.
    fixed = "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
  }
  char exp[8];
  std::snprintf(exp, sizeof exp, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
  std::string scientific = digits.substr(0, 1) + (count > 1 ? "." + digits.substr(1) : "") + exp;
  // A tie goes to fixed: "0.001" and "1e-03" both take five characters, so 0.001 stays fixed,
  // while 0.0001 becomes "1e-04".
  const std::string& best = scientific.size() < fixed.size() ? scientific : fixed;
  return negative ? "-" + best : best;
}

// Only a is lowered, so b must be given in lower case.
bool SameLetters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != b[i]) return false;
  return true;
}

template <class T>
bool ParseByStrtod(std::string_view text, T& out) {
  if (text.empty()) return false;
  // Infinity and not-a-number by name, as from_chars reads them.
  const std::string_view name = text.substr(text[0] == '-' ? 1 : 0);
  if (SameLetters(name, "inf") || SameLetters(name, "infinity") || SameLetters(name, "nan")) {
    const T special = name.size() == 3 && SameLetters(name, "nan") ? std::numeric_limits<T>::quiet_NaN()
                                                                   : std::numeric_limits<T>::infinity();
    out = text[0] == '-' ? -special : special;
    return true;
  }
  // from_chars's form: an optional '-', digits with one optional '.', an optional exponent.
  size_t i = text[0] == '-' ? 1 : 0;
  bool digit = false;
  // Lets a second '.' through; strtod stops there, and the end check below then rejects the text.
  for (; i < text.size() && (std::isdigit(static_cast<unsigned char>(text[i])) || text[i] == '.'); ++i)
    digit = digit || text[i] != '.';
  if (!digit) return false;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    // An exponent needs at least one digit: "1e" and "1e+" are refused.
    if (i == text.size()) return false;
    for (; i < text.size(); ++i)
      if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
  }
  if (i != text.size()) return false;
  // strtod needs a terminating null, which a string_view doesn't promise.
  const std::string copy(text);
  char* end = nullptr;
  // strtod sets errno on a range error but doesn't clear it on success, so an old ERANGE would be
  // mistaken for a new one.
  errno = 0;
  T value{};
  if constexpr (sizeof(T) == sizeof(float))
    value = std::strtof(copy.c_str(), &end);
  else
    value = std::strtod(copy.c_str(), &end);
  // Out of range: too large, or so small it reads as zero (a subnormal value is kept).
  if (end != copy.c_str() + copy.size() || (errno == ERANGE && (std::isinf(value) || value == 0))) return false;
  out = value;
  return true;
}

template <class T>
std::string ShortestOf(T value) {
  if constexpr (kStandardFloatText) {
    char text[64];
    return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
  } else {
    return ShortestByPrintf(value);
  }
}

template <class T>
bool ParseOf(std::string_view text, T& out) {
  if constexpr (kStandardFloatText) {
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, out);
    // The whole token must be used up: "12px" stops at 'p' and fails. By then out may already hold
    // 12, so use it only on true.
    return ec == std::errc() && ptr == end;
  } else {
    return ParseByStrtod(text, out);
  }
}

}  // namespace

std::string NumberText::Shortest(float value) { return ShortestOf(value); }
std::string NumberText::Shortest(double value) { return ShortestOf(value); }
bool NumberText::Parse(std::string_view text, float& out) { return ParseOf(text, out); }
bool NumberText::Parse(std::string_view text, double& out) { return ParseOf(text, out); }
std::string NumberText::ShortestPortable(float value) { return ShortestByPrintf(value); }
std::string NumberText::ShortestPortable(double value) { return ShortestByPrintf(value); }
bool NumberText::ParsePortable(std::string_view text, float& out) { return ParseByStrtod(text, out); }
bool NumberText::ParsePortable(std::string_view text, double& out) { return ParseByStrtod(text, out); }

}  // namespace engine
