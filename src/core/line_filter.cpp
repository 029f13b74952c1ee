#include "core/line_filter.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <optional>

#include "core/text_encoding.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#define LW_FILTER_SSE2 1
#endif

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

// The code point of a well-formed character of two bytes of UTF-8.
char32_t twoByteCodePoint(unsigned char lead, unsigned char next) {
    return ((lead & 0x1Fu) << 6) | (next & 0x3Fu);
}

// Windows-1252 bytes in small letters, byte for byte: the small letters of lowerCase have a
// byte of their own there as their capitals do.
const std::array<unsigned char, 256>& windows1252Lower() {
    static const std::array<unsigned char, 256> table = [] {
        std::array<unsigned char, 256> lower{};
        for (std::size_t b = 0; b < lower.size(); ++b) {
            lower[b] = static_cast<unsigned char>(b);
            const std::string utf8 = windows1252ToUtf8(std::string(1, static_cast<char>(b)));
            const char32_t c = utf8.size() == 1 ? byteAt(utf8, 0)
                               : utf8.size() == 2
                                   ? twoByteCodePoint(byteAt(utf8, 0), byteAt(utf8, 1))
                                   : 0;  // beyond the letters with two cases
            if (lowerCase(c) != c) {
                std::string small;
                appendUtf8(small, lowerCase(c));
                lower[b] = static_cast<unsigned char>(utf8ToWindows1252(small)->front());
            }
        }
        return lower;
    }();
    return table;
}

