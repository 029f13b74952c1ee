#include "core/sale_news_text.h"

#include "core/amount_text.h"

namespace lw {

std::string salesSummaryText(std::int64_t sales, std::int64_t credits, std::string_view separator) {
    return plainAmountText(Extended(sales), separator) +
           (sales == 1 ? " Verkauf, " : " Verkäufe, ") +
           plainAmountText(Extended(credits), separator) + " Credits";
}

std::string sinceStartText(std::int64_t sales, std::int64_t credits, std::string_view separator) {
    return "Seit dem letzten Start: " + salesSummaryText(sales, credits, separator);
}

std::string saleNewsText(std::string_view name, std::int64_t sales, std::int64_t credits,
                         std::string_view separator) {
    return std::string(name) + ": " + salesSummaryText(sales, credits, separator);
}

}  // namespace lw
