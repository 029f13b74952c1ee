#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace lw {

// Which lines of a log that is shorter, replaced or rewritten are new, by one rule: the lines
// after the longest run at the end of the `stored` lines that the `file` begins with are new;
// with no such run, every line of the file is new. Returns the length of that run: the lines
// of `file` from there on are new. So a file rewritten with more lines adds only those, one
// emptied and begun again adds its lines, and one that dropped its oldest lines adds only those
// at its end. Costs time in proportion to the file's lines (Knuth-Morris-Pratt over the lines),
// however the lines repeat; only the last `file.size()` stored lines are looked at.
std::size_t overlapLength(std::span<const std::string_view> stored,
                          std::span<const std::string_view> file);

}  // namespace lw
