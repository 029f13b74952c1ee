#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/log_lines.h"

namespace lw {

// Finds the places where a text holds one of two bytes, in order.
class TwoByteSearch {
  public:
    TwoByteSearch(std::string_view text, char a, char b) : text_(text), a_(a), b_(b) {}

    // The first offset at or after `from` that holds a or b, or the text's size; where neither
    // lies within kReach bytes, the offset kReach on, which may hold neither, so that a caller
    // gets a turn (to look whether it should stop) at least every kReach bytes.
    std::size_t next(std::size_t from);

    static constexpr std::size_t kReach = std::size_t{1} << 20;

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
// cannot be written in Windows-1252, it is in no such line. A search takes time in proportion
// to the text it looks through, whatever the two hold: a text that nearly matches everywhere
// costs no more than one that matches nowhere.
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
    // It jumps from one place of the text's rarest byte to the next and compares there. Where
    // those comparisons come to more than a share of the bytes passed (the rare byte is common
    // here, or the text nearly matches again and again), it looks at the first and the last
    // byte of every window of the text's length, sixteen windows at a time, and compares the
    // windows where both fit; where that too compares more than it passes, it goes on byte by
    // byte with the text's borders (Knuth, Morris and Pratt), which reads no byte twice. So the
    // comparisons stay within a few times the bytes of the stretch.
    class Search {
      public:
        // Looks whether `stop` is requested every MiB of the stretch or so; then it finds no
        // more places and stopped() tells so.
        Search(const LineMatcher& matcher, std::string_view text, bool utf8,
               std::stop_token stop = {});
        // As find, for `from` at or after the place found last.
        std::size_t next(std::size_t from);
        bool stopped() const noexcept { return stopped_; }

      private:
        enum class Way { kAnchor, kWindows, kBorders };

        // The search of each way from `from` on. The first two hand over to the next way (see
        // handOver) when they compare too much; they then return npos.
        std::size_t nextByAnchor(std::size_t from);
        std::size_t nextByWindows(std::size_t from);
        std::size_t nextByBorders(std::size_t from);
        // The search goes on the way `way` from `at`: no place before `at` holds the text.
        void handOver(Way way, std::size_t at);
        // Whether the text starts at `start`, compared whole. Where it does not, the bytes
        // compared count on the way; past `allowed` of them the search hands over to `next`
        // at `resume`.
        bool holdsAt(std::size_t start, std::size_t allowed, Way next, std::size_t resume);
        // Byte `i` of the stretch once its characters are in small letters.
        char lowerAt(std::size_t i) const {
            const auto b = static_cast<unsigned char>(text_[i]);
            return static_cast<char>(b < 0x80 || !pattern_.utf8 ? lower_[b] : utf8LowerAt(i));
        }
        unsigned char utf8LowerAt(std::size_t i) const;
        // Whether the search should end here: `stop` is requested (looked at once a MiB).
        bool stopAt(std::size_t at);

        const Pattern& pattern_;
        std::string_view text_;
        const unsigned char* lower_;  // the small letter of each byte in Windows-1252
        TwoByteSearch anchors_;
        std::stop_token stop_;
        std::size_t nextStopCheck_ = 0;
        Way way_ = Way::kAnchor;
        std::size_t wayStart_ = 0;  // where the way began
        std::size_t compared_ = 0;  // bytes compared on the way, at places that did not match
        bool stopped_ = false;
    };

  private:
    // The text in one encoding with its characters in small letters (the bytes a match holds
    // once the text it is found in is put in small letters as well; the small letters of this
    // rule take as many bytes as their capitals), the other case of each byte in `other` (the
    // byte itself where it has none), the byte that is looked for first: the one expected to be
    // rarest in a log; and for each length k of a start of the bytes, the length of the longest
    // start of them that also ends those k bytes, shorter than k (`borders`, from k = 1).
    struct Pattern {
        std::string bytes;
        std::string other;
        std::vector<std::uint32_t> borders;
        std::size_t anchor = 0;
        bool utf8 = true;
        bool possible = true;
    };
    static Pattern pattern(std::string lower, std::string upper, bool utf8);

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

    // The lines of a log that have not been looked at yet, as views into the log's own text
    // (LogLines::forEachStretch), each stretch with whether it is UTF-8, and the log's line
    // count. Lines added to the log later leave the text where it is, so another thread may
    // read these until the log is cleared or destroyed.
    struct Unseen {
        std::vector<std::pair<std::string_view, bool>> stretches;
        std::size_t lineCount = 0;
        std::size_t bytes = 0;  // of all stretches
    };
    Unseen unseen(const LogLines& log) const;

    // Keeps those of the `unseen` lines (as unseen() gave them, with no take since) that hold
    // the text. Looks whether `stop` is requested
    // every MiB or so; then it returns false at once, with only some of the lines kept, and this
    // object is of no further use.
    bool take(const Unseen& unseen, std::stop_token stop = {});

    // Looks at the lines of `log` from the first it has not seen on (all of them at the first
    // call) and keeps those that hold the text. `log` must be the log of the earlier calls,
    // grown at its end or unchanged.
    void linesAdded(const LogLines& log) { take(unseen(log)); }

    // The lines that hold the text, in log order; their credits are summed as they are kept.
    const LogLines& lines() const noexcept { return lines_; }

    // Their indexes in the log, ascending.
    const std::vector<std::size_t>& indexes() const noexcept { return indexes_; }

  private:
    // Keeps the matching lines of one stretch of the log, whose first line is `firstLine`;
    // returns the number of lines of the stretch, or nullopt when `stop` ended the search.
    std::optional<std::size_t> scan(std::string_view stretch, bool utf8, std::size_t firstLine,
                                    std::stop_token stop);

    LineMatcher matcher_;
    LogLines lines_;
    std::vector<std::size_t> indexes_;
    std::size_t seen_ = 0;
};

}  // namespace lw
