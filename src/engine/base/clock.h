#pragma once
// Wall-clock time, injectable for tests. Times are kept as UTC instants; the local time is the
// UTC time plus the device's offset.

#include <chrono>
#include <cstdint>
#include <memory>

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
