// The texts that tell of new sales: the start line and a notification, with the count and the
// credits written as the amounts are, without padding.
#include <gtest/gtest.h>

#include <string>

#include "core/sale_news_text.h"

namespace lw {
namespace {

TEST(SaleNewsText, CountAndCreditsAreWrittenAsTheAmountsAre) {
    struct Case {
        std::int64_t sales;
        std::int64_t credits;
        const char* separator;
        const char* summary;
    };
    const Case cases[] = {
        {12, 1'234'567, ".", "12 Verkäufe, 1.234.567 Credits"},
        {1, 500, ".", "1 Verkauf, 500 Credits"},
        {1'500, 0, ",", "1,500 Verkäufe, 0 Credits"},
        {2, 9'000'000'000'000, "", "2 Verkäufe, 9000000000000 Credits"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.summary);
        EXPECT_EQ(salesSummaryText(c.sales, c.credits, c.separator), c.summary);
        EXPECT_EQ(sinceStartText(c.sales, c.credits, c.separator),
                  std::string("Seit dem letzten Start: ") + c.summary);
        EXPECT_EQ(saleNewsText("Trader", c.sales, c.credits, c.separator),
                  std::string("Trader: ") + c.summary);
    }
}

}  // namespace
}  // namespace lw
