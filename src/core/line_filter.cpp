#include "core/line_filter.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <optional>

#include "core/text_encoding.h"

namespace lw {

namespace {

unsigned char byteAt(std::string_view text, std::size_t i) {
    return static_cast<unsigned char>(text[i]);
}

bool isAsciiUpper(unsigned char b) {
    return b >= 'A' && b <= 'Z';
}

bool isAsciiLower(unsigned char b) {
    return b >= 'a' && b <= 'z';
}

// The one rule of letter case, for text in either encoding: the ASCII letters, the capitals of
// Latin-1 (À..Þ without ×, their small letters 0x20 on) and the four capitals that Windows-1252
// adds to them, each with its small letter.
constexpr std::pair<char32_t, char32_t> kWindows1252Cases[] = {
    {U'\u0160', U'\u0161'}, {U'\u0152', U'\u0153'}, {U'\u017D', U'\u017E'}, {U'\u0178', U'\u00FF'}};

char32_t lowerCase(char32_t c) {
    if ((c >= U'A' && c <= U'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) {
        return c + 0x20;
    }
    for (const auto& [upper, lower] : kWindows1252Cases) {
        if (c == upper) {
            return lower;
        }
    }
    return c;
}

// The capital of a small letter as lowerCase gives it; any other character as it is.
char32_t upperCase(char32_t c) {
    if ((c >= U'a' && c <= U'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7)) {
        return c - 0x20;
    }
    for (const auto& [upper, lower] : kWindows1252Cases) {
        if (c == lower) {
            return upper;
        }
    }
    return c;
}

void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else {  // every letter with two cases here lies below U+0800
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// How often a byte is expected in a shop log line, roughly: blanks and common small letters
// often, capitals, marks and non-ASCII bytes seldom. The rarest byte of a text is looked for
// first, so that few places need a closer look.
int frequency(unsigned char b) {
    // English letter frequencies in tenths of a percent, a to z.
    static constexpr int kLetters[26] = {82, 15, 28, 43, 127, 22, 20, 61, 70, 2,  8, 40, 24,
                                         67, 75, 19, 1,  60,  63, 91, 28, 10, 24, 2, 20, 1};
    if (b == ' ') {
        return 200;
    }
    if (isAsciiLower(b)) {
        return kLetters[b - 'a'];
    }
    if (b >= '0' && b <= '9') {
        return 30;
    }
    if (isAsciiUpper(b)) {
        return 5;
    }
    return b < 0x80 ? 10 : 3;
}

// The number of LF bytes in [first, last), eight bytes at a time.
std::size_t countLineBreaks(const char* first, const char* last) {
    constexpr std::uint64_t kLf = 0x0A0A0A0A0A0A0A0Aull;
    constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Full;
    std::size_t count = 0;
    for (; last - first >= 8; first += 8) {
        std::uint64_t word;
        std::memcpy(&word, first, sizeof word);
        const std::uint64_t x = word ^ kLf;
        // The high bit set exactly in the bytes of x that are zero.
        const std::uint64_t zero = ~(((x & kLow7) + kLow7) | x | kLow7);
        count += static_cast<std::size_t>(std::popcount(zero));
    }
    for (; first != last; ++first) {
        count += *first == '\n' ? 1 : 0;
    }
    return count;
}

}  // namespace

std::size_t TwoByteSearch::next(std::size_t from) {
    // Each byte is searched for again only once the place found for it lies behind `from`, so
    // each is searched for once over the text (memchr), not again at every candidate.
    if (nextA_ < from || !foundA_) {
        nextA_ = find(a_, from);
        foundA_ = true;
    }
    if (a_ == b_) {
        return nextA_;
    }
    if (nextB_ < from || !foundB_) {
        nextB_ = find(b_, from);
        foundB_ = true;
    }
    return std::min(nextA_, nextB_);
}

std::size_t TwoByteSearch::find(char c, std::size_t from) const {
    if (from >= text_.size()) {
        return text_.size();
    }
    const void* hit = std::memchr(text_.data() + from, c, text_.size() - from);
    return hit ? static_cast<std::size_t>(static_cast<const char*>(hit) - text_.data())
               : text_.size();
}

LineMatcher::LineMatcher(std::string_view text) {
    // The text in small letters and in capitals, character by character; bytes that are no
    // well-formed UTF-8 stay as they are.
    std::string lower;
    std::string upper;
    // Where both bytes of a character differ between its cases (ÿ C3 BF, Ÿ C5 B8), a match
    // must take both from the same case: C3 B8 is ø.
    std::vector<std::size_t> pairs;
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char lead = byteAt(text, i);
        const std::size_t length =
            lead < 0x80 ? 1 : utf8SequenceLength(text.data() + i, text.data() + text.size());
        if (length > 2 || length == 0) {
            const std::size_t bytes = std::max<std::size_t>(length, 1);
            lower.append(text.substr(i, bytes));
            upper.append(text.substr(i, bytes));
            i += bytes;
            continue;
        }
        const char32_t c =
            length == 1 ? lead : ((lead & 0x1Fu) << 6) | (byteAt(text, i + 1) & 0x3Fu);
        const std::size_t at = lower.size();
        appendUtf8(lower, lowerCase(c));
        appendUtf8(upper, upperCase(lowerCase(c)));
        if (length == 2 && lower[at] != upper[at] && lower[at + 1] != upper[at + 1]) {
            pairs.push_back(at);
        }
        i += length;
    }
    const std::optional<std::string> lower1252 = utf8ToWindows1252(lower);
    const std::optional<std::string> upper1252 = utf8ToWindows1252(upper);
    if (lower1252 && upper1252) {
        windows1252_ = pattern(*lower1252, *upper1252, {});
    } else {
        windows1252_.possible = false;
    }
    utf8_ = pattern(std::move(lower), std::move(upper), std::move(pairs));
}

LineMatcher::Pattern LineMatcher::pattern(std::string lower, std::string upper,
                                          std::vector<std::size_t> pairs) {
    Pattern p{std::move(lower), std::move(upper), std::move(pairs)};
    chooseAnchor(p);
    return p;
}

void LineMatcher::chooseAnchor(Pattern& p) {
    if (p.bytes.find('\n') != std::string::npos || p.bytes.find('\r') != std::string::npos ||
        p.bytes.find('\0') != std::string::npos) {
        p.possible = false;  // no line holds these
        return;
    }
    int best = 0;
    for (std::size_t i = 0; i < p.bytes.size(); ++i) {
        const unsigned char b = byteAt(p.bytes, i);
        const unsigned char o = byteAt(p.other, i);
        const int cost = frequency(b) + (o != b ? frequency(o) : 0);
        if (i == 0 || cost < best) {
            best = cost;
            p.anchor = i;
        }
    }
}

LineMatcher::Search::Search(const LineMatcher& matcher, std::string_view text, bool utf8)
    : pattern_(utf8 ? matcher.utf8_ : matcher.windows1252_),
      text_(text),
      anchors_(text, pattern_.bytes.empty() ? '\0' : pattern_.bytes[pattern_.anchor],
               pattern_.bytes.empty() ? '\0' : pattern_.other[pattern_.anchor]) {}

std::size_t LineMatcher::Search::next(std::size_t from) {
    const Pattern& p = pattern_;
    if (!p.possible) {
        return std::string_view::npos;
    }
    const std::size_t n = p.bytes.size();
    if (n == 0) {
        return from <= text_.size() ? from : std::string_view::npos;
    }
    for (std::size_t at = anchors_.next(from + p.anchor); at < text_.size();
         at = anchors_.next(at + 1)) {
        const std::size_t start = at - p.anchor;
        if (start + n > text_.size()) {
            break;
        }
        std::size_t i = 0;
        while (i < n && (text_[start + i] == p.bytes[i] || text_[start + i] == p.other[i])) {
            ++i;
        }
        if (i == n && std::ranges::all_of(p.pairs, [&](std::size_t k) {
                return (text_[start + k] == p.bytes[k]) == (text_[start + k + 1] == p.bytes[k + 1]);
            })) {
            return start;
        }
    }
    return std::string_view::npos;
}

std::size_t LineMatcher::find(std::string_view text, bool utf8, std::size_t from) const {
    return Search(*this, text, utf8).next(from);
}

FilteredLines::FilteredLines(std::string_view text) : matcher_(text) {}

void FilteredLines::linesAdded(const LogLines& log) {
    if (seen_ >= log.size()) {
        return;
    }
    const std::size_t last = log.size() - 1;
    std::size_t line = seen_;
    log.forEachStretch(
        {seen_, 0}, {last, log[last].size()},
        [&](std::string_view stretch, bool utf8) { line += scan(stretch, utf8, line); });
    seen_ = log.size();
}

std::size_t FilteredLines::scan(std::string_view stretch, bool utf8, std::size_t firstLine) {
    std::size_t line = firstLine;  // the line that starts at `pos`
    std::size_t pos = 0;
    LineMatcher::Search search(matcher_, stretch, utf8);
    for (;;) {
        const std::size_t match = search.next(pos);
        if (match == std::string_view::npos) {
            break;
        }
        const char* const text = stretch.data();
        line += countLineBreaks(text + pos, text + match);
        const std::size_t lastBreak = stretch.substr(pos, match - pos).rfind('\n');
        const std::size_t start = lastBreak == std::string_view::npos ? pos : pos + lastBreak + 1;
        std::size_t end = stretch.find('\n', match);
        if (end == std::string_view::npos) {
            end = stretch.size();
        }
        const std::string_view found = stretch.substr(start, end - start);
        if (utf8) {
            lines_.append(found);
        } else {
            lines_.append(windows1252ToUtf8(found));
        }
        indexes_.push_back(line);
        if (end == stretch.size()) {
            return line + 1 - firstLine;
        }
        pos = end + 1;
        ++line;
    }
    const char* const text = stretch.data();
    return line + countLineBreaks(text + pos, text + stretch.size()) + 1 - firstLine;
}

}  // namespace lw
