#pragma once

#include <cstdint>

namespace lw {

// Seconds since 1970-01-01 00:00 UTC: the store's times.
using UtcSeconds = std::int64_t;

// The time now, as the system clock tells it.
UtcSeconds utcNow();

// A time zone: how far its clocks are ahead of UTC at an instant. The periods of the sales
// history are taken in the user's zone; tests hand in zones of their own, so that they give the
// same on every system.
class TimeZone {
  public:
    virtual ~TimeZone() = default;
    // The zone's offset from UTC at the instant `utc`, in seconds (east positive), daylight
    // saving time included.
    virtual std::int32_t offsetAt(UtcSeconds utc) const = 0;
};

// The user's time zone, as the system's local time tells it.
const TimeZone& localTimeZone();

}  // namespace lw
