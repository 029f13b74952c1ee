// The core's texts in another language: the patterns are filled in one pass, and every text that
// the window shows of a CSV export, a view line or a history label goes through the lookup.
#include <chrono>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/history_text.h"
#include "core/log_export.h"
#include "core/memory_budget.h"
#include "core/overview.h"
#include "core/sale_news_text.h"
#include "core/shop_log.h"
#include "core/translatable.h"

namespace lw {
namespace {

using namespace std::chrono;

TEST(Translatable, PatternsAreFilledInOnePass) {
    const struct Case {
        const char* pattern;
        std::vector<std::string> parts;
        const char* filled;
    } cases[] = {
        {"Der Char %1 hat nichts verkauft", {"Bob"}, "Der Char Bob hat nichts verkauft"},
        {"%2 before %1", {"a", "b"}, "b before a"},
        // A part that holds a placeholder is put in as it is.
        {"%1 and %2", {"%2", "x"}, "%2 and x"},
        {"%1%1", {"ab"}, "abab"},
        // A % that names no part stays.
        {"100% of %1", {"it"}, "100% of it"},
        {"%3 %", {"a"}, "%3 %"},
        {"%0 %1", {"a"}, "%0 a"},
        {"", {"a"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        std::string filled;
        if (c.parts.size() == 1) {
            filled = fillPattern(c.pattern, {c.parts[0]});
        } else {
            filled = fillPattern(c.pattern, {c.parts[0], c.parts[1]});
        }
        EXPECT_EQ(filled, c.filled);
    }
}

// A lookup that marks each text it gives, so that a text written past it stands out.
std::string marked(const char* context, const char* text) {
    return std::string("<") + context + ":" + text + ">";
}

TEST(Translatable, EveryShownTextGoesThroughTheLookup) {
    EXPECT_EQ(nothingSoldLine("Idle", marked), "<ShopLog:Der Char Idle hat nichts verkauft>");
    EXPECT_EQ(salesSummaryText(2, 300, ".", marked), "<SaleNews:2 Verkäufe, 300 Credits>");
    EXPECT_EQ(sinceStartText(1, 5, ".", marked),
              "<SaleNews:Seit dem letzten Start: <SaleNews:1 Verkauf, 5 Credits>>");
    EXPECT_EQ(periodLabel(sys_days{2025y / March / 1}, PeriodKind::kMonth, marked),
              "<History:März> 2025");
    EXPECT_EQ(periodLabel(sys_days{2025y / December / 8}, PeriodKind::kWeek, marked),
              "<History:KW 50/2025>");

    EXPECT_EQ(pausedText(StoreTrouble::kCannotWrite, "/h.db", "full", marked),
              "<History:Der Verlauf ruht: /h.db lässt sich nicht schreiben (full).>");

    LogLines log;
    log.appendFile("Sold Ring for 20\r\n");
    const std::vector<LineSource> sources = {{0, "Seller", "acc1"}};
    const std::string csv =
        logCsv({log, nullptr, sources, log.credits().total(), 10, "", "2024-05-01"}, marked);
    EXPECT_EQ(csv,
              "\xEF\xBB\xBF"
              "<LogExport:Exportiert:>;2024-05-01\r\n"
              "<LogExport:Filter:>;\r\n"
              "<LogExport:Orgsteuer:>;10;%\r\n"
              "<LogExport:Einnahmen:>;20\r\n"
              "<LogExport:An die Org gehen:>;2\r\n"
              "<LogExport:Gewinn:>;18\r\n"
              "\r\n"
              "<LogExport:Charakter>;<LogExport:Konto>;<LogExport:Zeile>;<LogExport:Credits>\r\n"
              "Seller;acc1;Sold Ring for 20;20\r\n");

    PeriodTotals totals;
    totals.earlierSales = 1;
    totals.earlierCredits = 10;
    EXPECT_EQ(historyCsv(totals, PeriodKind::kYear, 0, marked),
              "\xEF\xBB\xBF"
              "<History:Zeitraum>;<History:Verkäufe>;<History:Einnahmen>;<History:An die Org "
              "gehen>;<History:Gewinn>\r\n"
              "<History:früher>;1;10;0;10\r\n");

    const std::string overview = overviewCsv(Overview{}, 0, {}, marked);
    EXPECT_EQ(overview,
              "\xEF\xBB\xBF"
              "<Overview:Charakter>;<Overview:Konto>;<Overview:Zeilen>;<Overview:Einnahmen>;"
              "<Overview:An die Org>;<Overview:Gewinn>\r\n"
              "<Overview:Gesamt>;;0;0;0;0\r\n");
}

// The texts made deep in the readers take the lookup set for the program; German until then.
TEST(Translatable, TextsMadeInTheReadersFollowTheSharedLookup) {
    struct Restore {
        ~Restore() { setTextLookup(germanText); }
    } restore;
    EXPECT_EQ(sizeText(1536), "1,5 KiB");
    setTextLookup(marked);
    EXPECT_EQ(sizeText(1), "<MemoryBudget:1 Byte>");
    EXPECT_EQ(sizeText(1536), "<MemoryBudget:1,5 KiB>");
    EXPECT_EQ(tooBigText("/a", 10, std::nullopt),
              "<MemoryBudget:Das Shoplog \"/a\" (<MemoryBudget:10 Bytes>) ist zu groß für den "
              "freien Arbeitsspeicher. Es wird nicht gelesen.>");
}

}  // namespace
}  // namespace lw