// Byte `i` of well-formed UTF-8 text once its characters are in small letters; a small letter
// of lowerCase takes as many bytes as its capital (two, beyond ASCII), so the bytes keep their
// places. The ASCII bytes are those of windows1252Lower.
unsigned char lowerUtf8Byte(std::string_view text, std::size_t i) {
    const unsigned char b = byteAt(text, i);
    if (b < 0x80) {
        return windows1252Lower()[b];
    }
    const bool lead = b >= 0xC0;
    const std::size_t first = lead ? i : i - 1;  // the character's lead byte, if of two bytes
    if ((!lead && i == 0) || first + 1 >= text.size()) {
        return b;
    }
    const unsigned char leadByte = byteAt(text, first);
    if (leadByte < 0xC2 || leadByte > 0xDF) {
        return b;  // a character of three or four bytes, which has no other case here
    }
    const char32_t c = twoByteCodePoint(leadByte, byteAt(text, first + 1));
    const char32_t small = lowerCase(c);
    if (small == c) {
        return b;
    }
    return static_cast<unsigned char>(lead ? 0xC0 | (small >> 6) : 0x80 | (small & 0x3F));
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

// The number of LF bytes in [first, last), eight bytes at a time; nullopt when `stop` is
// requested, which it looks at once a MiB.
std::optional<std::size_t> countLineBreaks(const char* first, const char* last,
                                           const std::stop_token& stop) {
    constexpr std::uint64_t kLf = 0x0A0A0A0A0A0A0A0Aull;
    constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Full;
    constexpr std::size_t kStopCheckWords = std::size_t{1} << 17;
    std::size_t count = 0;
    for (std::size_t words = 0; last - first >= 8; first += 8) {
        if (++words % kStopCheckWords == 0 && stop.stop_requested()) {
            return std::nullopt;
        }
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
    const std::size_t end = std::min(text_.size(), from + kReach);
    const void* hit = std::memchr(text_.data() + from, c, end - from);
    return hit ? static_cast<std::size_t>(static_cast<const char*>(hit) - text_.data()) : end;
}

LineMatcher::LineMatcher(std::string_view text) {
    // The text in small letters and in capitals, character by character; bytes that are no
    // well-formed UTF-8 stay as they are.
    std::string lower;
    std::string upper;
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
        const char32_t c = length == 1 ? lead : twoByteCodePoint(lead, byteAt(text, i + 1));
        appendUtf8(lower, lowerCase(c));
        appendUtf8(upper, upperCase(lowerCase(c)));
        i += length;
    }
    const std::optional<std::string> lower1252 = utf8ToWindows1252(lower);
    const std::optional<std::string> upper1252 = utf8ToWindows1252(upper);
    if (lower1252 && upper1252) {
        windows1252_ = pattern(*lower1252, *upper1252, false);
    } else {
        windows1252_.possible = false;
    }
    utf8_ = pattern(std::move(lower), std::move(upper), true);
}

LineMatcher::Pattern LineMatcher::pattern(std::string lower, std::string upper, bool utf8) {
    Pattern p{std::move(lower), std::move(upper), {}, 0, utf8, true};
    if (p.bytes.find_first_of(std::string_view("\n\r\0", 3)) != std::string::npos) {
        p.possible = false;  // no line holds these
        return p;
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
    p.borders.resize(p.bytes.size());
    for (std::size_t k = 1; k < p.bytes.size(); ++k) {
        std::uint32_t border = p.borders[k - 1];
        while (border > 0 && p.bytes[k] != p.bytes[border]) {
            border = p.borders[border - 1];
        }
        p.borders[k] = p.bytes[k] == p.bytes[border] ? border + 1 : 0;
    }
    return p;
}

LineMatcher::Search::Search(const LineMatcher& matcher, std::string_view text, bool utf8,
                            std::stop_token stop)
    : pattern_(utf8 ? matcher.utf8_ : matcher.windows1252_),
      text_(text),
      lower_(windows1252Lower().data()),
      anchors_(text, pattern_.bytes.empty() ? '\0' : pattern_.bytes[pattern_.anchor],
               pattern_.bytes.empty() ? '\0' : pattern_.other[pattern_.anchor]),
      stop_(std::move(stop)) {}

std::size_t LineMatcher::Search::next(std::size_t from) {
    const Pattern& p = pattern_;
    if (!p.possible || stopped_) {
        return std::string_view::npos;
    }
    if (p.bytes.empty()) {
        return from <= text_.size() ? from : std::string_view::npos;
    }
    for (;;) {
        const Way way = way_;
        const std::size_t found = way == Way::kAnchor    ? nextByAnchor(from)
                                  : way == Way::kWindows ? nextByWindows(from)
                                                         : nextByBorders(from);
        if (way_ == way) {
            return found;
        }
        from = wayStart_;
    }
}

void LineMatcher::Search::handOver(Way way, std::size_t at) {
    way_ = way;
    wayStart_ = at;
    compared_ = 0;
}

unsigned char LineMatcher::Search::utf8LowerAt(std::size_t i) const {
    return lowerUtf8Byte(text_, i);
}

bool LineMatcher::Search::stopAt(std::size_t at) {
    if (at < nextStopCheck_) {
        return false;
    }
    constexpr std::size_t kStopCheckBytes = std::size_t{1} << 20;
    nextStopCheck_ = at + kStopCheckBytes;
    stopped_ = stop_.stop_requested();
    return stopped_;
}

std::size_t LineMatcher::Search::nextByAnchor(std::size_t from) {
    const Pattern& p = pattern_;
    const std::size_t n = p.bytes.size();
    for (std::size_t at = anchors_.next(from + p.anchor); at < text_.size();
         at = anchors_.next(at + 1)) {
        const std::size_t start = at - p.anchor;
        if (start + n > text_.size() || stopAt(at)) {
            break;
        }
        // Past a quarter of the bytes passed the rare byte is not rare here, or the text nearly
        // matches again and again.
        if (holdsAt(start, (at - wayStart_) / 4, Way::kWindows, start + 1)) {
            return start;
        }
        if (way_ != Way::kAnchor) {
            break;
        }
    }
    return std::string_view::npos;
}

bool LineMatcher::Search::holdsAt(std::size_t start, std::size_t allowed, Way next,
                                  std::size_t resume) {
    const Pattern& p = pattern_;
    const std::size_t n = p.bytes.size();
    std::size_t i = 0;
    while (i < n && lowerAt(start + i) == p.bytes[i]) {
        ++i;
    }
    if (i == n) {
        return true;
    }
    // A few times the text's length are allowed as well: a long text may nearly match once.
    compared_ += i + 1;
    if (compared_ > allowed + 2 * n + 64) {
        handOver(next, resume);
    }
    return false;
}

std::size_t LineMatcher::Search::nextByWindows(std::size_t from) {
    const Pattern& p = pattern_;
    const std::size_t n = p.bytes.size();
    const std::size_t size = text_.size();
    const char* const text = text_.data();
    const char first = p.bytes.front();
    const char firstOther = p.other.front();
    const char last = p.bytes.back();
    const char lastOther = p.other.back();
    // Past as many comparisons as bytes passed, the text nearly matches again and again.
    const auto holds = [&](std::size_t at) {
        return holdsAt(at, at - wayStart_, Way::kBorders, at);
    };
    for (std::size_t at = from; at + n <= size && !stopAt(at);) {
        // Windows that start before the next look at `stop`.
        const std::size_t end = std::min(size + 1 - n, nextStopCheck_);
#ifdef LW_FILTER_SSE2
        const auto oneOf = [](__m128i x, char a, char b) {
            return _mm_or_si128(_mm_cmpeq_epi8(x, _mm_set1_epi8(a)),
                                _mm_cmpeq_epi8(x, _mm_set1_epi8(b)));
        };
        for (; at + 16 <= end; at += 16) {
            const __m128i starts = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + at));
            const __m128i ends =
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + at + n - 1));
            auto fits = static_cast<unsigned>(_mm_movemask_epi8(
                _mm_and_si128(oneOf(starts, first, firstOther), oneOf(ends, last, lastOther))));
            for (; fits != 0; fits &= fits - 1) {
                const std::size_t window = at + static_cast<std::size_t>(__builtin_ctz(fits));
                if (holds(window)) {
                    return window;
                }
                if (way_ != Way::kWindows) {
                    return std::string_view::npos;
                }
            }
        }
