/*
 * Builds the sales texts the window shows. The singular pattern is used only for exactly one sale,
 * and %1 and %2 are filled with the count and the credits in grouped digits; the other two texts
 * wrap that summary.
 */
#include "core/sale_news_text.h"

#include "core/amount_text.h"

namespace lw {

std::string salesSummaryText(std::int64_t sales, std::int64_t credits, std::string_view separator,
                             const TextLookup& lookup) {
    // Only a count of exactly 1 takes the singular pattern, so 0 sales reads in the plural.
    return fillPattern(sales == 1
                           ? lookup("SaleNews", LW_TR_NOOP("SaleNews", "%1 Verkauf, %2 Credits"))
                           : lookup("SaleNews", LW_TR_NOOP("SaleNews", "%1 Verkäufe, %2 Credits")),
                       {plainAmountText(Extended(sales), separator),
                        plainAmountText(Extended(credits), separator)});
}

std::string sinceStartText(std::int64_t sales, std::int64_t credits, std::string_view separator,
                           const TextLookup& lookup) {
    return fillPattern(lookup("SaleNews", LW_TR_NOOP("SaleNews", "Seit dem letzten Start: %1")),
                       {salesSummaryText(sales, credits, separator, lookup)});
}

std::string saleNewsText(std::string_view name, std::int64_t sales, std::int64_t credits,
                         std::string_view separator, const TextLookup& lookup) {
    // The character's name and ": " are not looked up, so they stay the same in every language.
    return std::string(name) + ": " + salesSummaryText(sales, credits, separator, lookup);
}

}  // namespace lw
