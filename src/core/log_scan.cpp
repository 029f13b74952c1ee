#include "core/log_scan.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "core/text_encoding.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#define LW_SCAN_SSE2 1
#endif

namespace lw {

namespace {

constexpr char kOpenTag[] = "<div indent=wrapped>";
constexpr char kCloseTag[] = "</div>";
constexpr std::ptrdiff_t kFetchAhead = 1024;  // bytes

bool isAsciiDigit(char c) {
    return c >= '0' && c <= '9';
}

// The first `c` in [first, last), or last. Short stretches, such as the tail after a closing
// tag, are cheaper to walk than a call to memchr.
const char* findByte(const char* first, const char* last, char c) {
    if (last - first < 16) {
        return std::find(first, last, c);
    }
    const void* hit = std::memchr(first, c, static_cast<std::size_t>(last - first));
    return hit != nullptr ? static_cast<const char*>(hit) : last;
}

template <std::size_t N>
bool startsWith(const char* first, const char* last, const char (&tag)[N]) {
    return static_cast<std::size_t>(last - first) >= N - 1 && std::memcmp(first, tag, N - 1) == 0;
}

// Moves [in, in + n) down to `out` (out <= in), when it is not there already.
char* moveDown(char* out, const char* in, std::size_t n) {
    if (out != in) {
        std::memmove(out, in, n);
    }
    return out + n;
}

// Cuts every "</div>" out of [first, last) in one pass from left to right, moving the kept bytes
// down; returns the new end.
char* cutCloseTags(char* first, char* last) {
    char* out = first;
    const char* in = first;
    for (;;) {
        const char* const lt = findByte(in, last, '<');
        out = moveDown(out, in, static_cast<std::size_t>(lt - in));
        in = lt;
        if (in == last) {
            return out;
        }
        if (startsWith(in, last, kCloseTag)) {
            in += sizeof kCloseTag - 1;
        } else {
            *out++ = *in++;
        }
    }
}

// Whether the copy must stop at byte c: a line end, a NUL, a '<', a non-ASCII byte while the
// text may be UTF-8.
bool isEvent(char c, bool utf8) {
    return c == '\n' || c == '\r' || c == '<' || c == '\0' ||
           (utf8 && static_cast<unsigned char>(c) >= 0x80);
}

}  // namespace

std::string cleanLine(std::string_view line) {
    std::string out(line.size(), '\0');
    char* to = out.data();
    const char* in = line.data();
    const char* const end = in + line.size();
    char* firstLt = nullptr;
    for (;;) {
        const char* const lt = findByte(in, end, '<');
        to = moveDown(to, in, static_cast<std::size_t>(lt - in));
        in = lt;
        if (in == end) {
            break;
        }
        if (startsWith(in, end, kOpenTag)) {
            in += sizeof kOpenTag - 1;
            continue;
        }
        if (firstLt == nullptr) {
            firstLt = to;
        }
        *to++ = *in++;
    }
    // A closing tag can only begin at a '<' that the first removal kept.
    if (firstLt != nullptr) {
        to = cutCloseTags(firstLt, to);
    }
    out.resize(static_cast<std::size_t>(to - out.data()));
    return out;
}

namespace {

#ifdef LW_SCAN_SSE2
__m128i load16(const char* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

// The bytes of x that may need a look, one bit each: every byte below 14 (which holds NUL, LF
// and CR at the cost of a few other control bytes; one compare instead of three), each '<',
// and with `nonAscii` each byte with its high bit set.
unsigned eventBits(__m128i x, bool nonAscii) {
    const __m128i low = _mm_cmpeq_epi8(_mm_min_epu8(x, _mm_set1_epi8(13)), x);
    const __m128i stops = _mm_or_si128(low, _mm_cmpeq_epi8(x, _mm_set1_epi8('<')));
    // movemask takes each byte's high bit, which is set exactly on non-ASCII bytes.
    return static_cast<unsigned>(_mm_movemask_epi8(nonAscii ? _mm_or_si128(stops, x) : stops));
}

// The ASCII digits of x, one bit each.
unsigned digitBits(__m128i x) {
    const __m128i d = _mm_sub_epi8(x, _mm_set1_epi8('0'));
    return static_cast<unsigned>(
        _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(d, _mm_set1_epi8(9)), d)));
}
#endif

// The first ASCII digit in [first, last), or last; with `digit` false the first byte that is
// none. Blocks may read past `last` up to `limit`, the end of the bytes.
const char* findDigitOrNot(const char* first, const char* last, [[maybe_unused]] const char* limit,
                           bool digit) {
#ifdef LW_SCAN_SSE2
    const unsigned flip = digit ? 0u : 0xFFFFu;
    for (; first < last && limit - first >= 16; first += 16) {
        const unsigned bits = digitBits(load16(first)) ^ flip;
        if (bits != 0) {
            return std::min(first + __builtin_ctz(bits), last);
        }
    }
#endif
    while (first < last && isAsciiDigit(*first) != digit) {
        ++first;
    }
    return std::min(first, last);
}

// The leftmost run of ASCII digits in [first, last), empty when there is none. Blocks may read
// past `last` up to `limit`, the end of the bytes.
std::string_view firstRun(const char* first, const char* last, const char* limit) {
#ifdef LW_SCAN_SSE2
    // A line shorter than 64 bytes, as most are, is looked at in one go: one mask of its digits
    // and no branch on where in the line they lie, which the processor could not foresee.
    const auto size = last - first;
    if (size < 64 && limit - first >= 64) {
        std::uint64_t digits = 0;
        for (int i = 0; i < 4; ++i) {
            digits |= std::uint64_t{digitBits(load16(first + 16 * i))} << (16 * i);
        }
        digits &= (std::uint64_t{1} << size) - 1;
        if (digits == 0) {
            return {};
        }
        const int begin = __builtin_ctzll(digits);
        // The bits from the line's end on are clear (at least the last one), so the run ends at
        // the latest where the line does.
        const int length = __builtin_ctzll(~(digits >> begin));
        return {first + begin, static_cast<std::size_t>(length)};
    }
#endif
    const char* const begin = findDigitOrNot(first, last, limit, true);
    return {begin, static_cast<std::size_t>(findDigitOrNot(begin, last, limit, false) - begin)};
}

// One line's walk from the scanner's place. It works on locals: a store through `out` may
// alias any object, so members would be read again from memory after each one.
struct LineWalk {
    const char* in;           // the next byte to read
    char* out;                // where the next kept byte goes; never past `in`
    const char* const end;    // the end of the bytes
    bool utf8;                // whether the bytes read so far are valid UTF-8
    char* firstLt = nullptr;  // the first '<' written

