/*
 * Builds the history's user-facing texts: period labels, the CSV export of the history table, and
 * the messages shown when a store file was set aside or the history is paused. Each text is the
 * German source text, wrapped in LW_TR_NOOP and passed to `lookup` under the "History" context.
 * Numbers, paths and details go into %1 and %2 through fillPattern after the lookup, so a
 * translation may place them anywhere.
 */
#include "core/history_text.h"

#include <array>
#include <cstdio>

#include "core/amount_text.h"
#include "core/csv.h"

namespace lw {

namespace {

// Indexed by month number minus one; the names are passed through `lookup` only when periodLabel
// builds a month label.
constexpr std::array<const char*, 12> kMonths = {
    LW_TR_NOOP("History", "Januar"),    LW_TR_NOOP("History", "Februar"),
    LW_TR_NOOP("History", "März"),      LW_TR_NOOP("History", "April"),
    LW_TR_NOOP("History", "Mai"),       LW_TR_NOOP("History", "Juni"),
    LW_TR_NOOP("History", "Juli"),      LW_TR_NOOP("History", "August"),
    LW_TR_NOOP("History", "September"), LW_TR_NOOP("History", "Oktober"),
    LW_TR_NOOP("History", "November"),  LW_TR_NOOP("History", "Dezember")};

}  // namespace

std::string periodLabel(std::chrono::sys_days start, PeriodKind kind, const TextLookup& lookup) {
    const std::chrono::year_month_day date{start};
    const int year = static_cast<int>(date.year());
    // 32 bytes hold the day form "dd.mm.yyyy" and the week and year fields with room to spare.
    char text[32];
    switch (kind) {
        case PeriodKind::kDay:
            std::snprintf(text, sizeof text, "%02u.%02u.%04d", static_cast<unsigned>(date.day()),
                          static_cast<unsigned>(date.month()), year);
            return text;
        case PeriodKind::kWeek: {
            // The ISO week can belong to the next or previous year, so week.year is printed, not
            // `year`. For example, a week starting 29 December 2025 gives "KW 01/2026".
            const IsoWeek week = isoWeek(start);
            // `text` is reused, so the week number is copied into `number` before the year
            // overwrites the buffer.
            std::snprintf(text, sizeof text, "%02u", week.week);
            const std::string number = text;
            std::snprintf(text, sizeof text, "%04d", week.year);
            return fillPattern(lookup("History", LW_TR_NOOP("History", "KW %1/%2")),
                               {number, text});
        }
        case PeriodKind::kMonth:
            // A valid date's month is 1 to 12, which gives indexes 0 to 11.
            return lookup("History", kMonths[static_cast<unsigned>(date.month()) - 1]) + " " +
                   std::to_string(year);
        case PeriodKind::kYear:
            return std::to_string(year);
    }
    // Reached only when `kind` holds a value outside the listed enumerators.
    return {};
}

std::string historyCsv(const PeriodTotals& totals, PeriodKind kind, std::int32_t percent,
                       const TextLookup& lookup) {
    CsvWriter csv;
    // The five column headers, in the same order as each row's five cells.
    csv.row({lookup("History", LW_TR_NOOP("History", "Zeitraum")),
             lookup("History", LW_TR_NOOP("History", "Verkäufe")),
             lookup("History", LW_TR_NOOP("History", "Einnahmen")),
             lookup("History", LW_TR_NOOP("History", "An die Org gehen")),
             lookup("History", LW_TR_NOOP("History", "Gewinn"))});
    // plainAmounts turns the credits, at `percent`, into three texts that fill the last three
    // columns in header order.
    const auto row = [&](std::string_view label, std::int64_t sales, std::int64_t credits) {
        const auto amounts = plainAmounts(credits, percent, "");
        csv.row({label, std::to_string(sales), amounts[0], amounts[1], amounts[2]});
    };
    // The row of sales with unknown time comes first and is written only when there was at least
    // one such sale.
    if (totals.earlierSales > 0) {
        row(lookup("History", kEarlierLabel), totals.earlierSales, totals.earlierCredits);
    }
    // Every period in `totals` gets a row, including periods without a sale.
    for (const PeriodTotal& period : totals.periods) {
        row(periodLabel(period.start, kind, lookup), period.sales, period.credits);
    }
    return csv.bytes();
}

std::string setAsideText(const SetAsideStore& aside, std::string_view storePath,
                         const TextLookup& lookup) {
    // Any reason other than kNewer and kNotOurs gets the text for a damaged file.
    const char* const pattern =
        aside.reason == SetAsideReason::kNewer
            ? LW_TR_NOOP("History",
                         "Der Verlauf %1 stammt von einer neueren Version von Ledgerwick und wurde "
                         "als %2 zur Seite gelegt; ein neuer Verlauf beginnt.")
        : aside.reason == SetAsideReason::kNotOurs
            ? LW_TR_NOOP("History",
                         "Der Verlauf %1 ist kein Verlauf von Ledgerwick und wurde als %2 zur "
                         "Seite gelegt; ein neuer Verlauf beginnt.")
            : LW_TR_NOOP("History",
                         "Der Verlauf %1 war beschädigt und wurde als %2 zur Seite gelegt; ein "
                         "neuer Verlauf beginnt.");
    // %1 is the store's own file and %2 is where the old file lies now.
    return fillPattern(lookup("History", pattern), {storePath, aside.path});
}

std::string pausedText(StoreTrouble trouble, std::string_view storePath, std::string_view detail,
                       const TextLookup& lookup) {
    // `detail` is used only for kCannotWrite; kNone gives the empty text.
    switch (trouble) {
        case StoreTrouble::kNone:
            return {};
        case StoreTrouble::kHeldElsewhere:
            return fillPattern(lookup("History", LW_TR_NOOP("History",
                                                            "Der Verlauf ruht: Eine andere "
                                                            "Ledgerwick-Kopie führt ihn (%1).")),
                               {storePath});
        case StoreTrouble::kCannotWrite:
            return fillPattern(lookup("History", LW_TR_NOOP("History",
                                                            "Der Verlauf ruht: %1 lässt sich "
                                                            "nicht schreiben (%2).")),
                               {storePath, detail});
    }
    // Reached only when `trouble` holds a value outside the listed enumerators.
    return {};
}

}  // namespace lw
