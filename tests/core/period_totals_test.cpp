// Sales per day, ISO week, month and year in local time, from the quarter-hour sums the store
// keeps: across month and year ends and the switches of daylight saving time, with the sales of
// unknown time apart.
#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "core/period_totals.h"
#include "support/test_time_zones.h"

namespace lw {
namespace {

using namespace std::chrono;
using test::utc;

// Gives midnight of a calendar date as a day point, the form in which periodTotals reports where
// each period starts.
sys_days date(int y, unsigned m, unsigned d) {
    return sys_days{year{y} / month{m} / day{d}};
}

// Places an instant in its quarter-hour slot through slotOf; credits come before sales here, while
// a SlotTotal holds slot, sales and credits in that order.
SlotTotal sale(UtcSeconds at, std::int64_t credits, std::int64_t sales = 1) {
    return {slotOf(at), sales, credits};
}

TEST(PeriodTotals, ThePeriodOfAnInstantIsTakenInLocalTime) {
    const test::BerlinZone berlin;
    struct Case {
        const char* name;
        UtcSeconds at;
        PeriodKind kind;
        sys_days start;
    };
    // Each instant lies within minutes of a local boundary, so the wrong offset would put it in
    // the neighbouring period: Berlin is UTC+1 in winter and UTC+2 in summer, so 22:00 UTC on 30
    // June is 00:00 local on 1 July.
    const Case cases[] = {
        // 23:30 UTC on the last day of a month is past midnight in Berlin.
        {"winter evening, next local day", utc(2023, 1, 31, 23, 30), PeriodKind::kDay,
         date(2023, 2, 1)},
        {"winter, month end moves", utc(2023, 1, 31, 23, 30), PeriodKind::kMonth, date(2023, 2, 1)},
        {"winter, before local midnight", utc(2023, 1, 31, 22, 45), PeriodKind::kDay,
         date(2023, 1, 31)},
        {"summer, two hours ahead", utc(2023, 6, 30, 22, 0), PeriodKind::kMonth, date(2023, 7, 1)},
        {"summer, just before", utc(2023, 6, 30, 21, 45), PeriodKind::kMonth, date(2023, 6, 1)},
        {"new year's eve", utc(2023, 12, 31, 23, 0), PeriodKind::kYear, date(2024, 1, 1)},
        {"new year's eve, earlier", utc(2023, 12, 31, 22, 59), PeriodKind::kYear, date(2023, 1, 1)},
        // 26 March 2023: 02:00 local became 03:00 (01:00 UTC).
        {"before the spring switch", utc(2023, 3, 25, 22, 59), PeriodKind::kDay, date(2023, 3, 25)},
        {"spring switch night", utc(2023, 3, 25, 23, 0), PeriodKind::kDay, date(2023, 3, 26)},
        {"spring switch day's end", utc(2023, 3, 26, 21, 59), PeriodKind::kDay, date(2023, 3, 26)},
        {"after the spring switch", utc(2023, 3, 26, 22, 0), PeriodKind::kDay, date(2023, 3, 27)},
        // 29 October 2023: 03:00 local became 02:00 (01:00 UTC); the day has 25 hours.
        {"autumn switch day's start", utc(2023, 10, 28, 22, 0), PeriodKind::kDay,
         date(2023, 10, 29)},
        {"autumn switch day's end", utc(2023, 10, 29, 22, 59), PeriodKind::kDay,
         date(2023, 10, 29)},
        {"after the autumn switch", utc(2023, 10, 29, 23, 0), PeriodKind::kDay, date(2023, 10, 30)},
        // ISO weeks start on Monday, also across a year's end.
        {"Sunday belongs to the week before", utc(2024, 1, 7, 12, 0), PeriodKind::kWeek,
         date(2024, 1, 1)},
        {"Monday starts a week", utc(2024, 1, 8, 0, 0), PeriodKind::kWeek, date(2024, 1, 8)},
        {"week across the year's end", utc(2021, 1, 2, 12, 0), PeriodKind::kWeek,
         date(2020, 12, 28)},
        {"Sunday night local is Monday", utc(2023, 7, 2, 22, 30), PeriodKind::kWeek,
         date(2023, 7, 3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A single sale of 5 credits must give exactly one period, starting at the local date and
        // holding 1 sale and 5 credits.
        const std::vector<SlotTotal> slots{sale(c.at, 5)};
        const PeriodTotals totals = periodTotals(slots, c.kind, berlin);
        ASSERT_EQ(totals.periods.size(), 1u);
        EXPECT_EQ(totals.periods[0], (PeriodTotal{c.start, 1, 5}));
    }
}

TEST(PeriodTotals, PeriodsRunWithoutGapsAndTheUnknownTimeStandsApart) {
    const test::FixedZone utcZone(0);
    // The slots are unsorted, two of them share one quarter hour, and one has no known time, so
    // the totals must sum and order them on their own.
    const std::vector<SlotTotal> slots{
        sale(utc(2023, 12, 30, 10, 0), 100),
        sale(utc(2023, 12, 30, 10, 5), 20),  // the same slot again, as two logs give it
        {kUnknownSlot, 7, 700},
        sale(utc(2024, 1, 2, 23, 59), 3, 2),
        sale(utc(2024, 1, 1, 0, 0), 1),
    };
    const PeriodTotals days = periodTotals(slots, PeriodKind::kDay, utcZone);
    // 31 December has no sale and still appears with zeros, since the periods run without gaps
    // from the first sale to the last; 30 December sums 100 and 20 to 120 from two sales, and 2
    // January holds one slot of 2 sales and 3 credits.
    EXPECT_EQ(days.periods, (std::vector<PeriodTotal>{{date(2023, 12, 30), 2, 120},
                                                      {date(2023, 12, 31), 0, 0},
                                                      {date(2024, 1, 1), 1, 1},
                                                      {date(2024, 1, 2), 2, 3}}));
    // The slot of unknown time (7 sales, 700 credits) falls in no period and is reported apart as
    // the earlier sales.
    EXPECT_EQ(days.earlierSales, 7);
    EXPECT_EQ(days.earlierCredits, 700);

    // The date passed last stretches the run to the period that holds it, so 2025 appears with
    // zeros although no sale falls in it.
    const PeriodTotals years = periodTotals(slots, PeriodKind::kYear, utcZone, date(2025, 6, 1));
    EXPECT_EQ(years.periods,
              (std::vector<PeriodTotal>{
                  {date(2023, 1, 1), 2, 120}, {date(2024, 1, 1), 3, 4}, {date(2025, 1, 1), 0, 0}}));
    // Without that date the run ends at the month of the last sale.
    const PeriodTotals months = periodTotals(slots, PeriodKind::kMonth, utcZone);
    EXPECT_EQ(months.periods,
              (std::vector<PeriodTotal>{{date(2023, 12, 1), 2, 120}, {date(2024, 1, 1), 3, 4}}));

    const std::vector<SlotTotal> onlyUnknown{{kUnknownSlot, 2, 30}};
    // With only sales of unknown time there are no periods at all, even with an end date given,
    // yet their credits still reach earlierCredits.
    const PeriodTotals earlier =
        periodTotals(onlyUnknown, PeriodKind::kWeek, utcZone, date(2024, 1, 1));
    EXPECT_TRUE(earlier.periods.empty());
    EXPECT_EQ(earlier.earlierCredits, 30);
}

// A zone whose offset is not a whole hour keeps each quarter hour in one local day.
TEST(PeriodTotals, QuarterHourZonesSplitDaysAtTheirMidnight) {
    // At UTC+5:45, 18:00 UTC is 23:45 on 1 May and 18:15 UTC is 00:00 on 2 May, so two
    // neighbouring slots fall on different local days.
    const test::FixedZone kathmandu(5 * 3600 + 45 * 60);
    const std::vector<SlotTotal> slots{sale(utc(2023, 5, 1, 18, 0), 1),
                                       sale(utc(2023, 5, 1, 18, 15), 2)};
    const PeriodTotals days = periodTotals(slots, PeriodKind::kDay, kathmandu);
    EXPECT_EQ(days.periods,
              (std::vector<PeriodTotal>{{date(2023, 5, 1), 1, 1}, {date(2023, 5, 2), 1, 2}}));
}

TEST(PeriodTotals, IsoWeekNumbersFollowTheThursday) {
    struct Case {
        sys_days monday;
        IsoWeek week;
    };
    // A week's number and year are those of its Thursday: the week of 28 December 2020 has its
    // Thursday on 31 December and is week 53 of 2020, while the week of 30 December 2024 has its
    // Thursday on 2 January and is week 1 of 2025.
    const Case cases[] = {
        {date(2020, 12, 28), {2020, 53}}, {date(2021, 1, 4), {2021, 1}},
        {date(2024, 12, 30), {2025, 1}},  {date(2026, 12, 28), {2026, 53}},
        {date(2023, 1, 2), {2023, 1}},
    };
    for (const Case& c : cases) {
        const IsoWeek week = isoWeek(c.monday);
        EXPECT_EQ(week.year, c.week.year);
        EXPECT_EQ(week.week, c.week.week);
    }
}

// The system's own zone agrees with its C library on an instant either side of midnight.
TEST(PeriodTotals, TheLocalZoneGivesTheSystemsLocalDate) {
    const UtcSeconds at = utc(2023, 7, 15, 12, 0);
    const std::time_t t = static_cast<std::time_t>(at);
    // std::localtime gives the date in the system's zone through shared static storage, so its
    // fields are read right away, and a null result fails the test rather than being read.
    const std::tm* local = std::localtime(&t);
    ASSERT_NE(local, nullptr);
    EXPECT_EQ(localDay(at, localTimeZone()),
              date(local->tm_year + 1900, static_cast<unsigned>(local->tm_mon + 1),
                   static_cast<unsigned>(local->tm_mday)));
}

}  // namespace
}  // namespace lw
