#include "engine/base/clock.h"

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
    return std::chrono::minutes(local.tm_gmtoff / 60);
  }
};

std::shared_ptr<IClock>& Slot() {
  static std::shared_ptr<IClock> clock = std::make_shared<SystemClock>();
  return clock;
}

// Seconds between 1601-01-01 and 1970-01-01.
constexpr std::int64_t kEpochDifference = 11644473600LL;
}  // namespace

Instant Clock::UtcNow() { return Slot()->UtcNow(); }
std::chrono::minutes Clock::UtcOffset() { return Slot()->UtcOffset(); }

std::int64_t Clock::ToFileTimeUtc(Instant utc) {
  using namespace std::chrono;
  const auto ticks = duration_cast<duration<std::int64_t, std::ratio<1, 10000000>>>(utc.time_since_epoch()).count();
  return ticks + kEpochDifference * 10000000LL;
}

Instant Clock::FromFileTimeUtc(std::int64_t fileTime) {
  using namespace std::chrono;
  const std::int64_t ticks = fileTime - kEpochDifference * 10000000LL;
  return Instant(duration_cast<system_clock::duration>(duration<std::int64_t, std::ratio<1, 10000000>>(ticks)));
}

double Clock::DaysBetween(Instant earlier, Instant later) {
  using namespace std::chrono;
  return duration<double, std::ratio<86400>>(later - earlier).count();
}

void Clock::Set(std::shared_ptr<IClock> clock) { Slot() = clock ? std::move(clock) : std::make_shared<SystemClock>(); }

}  // namespace engine
