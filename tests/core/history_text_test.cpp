// The sales history's texts: the names of periods (ISO weeks across a year's end), the table's
// CSV with the sales of unknown time first, and the messages of a store set aside or paused.
#include "core/history_text.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace lw {
namespace {

using namespace std::chrono;

// Days and months are zero-padded, weeks use ISO numbering with the week-based year, and months
// use German names.
TEST(HistoryText, PeriodsAreNamedInGermanByTheirFirstDay) {
    const struct Case {
        sys_days start;
        PeriodKind kind;
        const char* label;
    } cases[] = {
        {sys_days{2025y / December / 13}, PeriodKind::kDay, "13.12.2025"},
        {sys_days{2025y / January / 5}, PeriodKind::kDay, "05.01.2025"},
        // The week belongs to the year of its Thursday.
        {sys_days{2024y / December / 30}, PeriodKind::kWeek, "KW 01/2025"},
        {sys_days{2020y / December / 28}, PeriodKind::kWeek, "KW 53/2020"},
        {sys_days{2021y / January / 4}, PeriodKind::kWeek, "KW 01/2021"},
        {sys_days{2025y / March / 1}, PeriodKind::kMonth, "März 2025"},
        {sys_days{2025y / December / 1}, PeriodKind::kMonth, "Dezember 2025"},
        {sys_days{2024y / January / 1}, PeriodKind::kYear, "2024"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(periodLabel(c.start, c.kind), c.label);
    }
}

TEST(HistoryText, TheCsvHoldsTheEarlierSalesFirstThenEveryPeriod) {
    // The last argument, 10, acts as a percentage. For example, 1000001 credits give 100000 to the
    // org, since the integer division drops the remainder, and leave 900001 as profit, while 250
    // gives 25 and 225.
    PeriodTotals totals;
    totals.earlierSales = 3;
    totals.earlierCredits = 1'000'001;
    totals.periods = {{sys_days{2025y / November / 1}, 2, 250},
                      {sys_days{2025y / December / 1}, 0, 0}};
    // Fields are separated by semicolons, every row ends in CRLF, and a month with no sales still
    // gets its row of zeros.
    EXPECT_EQ(historyCsv(totals, PeriodKind::kMonth, 10),
              "\xEF\xBB\xBF"
              "Zeitraum;Verkäufe;Einnahmen;An die Org gehen;Gewinn\r\n"
              "früher;3;1000001;100000;900001\r\n"
              "November 2025;2;250;25;225\r\n"
              "Dezember 2025;0;0;0;0\r\n");
    // Without sales of unknown time there is no such row.
    totals.earlierSales = 0;
    totals.earlierCredits = 0;
    // Only the absence of that row is checked here.
    EXPECT_EQ(historyCsv(totals, PeriodKind::kYear, 0).find("früher"), std::string::npos);
}

TEST(HistoryText, MessagesNameTheFilesAndWhy) {
    const struct Case {
        SetAsideReason reason;
        const char* text;
    } cases[] = {
        {SetAsideReason::kDamaged,
         "Der Verlauf /c/V.db war beschädigt und wurde als /c/V-2025-12-13.db zur Seite gelegt; "
         "ein neuer Verlauf beginnt."},
        {SetAsideReason::kNewer,
         "Der Verlauf /c/V.db stammt von einer neueren Version von Ledgerwick und wurde als "
         "/c/V-2025-12-13.db zur Seite gelegt; ein neuer Verlauf beginnt."},
        {SetAsideReason::kNotOurs,
         "Der Verlauf /c/V.db ist kein Verlauf von Ledgerwick und wurde als /c/V-2025-12-13.db "
         "zur Seite gelegt; ein neuer Verlauf beginnt."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.reason));
        // The third field of the record appears in none of the expected texts.
        EXPECT_EQ(setAsideText({c.reason, "/c/V-2025-12-13.db", "x"}, "/c/V.db"), c.text);
    }
    // With no trouble, the message is empty.
    EXPECT_EQ(pausedText(StoreTrouble::kNone, "/c/V.db", ""), "");
    // The store's own reason is left out for kHeldElsewhere, but it is quoted in parentheses for
    // kCannotWrite.
    EXPECT_EQ(pausedText(StoreTrouble::kHeldElsewhere, "/c/V.db", "database is locked"),
              "Der Verlauf ruht: Eine andere Ledgerwick-Kopie führt ihn (/c/V.db).");
    EXPECT_EQ(pausedText(StoreTrouble::kCannotWrite, "/c/V.db", "disk full"),
              "Der Verlauf ruht: /c/V.db lässt sich nicht schreiben (disk full).");
}

}  // namespace
}  // namespace lw