#endif
        for (; at < end; ++at) {
            const char a = text[at];
            const char b = text[at + n - 1];
            if ((a == first || a == firstOther) && (b == last || b == lastOther)) {
                if (holds(at)) {
                    return at;
                }
                if (way_ != Way::kWindows) {
                    return std::string_view::npos;
                }
            }
        }
    }
    return std::string_view::npos;
}

std::size_t LineMatcher::Search::nextByBorders(std::size_t from) {
    const Pattern& p = pattern_;
    const char* const bytes = p.bytes.data();
    const std::uint32_t* const borders = p.borders.data();
    const std::size_t n = p.bytes.size();
    const std::size_t size = text_.size();
    std::size_t matched = 0;  // how many bytes of the text end at `at`
    for (std::size_t at = from; at < size && !stopAt(at);) {
        // Up to the next look at `stop`, without one at each byte.
        const std::size_t end = std::min(size, nextStopCheck_);
        for (; at < end; ++at) {
            const char c = lowerAt(at);
            while (matched > 0 && bytes[matched] != c) {
                matched = borders[matched - 1];
            }
            if (bytes[matched] == c && ++matched == n) {
                return at + 1 - n;
            }
        }
    }
    return std::string_view::npos;
}

std::size_t LineMatcher::find(std::string_view text, bool utf8, std::size_t from) const {
    return Search(*this, text, utf8).next(from);
}

FilteredLines::FilteredLines(std::string_view text) : matcher_(text) {}

FilteredLines::Unseen FilteredLines::unseen(const LogLines& log) const {
    Unseen unseen;
    unseen.lineCount = log.size();
    if (seen_ >= log.size()) {
        return unseen;
    }
    const std::size_t last = log.size() - 1;
    log.forEachStretch({seen_, 0}, {last, log[last].size()},
                       [&](std::string_view stretch, bool utf8) {
                           unseen.stretches.emplace_back(stretch, utf8);
                           unseen.bytes += stretch.size();
                       });
    return unseen;
}

bool FilteredLines::take(const Unseen& unseen, std::stop_token stop) {
    std::size_t line = seen_;
    for (const auto& [stretch, utf8] : unseen.stretches) {
        const std::optional<std::size_t> lines = scan(stretch, utf8, line, stop);
        if (!lines) {
            return false;
        }
        line += *lines;
    }
    seen_ = std::max(seen_, unseen.lineCount);
    return true;
}

std::optional<std::size_t> FilteredLines::scan(std::string_view stretch, bool utf8,
                                               std::size_t firstLine, std::stop_token stop) {
    std::size_t line = firstLine;  // the line that starts at `pos`
    std::size_t pos = 0;
    LineMatcher::Search search(matcher_, stretch, utf8, stop);
    const char* const text = stretch.data();
    for (;;) {
        const std::size_t match = search.next(pos);
        if (match == std::string_view::npos) {
            break;
        }
        const std::optional<std::size_t> breaks = countLineBreaks(text + pos, text + match, stop);
        if (!breaks) {
            return std::nullopt;
        }
        line += *breaks;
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
    const std::optional<std::size_t> breaks =
        search.stopped() ? std::nullopt : countLineBreaks(text + pos, text + stretch.size(), stop);
    if (!breaks) {
        return std::nullopt;
    }
    return line + *breaks + 1 - firstLine;
}

}  // namespace lw
