/*
 * Supplies the current time from a replaceable clock and converts instants to and from file times
 * and ISO text. Every read goes through one shared slot, which holds the system clock until Set
 * puts another in its place. Formatting and parsing share a pair of day-count conversions, so
 * neither depends on the machine's time zone. The run clock at the end takes its time from Advance
 * instead of the system.
 */
#include "engine/base/clock.h"

#include <cmath>
#include <cstdio>
#include <ctime>

namespace engine {

namespace {
class SystemClock : public IClock {
 public:
  Instant UtcNow() const override { return std::chrono::system_clock::now(); }
  std::chrono::minutes UtcOffset() const override {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_gmtoff is in seconds east of UTC with daylight saving included, so 7200 gives 120
    // minutes; it is asked for afresh on each call because it can change while the program runs.
    return std::chrono::minutes(local.tm_gmtoff / 60);
  }
};

std::shared_ptr<IClock>& Slot() {
  // Created at the first call, so the clock can already be read while other statics are being
  // initialised.
  static std::shared_ptr<IClock> clock = std::make_shared<SystemClock>();
  return clock;
}

// Seconds between 1601-01-01 and 1970-01-01.
constexpr std::int64_t kEpochDifference = 11644473600LL;

// Days since 1970-01-01 of a proleptic Gregorian date, and back (H. Hinnant's algorithms).
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  // Years are counted from March, which puts the leap day at the very end: January and February
  // belong to the year before. 1970-01-01 becomes year 1969, day 306 of it, and the result is 0.
  y -= m <= 2;
  // Division truncates toward zero, so negative years are shifted first to round down; that keeps
  // yoe within 0 to 399.
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const auto yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

void CivilFromDays(std::int64_t z, std::int64_t& y, unsigned& m, unsigned& d) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const auto doe = static_cast<unsigned>(z - era * 146097);
  // Takes the leap days out before dividing by 365. On the last day of an era, 146096, this gives
  // 145999 / 365 = 399, where the plain division would give 400.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = doy - (153 * mp + 2) / 5 + 1;
  m = mp < 10 ? mp + 3 : mp - 9;
  y = static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2);
}

bool LeapYear(std::int64_t y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

unsigned DaysInMonth(std::int64_t y, unsigned m) {
  constexpr unsigned kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // Indexes the table by m - 1, so m must already be known to lie within 1 to 12.
  return m == 2 && LeapYear(y) ? 29 : kDays[m - 1];
}

// Reads exactly `count` decimal digits at `at`.
bool Digits(std::string_view text, size_t& at, size_t count, unsigned& out) {
  if (at + count > text.size()) return false;
  out = 0;
  for (size_t i = 0; i < count; ++i) {
    const char c = text[at + i];
    if (c < '0' || c > '9') return false;
    out = out * 10 + static_cast<unsigned>(c - '0');
  }
  // The position moves only when every digit was read; after a failure it is unchanged, though
  // `out` may hold part of the number.
  at += count;
  return true;
}
}  // namespace

Instant Clock::UtcNow() { return Slot()->UtcNow(); }
std::chrono::minutes Clock::UtcOffset() { return Slot()->UtcOffset(); }

std::int64_t Clock::ToFileTimeUtc(Instant utc) {
  using namespace std::chrono;
  const auto ticks = duration_cast<duration<std::int64_t, std::ratio<1, 10000000>>>(utc.time_since_epoch()).count();
  // The Unix epoch itself comes out as 116444736000000000.
  return ticks + kEpochDifference * 10000000LL;
}

Instant Clock::FromFileTimeUtc(std::int64_t fileTime) {
  using namespace std::chrono;
  const std::int64_t ticks = fileTime - kEpochDifference * 10000000LL;
  return Instant(duration_cast<system_clock::duration>(duration<std::int64_t, std::ratio<1, 10000000>>(ticks)));
}

double Clock::DaysBetween(Instant earlier, Instant later) {
  using namespace std::chrono;
  // Negative when `later` comes before `earlier`; twelve hours give 0.5.
  return duration<double, std::ratio<86400>>(later - earlier).count();
}

std::string Clock::FormatUtc(Instant utc) {
  using namespace std::chrono;
  const auto ns = duration_cast<nanoseconds>(utc.time_since_epoch()).count();
  constexpr std::int64_t kPerDay = 86400LL * 1000000000LL;
  std::int64_t days = ns / kPerDay, rest = ns % kPerDay;
  // Before 1970 the remainder is negative and must borrow a day: one nanosecond before the epoch
  // is day 0, rest -1, which becomes day -1 at 23:59:59.999999999.
  if (rest < 0) {
    rest += kPerDay;
    --days;
  }
  std::int64_t y = 0;
  unsigned m = 0, d = 0;
  CivilFromDays(days, y, m, d);
  const std::int64_t secs = rest / 1000000000LL, fraction = rest % 1000000000LL;
  char buffer[64];
  int n = std::snprintf(buffer, sizeof buffer, "%04lld-%02u-%02uT%02lld:%02lld:%02lld", static_cast<long long>(y), m, d,
                        static_cast<long long>(secs / 3600), static_cast<long long>(secs / 60 % 60),
                        static_cast<long long>(secs % 60));
  if (fraction > 0) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%09lld", static_cast<long long>(fraction));
    std::string trimmed(digits);
    // A fraction above zero has a non-zero digit for the search to find. Leading zeros count and
    // stay: 5000000 ns is "005000000", trimmed to "005".
    trimmed.erase(trimmed.find_last_not_of('0') + 1);
    n += std::snprintf(buffer + n, sizeof buffer - static_cast<size_t>(n), ".%s", trimmed.c_str());
  }
  std::snprintf(buffer + n, sizeof buffer - static_cast<size_t>(n), "Z");
  return buffer;
}

