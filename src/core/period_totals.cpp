/*
 * Adds up per-slot sale sums into calendar periods of a zone's local time. Each slot's UTC start
 * is moved by the zone's offset, turned into a local day and then into the first day of its day,
 * week, month or year, and summed under that start. OffsetMemo asks the zone for offsets once per
 * UTC day where it can. Sums with no known time are kept apart. The result lists every period from
 * the first one with sales to the last, with zeros in the gaps.
 */
#include "core/period_totals.h"

#include <algorithm>
#include <unordered_map>

namespace lw {

namespace {

using std::chrono::days;
using std::chrono::sys_days;

constexpr UtcSeconds kDaySeconds = 86400;

// The zone's offsets, asked once per UTC day: a day whose start and end have the same offset
// has it throughout (zones change theirs months apart); a day of a change is asked per instant.
class OffsetMemo {
  public:
    explicit OffsetMemo(const TimeZone& zone) : zone_(zone) {}

    std::int32_t at(UtcSeconds utc) {
        // Floor division, so that negative instants fall on the earlier day: utc -1 gives (-1 -
        // 86400 + 1) / 86400 = -1, not 0.
        const UtcSeconds day = utc >= 0 ? utc / kDaySeconds : (utc - kDaySeconds + 1) / kDaySeconds;
        auto [it, added] = days_.try_emplace(day, 0, false);
        if (added) {
            const std::int32_t first = zone_.offsetAt(day * kDaySeconds);
            const std::int32_t last = zone_.offsetAt(day * kDaySeconds + kDaySeconds - 1);
            it->second = {first, first == last};
        }
        return it->second.second ? it->second.first : zone_.offsetAt(utc);
    }

  private:
    const TimeZone& zone_;
    std::unordered_map<UtcSeconds, std::pair<std::int32_t, bool>> days_;
};

sys_days dayOfLocalSeconds(UtcSeconds local) {
    // This is the same floor division, done on local seconds.
    const UtcSeconds day =
        local >= 0 ? local / kDaySeconds : (local - kDaySeconds + 1) / kDaySeconds;
    return sys_days{days{day}};
}

}  // namespace

sys_days periodStart(sys_days day, PeriodKind kind) {
    using namespace std::chrono;
    switch (kind) {
        case PeriodKind::kDay:
            return day;
        case PeriodKind::kWeek:
            // weekday::iso_encoding: Monday 1 to Sunday 7.
            return day - days{weekday{day}.iso_encoding() - 1};
        case PeriodKind::kMonth: {
            const year_month_day ymd{day};
            return sys_days{ymd.year() / ymd.month() / 1};
        }
        case PeriodKind::kYear:
            return sys_days{year_month_day{day}.year() / January / 1};
    }
    // This line is reached only by a kind outside the four enumerators.
    return day;
}

sys_days nextPeriod(sys_days start, PeriodKind kind) {
    using namespace std::chrono;
    switch (kind) {
        case PeriodKind::kDay:
            return start + days{1};
        case PeriodKind::kWeek:
            return start + days{7};
        case PeriodKind::kMonth: {
            const year_month_day ymd{start};
            // Adding a month to a year_month carries December into January of the next year.
            return sys_days{(ymd.year() / ymd.month() + months{1}) / 1};
        }
        case PeriodKind::kYear:
            return sys_days{(year_month_day{start}.year() + years{1}) / January / 1};
    }
    return start;
}

IsoWeek isoWeek(sys_days monday) {
    using namespace std::chrono;
    // The week's Thursday decides its ISO year. January 4 always lies in week 1, so its Monday is
    // where week 1 starts.
    const year weekYear = year_month_day{monday + days{3}}.year();
    const sys_days firstMonday = periodStart(sys_days{weekYear / January / 4}, PeriodKind::kWeek);
    return {static_cast<int>(weekYear),
            static_cast<unsigned>((monday - firstMonday).count() / 7 + 1)};
}

sys_days localDay(UtcSeconds utc, const TimeZone& zone) {
    return dayOfLocalSeconds(utc + zone.offsetAt(utc));
}

PeriodTotals periodTotals(std::span<const SlotTotal> slots, PeriodKind kind, const TimeZone& zone,
                          std::optional<sys_days> through) {
    PeriodTotals totals;
    OffsetMemo offsets(zone);
    // Sums per period start, in days since 1970.
    std::unordered_map<std::int64_t, PeriodTotal> sums;
    std::optional<sys_days> first;
    std::optional<sys_days> last;
    for (const SlotTotal& slot : slots) {
        if (slot.slot == kUnknownSlot) {
            totals.earlierSales += slot.sales;
            totals.earlierCredits += slot.credits;
            continue;
        }
        // The slot number times 900 gives its UTC start: slot 4 starts at 3600.
        const UtcSeconds utc = slot.slot * kSlotSeconds;
        const sys_days start = periodStart(dayOfLocalSeconds(utc + offsets.at(utc)), kind);
        PeriodTotal& sum = sums[start.time_since_epoch().count()];
        sum.start = start;
        sum.sales += slot.sales;
        sum.credits += slot.credits;
        // Slots may come in any order, so the earliest and latest period starts are tracked
        // separately.
        first = first ? std::min(*first, start) : start;
        last = last ? std::max(*last, start) : start;
    }
    if (!first) {
        return totals;
    }
    if (through) {
        // `through` can only move the end later. An earlier date leaves the range as it is.
        last = std::max(*last, periodStart(*through, kind));
    }
    // nextPeriod steps from one period start to the next, so each period appears exactly once. Any
    // period missing from sums is filled with zero totals.
    for (sys_days start = *first; start <= *last; start = nextPeriod(start, kind)) {
        const auto it = sums.find(start.time_since_epoch().count());
        totals.periods.push_back(it != sums.end() ? it->second : PeriodTotal{start, 0, 0});
    }
    return totals;
}

}  // namespace lw
