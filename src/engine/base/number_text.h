#pragma once
// Numbers as the shortest text that reads back to the same value, and whole tokens read as
// numbers, the same on every platform. Where the standard library has them (std::to_chars and
// std::from_chars for floating point) they do the work; the browser build's library lacks them,
// and there the same texts come from printf's correctly rounded digits.

#include <string>
#include <string_view>

namespace engine {

class NumberText {
 public:
  // The shortest text that reads back to `value`: "8.6", "100", "1e+20", "-0.25", as
  // std::to_chars writes it (fixed or scientific, whichever is shorter, fixed when tied).
  static std::string Shortest(float value);
  static std::string Shortest(double value);
  // The whole of `text` as a number in std::from_chars's form (no leading blank or '+', no
  // hexadecimal); false when it is not one, or it is out of the type's range.
  static bool Parse(std::string_view text, float& out);
  static bool Parse(std::string_view text, double& out);

  // The same by way of printf and strtod, as the browser build does it; here so that the tests
  // hold it to the standard library's answers.
  static std::string ShortestPortable(float value);
  static std::string ShortestPortable(double value);
  static bool ParsePortable(std::string_view text, float& out);
  static bool ParsePortable(std::string_view text, double& out);
};

}  // namespace engine
