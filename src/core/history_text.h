#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/period_totals.h"
#include "core/sales_store.h"
#include "core/translatable.h"

namespace lw {

// The name of the sales whose time is not known (found in a log when the history first took it
// in), in the history's table, chart and export.
inline constexpr const char* kEarlierLabel = LW_TR_NOOP("History", "früher");

// A period as the history names it, in the language of `lookup` (UTF-8), by its first day:
// "13.12.2025" for a day, "KW 50/2025" for an ISO week (its number and the year of its Thursday),
// "Dezember 2025" for a month, "2025" for a year.
std::string periodLabel(std::chrono::sys_days start, PeriodKind kind,
                        const TextLookup& lookup = germanText);

// The history's table as CSV (csv.h), as the other exports write theirs: "Zeitraum",
// "Verkäufe", "Einnahmen", "An die Org gehen", "Gewinn"; first the sales of unknown time
// ("früher") when there are any, then every period in order, those without a sale included;
// the amounts at the tax rate as plain whole numbers.
// The texts are in the language of `lookup`.
std::string historyCsv(const PeriodTotals& totals, PeriodKind kind, std::int32_t percent,
                       const TextLookup& lookup = germanText);

// The message that a store file could not be used and was set aside (UTF-8, in the language of
// `lookup`): why, where
// the old file lies now, and that a new history begins. `storePath` is the store's own file.
std::string setAsideText(const SetAsideStore& aside, std::string_view storePath,
                         const TextLookup& lookup = germanText);

// Why the history stores nothing now (UTF-8, in the language of `lookup`), for the history window;
// `detail` is the system's or SQLite's words. Empty for StoreTrouble::kNone.
std::string pausedText(StoreTrouble trouble, std::string_view storePath, std::string_view detail,
                       const TextLookup& lookup = germanText);

}  // namespace lw
