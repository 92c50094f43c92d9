#pragma once
// Wall-clock time, injectable for tests. Times are kept as UTC instants; the local time is the
// UTC time plus the device's offset.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

using Instant = std::chrono::system_clock::time_point;

class IClock {
 public:
  virtual ~IClock() = default;
  virtual Instant UtcNow() const = 0;
  // Offset of the device's local time from UTC.
  virtual std::chrono::minutes UtcOffset() const = 0;
};

class Clock {
 public:
  static Instant UtcNow();
  static std::chrono::minutes UtcOffset();
  // Local wall time expressed as an instant shifted by the offset (what the device shows).
  static Instant LocalNow() { return UtcNow() + UtcOffset(); }

  // Windows file time: 100-nanosecond ticks since 1601-01-01 UTC.
  static std::int64_t ToFileTimeUtc(Instant utc);
  static Instant FromFileTimeUtc(std::int64_t fileTime);
  // Whole and fractional days from `earlier` to `later`.
  static double DaysBetween(Instant earlier, Instant later);

  static void Set(std::shared_ptr<IClock> clock);  // null restores the system clock

  // ISO 8601 in UTC: "2027-01-04T09:23:07Z", with as many fraction digits as the instant needs
  // (none for a whole second), so that reading the text back gives the same instant.
  static std::string FormatUtc(Instant utc);
  // "YYYY-MM-DDTHH:MM[:SS[.fraction]]" followed by "Z" or an offset "+HH:MM" / "-HH:MM", or a
  // date alone (midnight UTC); a space may stand for the "T". Nothing else: no week or ordinal
  // dates, no missing zone on a time (it would be read in whatever zone the machine is in).
  static std::optional<Instant> ParseUtc(std::string_view text);
};

// The wall clock of one run: it starts at a given instant and moves only when told, by the
// seconds each frame stood for. Fed the frame times, the same run reads the same wall clock
// every time it is played. Reads are safe from any thread.
class RunClock : public IClock {
 public:
  explicit RunClock(Instant start, std::chrono::minutes offset = std::chrono::minutes{0})
      : start_(start), offset_(offset) {}
  Instant UtcNow() const override {
    return start_ + std::chrono::duration_cast<Instant::duration>(
                        std::chrono::microseconds(elapsed_.load(std::memory_order_relaxed)));
  }
  std::chrono::minutes UtcOffset() const override { return offset_; }
  Instant start() const { return start_; }
  // Main thread only. The sum is kept in double seconds so that long runs do not drift from
  // the game's own time, and read to the microsecond, which every platform's clock holds.
  void Advance(double seconds);

 private:
  Instant start_;
  std::chrono::minutes offset_;
  double seconds_ = 0;
  std::atomic<std::int64_t> elapsed_{0};  // microseconds
};

// A clock for tests: stands still until told otherwise.
class FakeClock : public IClock {
 public:
  explicit FakeClock(Instant utc = Instant{}, std::chrono::minutes offset = std::chrono::minutes{0})
      : now_(utc), offset_(offset) {}
  Instant UtcNow() const override { return now_; }
  std::chrono::minutes UtcOffset() const override { return offset_; }
  void Set(Instant utc) { now_ = utc; }
  void Advance(std::chrono::system_clock::duration d) { now_ += d; }
  void SetOffset(std::chrono::minutes offset) { offset_ = offset; }

 private:
  Instant now_;
  std::chrono::minutes offset_;
};

}  // namespace engine