    // Copies the bytes down to the next byte that may need a look (see eventBits), or to the
    // end.
    void copyToEvent() {
        // Tags and line ends often come in pairs: a look at one byte spares a block.
        if (in != end && isEvent(*in, utf8)) {
            return;
        }
#ifdef LW_SCAN_SSE2
        if (copyChunks() || copyBlocks()) {
            return;
        }
#endif
        while (in != end && !isEvent(*in, utf8)) {
            *out++ = *in++;
        }
    }

#ifdef LW_SCAN_SSE2
    // Copies 64 bytes at a time while the cleaned text lies that far behind, as it soon does:
    // they are stored whole whatever they hold, over bytes already read, and one mask tells
    // where the first event lies. Most lines end in their first chunk, which spares a loop's
    // exit that the processor could not foresee. Returns true at an event.
    bool copyChunks() {
        while (in - out >= 64 && end - in >= 64) {
            __m128i x[4];
            std::uint64_t events = 0;
            for (int i = 0; i < 4; ++i) {
                x[i] = load16(in + 16 * i);
                events |= std::uint64_t{eventBits(x[i], utf8)} << (16 * i);
            }
            for (int i = 0; i < 4; ++i) {
                _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 16 * i), x[i]);
            }
            const std::ptrdiff_t k = events == 0 ? 64 : __builtin_ctzll(events);
            in += k;
            out += k;
            if (k != 64) {
                return true;
            }
        }
        return false;
    }

    // Copies sixteen bytes at a time: a block without an event is copied whole; else the bytes
    // before the first event are. A whole block may be stored even then when it ends at or
    // before the event's byte, which is not yet read. Returns true at an event.
    bool copyBlocks() {
        while (end - in >= 16) {
            const __m128i x = load16(in);
            const unsigned events = eventBits(x, utf8);
            const auto gap = static_cast<std::size_t>(in - out);
            if (events == 0) {
                if (gap != 0) {
                    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), x);
                }
                in += 16;
                out += 16;
                continue;
            }
            const auto k = static_cast<std::size_t>(__builtin_ctz(events));
            if (gap >= 16 - k) {
                _mm_storeu_si128(reinterpret_cast<__m128i*>(out), x);
            } else if (gap != 0) {
                std::memmove(out, in, k);
            }
            in += k;
            out += k;
            return true;
        }
        return false;
    }
