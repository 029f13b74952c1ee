/*
 * Gives the user's offset from UTC by asking the C library for the local calendar reading of an
 * instant, counting that reading as seconds as though it were UTC, and subtracting the instant.
 * utcNow reads the system clock in whole seconds, and localTimeZone hands out one SystemTimeZone
 * that every call shares.
 */
#include "core/time_zone.h"

#include <chrono>
#include <ctime>

namespace lw {

namespace {

class SystemTimeZone final : public TimeZone {
  public:
    std::int32_t offsetAt(UtcSeconds utc) const override {
        const std::time_t t = static_cast<std::time_t>(utc);
        std::tm local{};
#ifdef _WIN32
        // When the conversion fails the offset is 0, so the instant is taken as UTC.
        if (localtime_s(&local, &t) != 0) {
            return 0;
        }
#else
        if (!localtime_r(&t, &local)) {
            return 0;
        }
#endif
        // The local clock's reading taken as if it were UTC, less the instant itself.
        using namespace std::chrono;
        const sys_days day{year{local.tm_year + 1900} / month{unsigned(local.tm_mon + 1)} /
                           std::chrono::day{unsigned(local.tm_mday)}};
        const std::int64_t reading = day.time_since_epoch().count() * 86400 + local.tm_hour * 3600 +
                                     local.tm_min * 60 + local.tm_sec;
        // Example: when the local clock shows 01:00 at 00:00 UTC, the reading is 3600 above the
        // instant, so the offset is 3600.
        const std::int64_t diff = reading - utc;
        return static_cast<std::int32_t>(diff);
    }
};

}  // namespace

UtcSeconds utcNow() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

const TimeZone& localTimeZone() {
    static const SystemTimeZone zone;
    return zone;
}

}  // namespace lw
