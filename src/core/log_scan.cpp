#include "core/log_scan.h"

#include <algorithm>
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

// Whether the scan must stop at byte c: a line end, a NUL, a '<', a digit while one is looked
// for, a non-ASCII byte while the text may be UTF-8.
bool isEvent(char c, bool digits, bool utf8) {
    return c == '\n' || c == '\r' || c == '<' || c == '\0' || (digits && isAsciiDigit(c)) ||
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

inline void LogScanner::copyToEvent(bool digits) noexcept {
#ifdef LW_SCAN_SSE2
    // Sixteen bytes at a time: a block without an event is copied whole; else the bytes before
    // the first event are. A whole block may be stored even then when it ends at or before the
    // event's byte, which is not yet read.
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i lt = _mm_set1_epi8('<');
    const __m128i zero = _mm_setzero_si128();
    const __m128i digit0 = _mm_set1_epi8('0');
    const __m128i nine = _mm_set1_epi8(9);
    while (end_ - in_ >= 16) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in_));
        __m128i hits = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(x, cr), _mm_cmpeq_epi8(x, lf)),
                                    _mm_or_si128(_mm_cmpeq_epi8(x, lt), _mm_cmpeq_epi8(x, zero)));
        if (digits) {
            const __m128i d = _mm_sub_epi8(x, digit0);
            hits = _mm_or_si128(hits, _mm_cmpeq_epi8(_mm_min_epu8(d, nine), d));
        }
        unsigned bits = static_cast<unsigned>(_mm_movemask_epi8(hits));
        if (utf8_) {
            bits |= static_cast<unsigned>(_mm_movemask_epi8(x));
        }
        const std::size_t gap = static_cast<std::size_t>(in_ - out_);
        if (bits == 0) {
            if (gap != 0) {
                _mm_storeu_si128(reinterpret_cast<__m128i*>(out_), x);
            }
            in_ += 16;
            out_ += 16;
            continue;
        }
        const auto k = static_cast<std::size_t>(__builtin_ctz(bits));
        if (gap >= 16 - k) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out_), x);
        } else if (gap != 0) {
            std::memmove(out_, in_, k);
        }
        in_ += k;
        out_ += k;
        return;
    }
#endif
    while (in_ != end_ && !isEvent(*in_, digits, utf8_)) {
        *out_++ = *in_++;
    }
}

inline void LogScanner::takeNonAscii() noexcept {
    const std::size_t length = utf8SequenceLength(in_, end_);
    if (length == 0) {
        utf8_ = false;  // from here on non-ASCII bytes are plain bytes
        *out_++ = *in_++;
        return;
    }
    out_ = moveDown(out_, in_, length);
    in_ += length;
}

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
    char* firstLt = nullptr;  // the first '<' written that began no opening tag
    char* digit = nullptr;    // the first digit written
    for (;;) {
        copyToEvent(wantDigits_ && digit == nullptr);
        if (in_ == end_) {
            break;
        }
        const char c = *in_;
        if (c == '\n') {
            ++in_;
            break;
        }
        if (c == '\r') {
            ++in_;
            if (in_ != end_ && *in_ == '\n') {
                ++in_;
            }
            break;
        }
        if (c == '\0') {
            ended_ = true;
            break;
        }
        if (c == '<') {
            if (startsWith(in_, end_, kOpenTag)) {
                in_ += sizeof kOpenTag - 1;
                continue;
            }
            if (firstLt == nullptr) {
                firstLt = out_;
            }
            *out_++ = *in_++;
        } else if (isAsciiDigit(c)) {
            digit = out_;
            *out_++ = *in_++;
        } else {
            takeNonAscii();
        }
    }
    if (firstLt != nullptr) {
        out_ = cutCloseTags(firstLt, out_);
        // The cut moved what followed the first '<'; tags hold no digit, so the first digit is
        // still the first one after it.
        if (digit != nullptr && digit >= firstLt) {
            digit = std::find_if(firstLt, out_, isAsciiDigit);
        }
    }
    std::string_view digits;
    if (digit != nullptr) {
        // The run may go on past a tag that was cut.
        const char* const runEnd = std::find_if_not(digit, out_, isAsciiDigit);
        digits = std::string_view(digit, static_cast<std::size_t>(runEnd - digit));
    }
    return Line{std::string_view(start, static_cast<std::size_t>(out_ - start)), digits};
}

}  // namespace lw
