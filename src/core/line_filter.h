#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/log_lines.h"

namespace lw {

// Finds the places where a text holds one of two bytes, in order.
class TwoByteSearch {
  public:
    TwoByteSearch(std::string_view text, char a, char b) : text_(text), a_(a), b_(b) {}

    // The first offset at or after `from` that holds a or b, or the text's size.
    std::size_t next(std::size_t from);

  private:
    std::size_t find(char c, std::size_t from) const;

    std::string_view text_;
    char a_;
    char b_;
    std::size_t nextA_ = 0;
    std::size_t nextB_ = 0;
    bool foundA_ = false;
    bool foundB_ = false;
};

// A text looked for in the lines of a log without regard to letter case: the ASCII letters, the
// letters of Latin-1 (umlauts, accented letters) and the four more of Windows-1252 (Š, Œ, Ž,
// Ÿ) match in either case, every other character only as it is. It looks in UTF-8 text and in
// Windows-1252 text, the two encodings a log's lines come in, by the same rule; where the text
// cannot be written in Windows-1252, it is in no such line.
class LineMatcher {
  public:
    // `text` is UTF-8. An empty text is in every line; a text holding a line break in none.
    explicit LineMatcher(std::string_view text);

    bool empty() const noexcept { return utf8_.bytes.empty(); }

    // The offset of the first place at or after `from` where the text starts in `text`, which
    // is in UTF-8 when `utf8`, else in Windows-1252; npos when there is none.
    std::size_t find(std::string_view text, bool utf8, std::size_t from = 0) const;

  private:
    struct Pattern;

  public:
    // The places of the text in one stretch, found one after the other: a search that goes on
    // where it stopped reads each byte of the stretch about once, however many places it finds.
    class Search {
      public:
        Search(const LineMatcher& matcher, std::string_view text, bool utf8);
        // As find, for `from` at or after the place found last.
        std::size_t next(std::size_t from);

      private:
        const Pattern& pattern_;
        std::string_view text_;
        TwoByteSearch anchors_;
    };

  private:
    // The text in one encoding, in lower case, the other case of each byte in `other` (the
    // byte itself where it has none), the places of the characters whose two bytes both differ
    // between the cases, and the byte that is looked for first: the one expected to be rarest
    // in a log.
    struct Pattern {
        std::string bytes;
        std::string other;
        std::vector<std::size_t> pairs;
        std::size_t anchor = 0;
        bool possible = true;
    };
    static Pattern pattern(std::string lower, std::string upper, std::vector<std::size_t> pairs);
    static void chooseAnchor(Pattern& pattern);

    Pattern utf8_;
    Pattern windows1252_;
};

// The lines of a log that hold a text (LineMatcher): their indexes in the log and a copy of them,
// in order, as UTF-8 lines. The copy is what the view shows while the text is set, and its
// credits are the sum over the lines shown. The log may grow: linesAdded takes in the lines that
// came since it last looked.
class FilteredLines {
  public:
    explicit FilteredLines(std::string_view text);

    // Looks at the lines of `log` from the first it has not seen on (all of them at the first
    // call) and keeps those that hold the text. `log` must be the log of the earlier calls,
    // grown at its end or unchanged.
    void linesAdded(const LogLines& log);

    // The lines that hold the text, in log order; their credits are summed as they are kept.
    const LogLines& lines() const noexcept { return lines_; }

    // Their indexes in the log, ascending.
    const std::vector<std::size_t>& indexes() const noexcept { return indexes_; }

  private:
    // Keeps the matching lines of one stretch of the log, whose first line is `firstLine`;
    // returns the number of lines of the stretch.
    std::size_t scan(std::string_view stretch, bool utf8, std::size_t firstLine);

    LineMatcher matcher_;
    LogLines lines_;
    std::vector<std::size_t> indexes_;
    std::size_t seen_ = 0;
};

}  // namespace lw
