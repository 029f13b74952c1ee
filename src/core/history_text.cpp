#include "core/history_text.h"

#include <array>
#include <cstdio>

#include "core/amount_text.h"
#include "core/csv.h"

namespace lw {

namespace {

constexpr std::array<std::string_view, 12> kMonths = {
    "Januar", "Februar", "März",      "April",   "Mai",      "Juni",
    "Juli",   "August",  "September", "Oktober", "November", "Dezember"};

}  // namespace

std::string periodLabel(std::chrono::sys_days start, PeriodKind kind) {
    const std::chrono::year_month_day date{start};
    const int year = static_cast<int>(date.year());
    char text[32];
    switch (kind) {
        case PeriodKind::kDay:
            std::snprintf(text, sizeof text, "%02u.%02u.%04d", static_cast<unsigned>(date.day()),
                          static_cast<unsigned>(date.month()), year);
            return text;
        case PeriodKind::kWeek: {
            const IsoWeek week = isoWeek(start);
            std::snprintf(text, sizeof text, "KW %02u/%04d", week.week, week.year);
            return text;
        }
        case PeriodKind::kMonth:
            return std::string(kMonths[static_cast<unsigned>(date.month()) - 1]) + " " +
                   std::to_string(year);
        case PeriodKind::kYear:
            return std::to_string(year);
    }
    return {};
}

std::string historyCsv(const PeriodTotals& totals, PeriodKind kind, std::int32_t percent) {
    CsvWriter csv;
    csv.row({"Zeitraum", "Verkäufe", "Einnahmen", "An die Org gehen", "Gewinn"});
    const auto row = [&](std::string_view label, std::int64_t sales, std::int64_t credits) {
        const auto amounts = plainAmounts(credits, percent, "");
        csv.row({label, std::to_string(sales), amounts[0], amounts[1], amounts[2]});
    };
    if (totals.earlierSales > 0) {
        row(kEarlierLabel, totals.earlierSales, totals.earlierCredits);
    }
    for (const PeriodTotal& period : totals.periods) {
        row(periodLabel(period.start, kind), period.sales, period.credits);
    }
    return csv.bytes();
}

std::string setAsideText(const SetAsideStore& aside, std::string_view storePath) {
    const std::string_view why =
        aside.reason == SetAsideReason::kNewer ? "stammt von einer neueren Version von Ledgerwick"
        : aside.reason == SetAsideReason::kNotOurs ? "ist kein Verlauf von Ledgerwick"
                                                   : "war beschädigt";
    return "Der Verlauf " + std::string(storePath) + " " + std::string(why) + " und wurde als " +
           aside.path + " zur Seite gelegt; ein neuer Verlauf beginnt.";
}

std::string pausedText(StoreTrouble trouble, std::string_view storePath, std::string_view detail) {
    switch (trouble) {
        case StoreTrouble::kNone:
            return {};
        case StoreTrouble::kHeldElsewhere:
            return "Der Verlauf ruht: Eine andere Ledgerwick-Kopie führt ihn (" +
                   std::string(storePath) + ").";
        case StoreTrouble::kCannotWrite:
            return "Der Verlauf ruht: " + std::string(storePath) + " lässt sich nicht schreiben (" +
                   std::string(detail) + ").";
    }
    return {};
}

}  // namespace lw
