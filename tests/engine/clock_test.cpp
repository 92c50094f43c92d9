/*
 * Checks the conversion between UTC text and instants, and the clock that can stand in for the
 * system's. Parsing and formatting are tested against fixed seconds since 1970 and then against
 * each other. RunClock is first driven by hand and then installed through Clock::Set, which
 * changes what the static readers return for the whole process, so that test removes it again
 * before it ends.
 */
#include "engine/base/clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <limits>
#include <memory>
#include <string>

namespace engine {
namespace {

using namespace std::chrono;

// The cast is needed because the system clock's tick may be coarser than a nanosecond, in which
// case the finer digits are cut off.
Instant At(std::int64_t secondsSinceEpoch, std::int64_t nanos = 0) {
  return Instant(duration_cast<system_clock::duration>(seconds(secondsSinceEpoch) + nanoseconds(nanos)));
}

TEST(ClockText, ReadsIso8601InUtc) {
  struct Case {
    const char* text;
    Instant expected;
  };
  // Offsets are subtracted to get UTC: 10:30 at +01:00 and 04:00 at -0530 are both 09:30. A date
  // alone means midnight, 34200 s earlier. A tenth decimal is accepted when it is zero, as nothing
  // is lost.
  const Case cases[] = {
      {"2027-01-04T09:30:00Z", At(1799055000)},
      {"2027-01-04 09:30:00Z", At(1799055000)},
      {"2027-01-04T09:30Z", At(1799055000)},
      {"2027-01-04T10:30:00+01:00", At(1799055000)},
      {"2027-01-04T04:00:00-0530", At(1799055000)},
      {"2027-01-04", At(1799020800)},
      {"1970-01-01T00:00:00Z", At(0)},
      {"1969-12-31T23:59:59Z", At(-1)},
      {"2024-02-29T12:00:00.25Z", At(1709208000, 250000000)},
      {"2027-01-04T09:30:00.123456789Z", At(1799055000, 123456789)},
      {"2027-01-04T09:30:00.1234567890Z", At(1799055000, 123456789)},
  };
  for (const Case& c : cases) {
    const auto read = Clock::ParseUtc(c.text);
    ASSERT_TRUE(read.has_value()) << c.text;
    EXPECT_EQ(*read, c.expected) << c.text;
  }
}

TEST(ClockText, RefusesWhatIsNotAUtcTime) {
  // A time needs a zone although a date alone does not. 2027 is no leap year, and a nonzero tenth
  // decimal can't be kept, so it is refused rather than cut.
  for (const char* text :
       {"", "now", "2027-1-4", "2027-13-01", "2027-02-29", "2027-01-32", "2027-01-04T24:00:00Z", "2027-01-04T09:60Z",
        "2027-01-04T09:30:00", "2027-01-04T09:30:00.Z", "2027-01-04T09:30:00.0000000001Z", "2027-01-04T09:30:00Zjunk",
        "2027-01-04T09:30:00+25:00", " 2027-01-04", "2027-01-04T"})
    EXPECT_FALSE(Clock::ParseUtc(text).has_value()) << text;
}

TEST(ClockText, WritesTextThatReadsBackToTheSameInstant) {
  for (const Instant t : {At(0), At(-1), At(1799055000), At(1799055000, 500000000), At(1709208000, 123456789),
                          At(-9000000000), At(9000000000)}) {
    const std::string text = Clock::FormatUtc(t);
    EXPECT_EQ(Clock::ParseUtc(text), t) << text;
  }
  EXPECT_EQ(Clock::FormatUtc(At(1799055000)), "2027-01-04T09:30:00Z");
  // Trailing zeros of the fraction are dropped, and a whole second gets no fraction at all.
  EXPECT_EQ(Clock::FormatUtc(At(1799055000, 120000000)), "2027-01-04T09:30:00.12Z");
  EXPECT_EQ(Clock::FormatUtc(At(-1)), "1969-12-31T23:59:59Z");
}

TEST(RunClock, MovesOnlyWithTheFramesItIsGiven) {
  RunClock clock(At(1799055000));
  EXPECT_EQ(clock.UtcNow(), At(1799055000));
  EXPECT_EQ(clock.UtcOffset(), minutes(0));
  for (int i = 0; i < 60; ++i) clock.Advance(1.0f / 60.0f);
  // Summed in double: sixty frames of a float sixtieth are a second to well under a microsecond.
  EXPECT_LT(abs(duration_cast<microseconds>(clock.UtcNow() - At(1799055001)).count()), 1);
  const Instant before = clock.UtcNow();
  // Zero, negative and NaN steps leave the time as it was, so it can't run backwards or become
  // invalid.
  clock.Advance(0);
  clock.Advance(-5);
  clock.Advance(std::numeric_limits<double>::quiet_NaN());
  EXPECT_EQ(clock.UtcNow(), before);
  EXPECT_EQ(clock.start(), At(1799055000));
}

TEST(RunClock, IsWhatTheGameReadsOnceInstalled) {
  auto clock = std::make_shared<RunClock>(At(1799055000), minutes(60));
  Clock::Set(clock);
  clock->Advance(90);
  EXPECT_EQ(Clock::UtcNow(), At(1799055090));
  // Local time is UTC plus the clock's offset, here 60 minutes or 3600 s.
  EXPECT_EQ(Clock::LocalNow(), At(1799055090 + 3600));
  Clock::Set(nullptr);
  EXPECT_NE(Clock::UtcNow(), At(1799055090));
}

}  // namespace
}  // namespace engine
