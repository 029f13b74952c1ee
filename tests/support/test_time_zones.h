#pragma once

#include <chrono>
#include <cstdint>

#include "core/time_zone.h"

namespace lw::test {

// The instant of a UTC date and time.
inline UtcSeconds utc(int y, unsigned m, unsigned d, int hour = 0, int minute = 0) {
    using namespace std::chrono;
    const sys_days day{year{y} / month{m} / std::chrono::day{d}};
    return day.time_since_epoch().count() * 86400 + hour * 3600 + minute * 60;
}

// A zone a fixed number of seconds ahead of UTC.
class FixedZone final : public TimeZone {
  public:
    explicit FixedZone(std::int32_t offset) : offset_(offset) {}
    std::int32_t offsetAt(UtcSeconds) const override { return offset_; }

  private:
    std::int32_t offset_;
};

// Central European Time by the rule in force since 1996: UTC+1, and UTC+2 from the last Sunday
// of March to the last Sunday of October, switching at 01:00 UTC. The same on every system,
// unlike the system's own zone data.
class BerlinZone final : public TimeZone {
  public:
    std::int32_t offsetAt(UtcSeconds t) const override {
        using namespace std::chrono;
        const year y =
            year_month_day{sys_days{days{t >= 0 ? t / 86400 : (t - 86399) / 86400}}}.year();
        const auto lastSunday = [&](month m) {
            return sys_days{y / m / Sunday[last]}.time_since_epoch().count() * 86400 + 3600;
        };
        return t >= lastSunday(March) && t < lastSunday(October) ? 7200 : 3600;
    }
};

}  // namespace lw::test
