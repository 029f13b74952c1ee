#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "core/time_zone.h"

namespace lw {

// The store keeps its sums per quarter of an hour (UTC), the finest step of any time zone's
// offset, so that a day, week, month or year of any zone is a whole number of slots.
inline constexpr UtcSeconds kSlotSeconds = 900;
// The slot of the sales whose time is unknown: found in a log at its first take-in.
inline constexpr std::int64_t kUnknownSlot = -1;

// The slot that holds the instant `utc` (at or after 1970).
inline std::int64_t slotOf(UtcSeconds utc) {
    return utc < 0 ? 0 : utc / kSlotSeconds;
}

// The sales of one slot: how many, and their credits.
struct SlotTotal {
    std::int64_t slot = 0;
    std::int64_t sales = 0;
    std::int64_t credits = 0;
};

enum class PeriodKind {
    kDay,
    kWeek,  // ISO week, Monday to Sunday
    kMonth,
    kYear,
};

// A period's sales: its first day (a local date), how many were sold and the credits.
struct PeriodTotal {
    std::chrono::sys_days start;
    std::int64_t sales = 0;
    std::int64_t credits = 0;
    friend bool operator==(const PeriodTotal&, const PeriodTotal&) = default;
};

// The sales per period, and apart those whose time is unknown ("früher").
struct PeriodTotals {
    // Every period from the one of the first dated sale to the one of the last (or of `through`
    // when that is later), in order, those without a sale included; empty without dated sales.
    std::vector<PeriodTotal> periods;
    std::int64_t earlierSales = 0;
    std::int64_t earlierCredits = 0;
};

// The first day of the period of kind `kind` that holds the day `day`.
std::chrono::sys_days periodStart(std::chrono::sys_days day, PeriodKind kind);

// The first day of the period after the one that starts at `start`.
std::chrono::sys_days nextPeriod(std::chrono::sys_days start, PeriodKind kind);

// The ISO week number (1 to 53) of the week that starts on the Monday `monday`, and its year (the
// year of its Thursday).
struct IsoWeek {
    int year = 0;
    unsigned week = 0;
};
IsoWeek isoWeek(std::chrono::sys_days monday);

// The local date, in `zone`, of the instant `utc`.
std::chrono::sys_days localDay(UtcSeconds utc, const TimeZone& zone);

// Adds up slot sums (in any order, a slot more than once allowed) into periods of `kind` in the
// local time of `zone`; the unknown slot goes to the earlier sales. `through`, when given, is a
// local date up to whose period the periods run (today, so that a chart ends now).
PeriodTotals periodTotals(std::span<const SlotTotal> slots, PeriodKind kind, const TimeZone& zone,
                          std::optional<std::chrono::sys_days> through = std::nullopt);

}  // namespace lw
