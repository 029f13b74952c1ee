#include "core/log_overlap.h"

#include <algorithm>
#include <vector>

namespace lw {

std::size_t overlapLength(std::span<const std::string_view> stored,
                          std::span<const std::string_view> file) {
    // The run is at most as long as either side.
    const std::size_t limit = std::min(stored.size(), file.size());
    if (limit == 0) {
        return 0;
    }
    const std::span<const std::string_view> pattern = file.first(limit);
    const std::span<const std::string_view> text = stored.last(limit);
    // border[i]: the length of the longest proper prefix of pattern[0..i] that is also its
    // suffix.
    std::vector<std::size_t> border(limit, 0);
    for (std::size_t i = 1, k = 0; i < limit; ++i) {
        while (k > 0 && pattern[i] != pattern[k]) {
            k = border[k - 1];
        }
        if (pattern[i] == pattern[k]) {
            ++k;
        }
        border[i] = k;
    }
    // The longest prefix of the pattern that ends where the text ends.
    std::size_t matched = 0;
    for (const std::string_view line : text) {
        while (matched > 0 && (matched == limit || line != pattern[matched])) {
            matched = border[matched - 1];
        }
        if (line == pattern[matched]) {
            ++matched;
        }
    }
    return matched;
}

}  // namespace lw
