#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/translatable.h"

namespace lw {

// New sales as the window tells of them (UTF-8, in the language of `lookup`): "12
// Verkäufe, 1.234.567 Credits", "1 Verkauf, 500 Credits"; the count and the credits written as the
// amounts are, with `separator` between groups of three digits and no padding.
std::string salesSummaryText(std::int64_t sales, std::int64_t credits, std::string_view separator,
                             const TextLookup& lookup = germanText);

// The line that tells at a start what came in while the program was closed:
// "Seit dem letzten Start: " and the summary.
std::string sinceStartText(std::int64_t sales, std::int64_t credits, std::string_view separator,
                           const TextLookup& lookup = germanText);

// A notification's text for new sales of one character: its name, ": " and the summary.
std::string saleNewsText(std::string_view name, std::int64_t sales, std::int64_t credits,
                         std::string_view separator, const TextLookup& lookup = germanText);

}  // namespace lw
