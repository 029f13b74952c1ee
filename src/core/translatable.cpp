/*
 * Holds one process-wide TextLookup in a function-local static that starts as germanText, which
 * gives each marked text back unchanged; setTextLookup replaces it and textLookup reads it.
 * fillPattern builds its text in a single left-to-right scan of the pattern.
 */
#include "core/translatable.h"

#include <utility>
#include <vector>

namespace lw {

namespace {

TextLookup& sharedLookup() {
    static TextLookup lookup = germanText;
    return lookup;
}

}  // namespace

std::string germanText(const char* /*context*/, const char* text) {
    return text;
}

void setTextLookup(TextLookup lookup) {
    sharedLookup() = std::move(lookup);
}

const TextLookup& textLookup() {
    return sharedLookup();
}

std::string fillPattern(std::string_view pattern, std::initializer_list<std::string_view> parts) {
    const std::vector<std::string_view> part(parts);
    std::string text;
    text.reserve(pattern.size());
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] >= '1' &&
            pattern[i + 1] <= '9') {
            // Example: "%2" picks index 1; with only two parts, "%3" has no part and is copied as
            // '%' and then '3'.
            const auto n = static_cast<std::size_t>(pattern[i + 1] - '1');
            if (n < part.size()) {
                text += part[n];
                ++i;
                continue;
            }
        }
        text += pattern[i];
    }
    return text;
}

}  // namespace lw
