// Number texts: the printf way the browser build takes gives exactly the standard library's
// shortest texts and whole-token readings, so traces, level files and messages match.
#include "engine/base/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace engine {
namespace {

// The two writers are compared with each other, not with fixed texts. The list has signed zeros,
// the limits of the type, a sum that carries rounding error, and powers of ten of widely different
// sizes.
TEST(NumberText, ShortestTextsAreTheStandardLibrarysForFloatsAndDoubles) {
  const float floats[] = {0.0f,
                          -0.0f,
                          1.0f,
                          -1.0f,
                          8.6f,
                          0.1f,
                          100.0f,
                          1e20f,
                          1e-7f,
                          123456789.0f,
                          16.9f,
                          0.3f + 14 * 0.15f,
                          std::numeric_limits<float>::max(),
                          std::numeric_limits<float>::min(),
                          std::numeric_limits<float>::denorm_min(),
                          2.5e-5f,
                          1234.5f,
                          1e7f,
                          1e6f,
                          1e-4f,
                          1e-5f};
  for (float f : floats) EXPECT_EQ(NumberText::ShortestPortable(f), NumberText::Shortest(f)) << f;
  const double doubles[] = {0.1, 1.0 / 3, 1e300, 5e-324, 8.45, -2.5, 1e15, 1e16, 123.456};
  for (double d : doubles) EXPECT_EQ(NumberText::ShortestPortable(d), NumberText::Shortest(d)) << d;

  // Every kind of float: random bit patterns, the non-finite ones left out.
  std::mt19937 random(7);
  // Counts only the finite patterns, so exactly 20000 are compared. The fixed seed gives the same
  // sequence on every run.
  int checked = 0;
  while (checked < 20000) {
    const std::uint32_t bits = random();
    float f;
    std::memcpy(&f, &bits, sizeof f);
    if (!std::isfinite(f)) continue;
    // Ends the test at the first mismatch and prints the bits, from which the exact float can be
    // rebuilt.
    ASSERT_EQ(NumberText::ShortestPortable(f), NumberText::Shortest(f)) << "bits " << bits;
    ++checked;
  }
}

// NaN is unequal to itself, so two of them are matched explicitly. Zeros of either sign compare
// equal, so a lost minus on "-0" would not show here.
template <class T>
bool Same(T a, T b) {
  return (std::isnan(a) && std::isnan(b)) || a == b;
}

TEST(NumberText, WholeTokensReadAsTheStandardLibraryReadsThem) {
  // The test asks only that both readers agree on taking or refusing each token. "1e39" is too
  // large for a float but fits a double, which is one reason both types are tried.
  const char* tokens[] = {"1",     "-2.5", "1e3",   "2.5E-3",       "0",     "-0",    "5.",   ".5",       "007", "1e39",
                          "+1",    " 1",   "1 ",    "0x10",         "inf",   "nan",   "1e",   "1e+",      "",    "-",
                          "1.2.3", "e5",   "12abc", "3.4028235e38", "1e-50", "1e-40", "-inf", "Infinity", "NaN"};
  for (const char* t : tokens) {
    // Both start from the same value, and results are compared only when both readers accept the
    // token.
    float standard = -7, portable = -7;
    const bool a = NumberText::Parse(t, standard), b = NumberText::ParsePortable(t, portable);
    EXPECT_EQ(a, b) << '"' << t << '"';
    if (a && b) EXPECT_TRUE(Same(standard, portable)) << '"' << t << '"';
    double ds = -7, dp = -7;
    EXPECT_EQ(NumberText::Parse(t, ds), NumberText::ParsePortable(t, dp)) << '"' << t << "\" as a double";
    if (NumberText::Parse(t, ds)) EXPECT_TRUE(Same(ds, dp)) << '"' << t << '"';
  }
}

}  // namespace
}  // namespace engine