#endif

    // Takes the byte at `in` that stopped the copy; returns false at a line end, taking it.
    bool takeEvent() {
        const auto c = static_cast<unsigned char>(*in);
        if (c == '<') {
            takeLt();
        } else if (c >= 0x80 && utf8) {
            takeNonAscii();
        } else if (c == '\r' || c == '\n' || c == '\0') {
            return false;
        } else {
            *out++ = *in++;  // a control byte the block test stops at too
        }
        return true;
    }

    // Takes the '<' at `in`: cuts the tag it begins, or copies it.
    void takeLt() {
        if (startsWith(in, end, kOpenTag)) {
            in += sizeof kOpenTag - 1;
            return;
        }
        // Before the first '<' that is kept, every closing tag stands as it will once the
        // opening tags are cut (neither tag holds the other's '<'), so it is cut at once. From
        // that '<' on, a closing tag may yet be formed across an opening tag that is cut later:
        // those are cut when the line is whole.
        if (firstLt == nullptr) {
            if (startsWith(in, end, kCloseTag)) {
                in += sizeof kCloseTag - 1;
                return;
            }
            firstLt = out;
        }
        *out++ = *in++;
    }

    // Takes the UTF-8 sequence that starts at `in`, or notes that the text is none.
    void takeNonAscii() {
        const std::size_t length = utf8SequenceLength(in, end);
        if (length == 0) {
            utf8 = false;  // from here on non-ASCII bytes are plain bytes
            *out++ = *in++;
            return;
        }
        out = moveDown(out, in, length);
        in += length;
    }

    // Takes the line end at `in` (CR LF, CR or LF) and returns false, or returns true at a NUL
    // or at the end of the bytes.
    bool endLine() {
        if (in == end || *in == '\0') {
            return true;
        }
        if (*in++ == '\r' && in != end && *in == '\n') {
            ++in;
        }
        return false;
    }
};

}  // namespace

std::optional<LogScanner::Line> LogScanner::next() noexcept {
    if (ended_ || in_ == end_ || *in_ == '\0') {
        ended_ = true;
        return std::nullopt;
    }
    if (started_) {
        *out_++ = '\n';
    }
    started_ = true;
    char* const start = out_;
#ifdef LW_SCAN_SSE2
    // The bytes a dozen lines on are asked for now: the walk's branches keep the processor from
    // running far enough ahead to fetch them in time itself.
    if (end_ - in_ > kFetchAhead) {
        _mm_prefetch(in_ + kFetchAhead, _MM_HINT_T0);
    }
#endif
    LineWalk walk{in_, out_, end_, utf8_};
    do {
        walk.copyToEvent();
    } while (walk.in != end_ && walk.takeEvent());
    ended_ = walk.endLine();
    if (walk.firstLt != nullptr) {
        walk.out = cutCloseTags(walk.firstLt, walk.out);
    }
    in_ = walk.in;
    out_ = walk.out;
    utf8_ = walk.utf8;
    // Looked for in the cleaned line, which is still in the cache: that spares the copy a test
    // per block, and the run may go on past a tag that was cut.
    const std::string_view digits = wantDigits_ ? firstRun(start, out_, end_) : std::string_view();
    return Line{std::string_view(start, static_cast<std::size_t>(out_ - start)), digits};
}

}  // namespace lw
