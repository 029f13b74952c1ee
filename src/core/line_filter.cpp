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

// The Latin-1 capitals À..Þ without ×, as their code point's low byte (Windows-1252 byte, or
// the second byte of their UTF-8 form after 0xC3 minus 0x40); their small letters are 0x20 on.
bool isLatin1Upper(unsigned char b) {
    return b >= 0xC0 && b <= 0xDE && b != 0xD7;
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

LineMatcher::LineMatcher(std::string_view text)
    : utf8_(utf8Pattern(text)), windows1252_(windows1252Pattern(text)) {}

LineMatcher::Pattern LineMatcher::utf8Pattern(std::string_view text) {
    Pattern p;
    p.bytes.assign(text);
    p.other.assign(text);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char b = byteAt(text, i);
        const bool afterC3 = i > 0 && byteAt(text, i - 1) == 0xC3;
        if (isAsciiUpper(b)) {
            p.bytes[i] = static_cast<char>(b + 0x20);
        } else if (afterC3 && isLatin1Upper(static_cast<unsigned char>(b + 0x40))) {
            p.bytes[i] = static_cast<char>(b + 0x20);  // C3 80..9E -> C3 A0..BE
        }
        const unsigned char lower = byteAt(p.bytes, i);
        if (isAsciiLower(lower) ||
            (afterC3 && isLatin1Upper(static_cast<unsigned char>(lower + 0x20)))) {
            p.other[i] = static_cast<char>(lower - 0x20);
        } else {
            p.other[i] = static_cast<char>(lower);
        }
    }
    chooseAnchor(p);
    return p;
}

LineMatcher::Pattern LineMatcher::windows1252Pattern(std::string_view text) {
    Pattern p;
    const std::optional<std::string> bytes = utf8ToWindows1252(text);
    if (!bytes) {
        p.possible = false;
        return p;
    }
    // The capitals of Windows-1252 beyond Latin-1 and their small letters.
    static constexpr unsigned char kExtraUpper[] = {0x8A, 0x8C, 0x8E, 0x9F};
    static constexpr unsigned char kExtraLower[] = {0x9A, 0x9C, 0x9E, 0xFF};
    const auto lowerOf = [](unsigned char b) -> unsigned char {
        if (isAsciiUpper(b) || isLatin1Upper(b)) {
            return static_cast<unsigned char>(b + 0x20);
        }
        for (std::size_t i = 0; i < std::size(kExtraUpper); ++i) {
            if (b == kExtraUpper[i]) {
                return kExtraLower[i];
            }
        }
        return b;
    };
    const auto upperOf = [](unsigned char b) -> unsigned char {
        if (isAsciiLower(b) || (b >= 0xE0 && isLatin1Upper(static_cast<unsigned char>(b - 0x20)))) {
            return static_cast<unsigned char>(b - 0x20);
        }
        for (std::size_t i = 0; i < std::size(kExtraLower); ++i) {
            if (b == kExtraLower[i]) {
                return kExtraUpper[i];
            }
        }
        return b;
    };
    p.bytes = *bytes;
    p.other = *bytes;
    for (std::size_t i = 0; i < bytes->size(); ++i) {
        const unsigned char lower = lowerOf(byteAt(*bytes, i));
        p.bytes[i] = static_cast<char>(lower);
        p.other[i] = static_cast<char>(upperOf(lower));
    }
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
        if (i == n) {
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