std::optional<Instant> Clock::ParseUtc(std::string_view text) {
  size_t at = 0;
  unsigned year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  auto literal = [&](char c) {
    if (at >= text.size() || text[at] != c) return false;
    ++at;
    return true;
  };
  if (!Digits(text, at, 4, year) || !literal('-') || !Digits(text, at, 2, month) || !literal('-') ||
      !Digits(text, at, 2, day))
    return std::nullopt;
  // The month is tested first because DaysInMonth would read outside its table for 0 or 13.
  if (month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month)) return std::nullopt;
  std::int64_t nanos = 0;
  std::int64_t offsetMinutes = 0;
  if (at < text.size()) {
    if (!literal('T') && !literal(' ')) return std::nullopt;
    if (!Digits(text, at, 2, hour) || !literal(':') || !Digits(text, at, 2, minute)) return std::nullopt;
    if (literal(':')) {
      if (!Digits(text, at, 2, second)) return std::nullopt;
      if (literal('.') || literal(',')) {
        // Up to nanoseconds; further digits are below what the clock holds and must be zeros.
        size_t count = 0;
        // The first digit is worth 100000000 ns, so ".5" gives 500000000; after nine digits the
        // scale has fallen to 0.
        std::int64_t scale = 100000000;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
          if (scale > 0)
            nanos += (text[at] - '0') * scale;
          else if (text[at] != '0')
            return std::nullopt;
          scale /= 10;
          ++at;
          ++count;
        }
        if (count == 0) return std::nullopt;
      }
    }
    if (hour > 23 || minute > 59 || second > 59) return std::nullopt;
    // Empty on purpose: "Z" leaves the offset at 0 and must not reach the last branch, which
    // rejects a time without a zone.
    if (literal('Z')) {
    } else if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
      const bool east = text[at++] == '+';
      unsigned oh = 0, om = 0;
      if (!Digits(text, at, 2, oh)) return std::nullopt;
      // The minutes may follow a colon, follow directly or be left out: "+05:30", "+0530" and
      // "+05" all pass, but a colon demands them.
      if (literal(':')) {
        if (!Digits(text, at, 2, om)) return std::nullopt;
      } else if (at < text.size() && !Digits(text, at, 2, om)) {
        return std::nullopt;
      }
      if (oh > 23 || om > 59) return std::nullopt;
      offsetMinutes = (east ? 1 : -1) * static_cast<std::int64_t>(oh * 60 + om);
    } else {
      return std::nullopt;
    }
  }
  if (at != text.size()) return std::nullopt;
  // Local time is ahead of UTC in the east, so the offset is subtracted: 01:00+02:00 is 23:00 UTC
  // on the day before.
  const std::int64_t seconds =
      DaysFromCivil(year, month, day) * 86400 + hour * 3600LL + minute * 60LL + second - offsetMinutes * 60;
  using namespace std::chrono;
  // Only what every platform's clock holds to the nanosecond (some 290 years either side of 1970).
  const auto lowest = duration_cast<std::chrono::seconds>(nanoseconds::min()).count() + 1;
  // One second is kept free at either end, so adding the fraction below cannot overflow a 64-bit
  // nanosecond count.
  const auto highest = duration_cast<std::chrono::seconds>(nanoseconds::max()).count() - 1;
  if (seconds < lowest || seconds > highest) return std::nullopt;
  return Instant(duration_cast<system_clock::duration>(std::chrono::seconds(seconds)) +
                 duration_cast<system_clock::duration>(nanoseconds(nanos)));
}

void RunClock::Advance(double seconds) {
  // Written as a negated comparison so that NaN is turned away along with zero and negative steps;
  // time never runs backwards.
  if (!(seconds > 0) || !std::isfinite(seconds)) return;
  seconds_ += seconds;
  // The whole sum is rounded, not each step: sixty steps of 1/60 s read 1000000 microseconds,
  // where adding up rounded steps of 16667 would read 1000020.
  elapsed_.store(static_cast<std::int64_t>(std::llround(seconds_ * 1e6)), std::memory_order_relaxed);
}

// The slot never holds null, which the readers count on when they call through it unchecked.
void Clock::Set(std::shared_ptr<IClock> clock) { Slot() = clock ? std::move(clock) : std::make_shared<SystemClock>(); }

}  // namespace engine
