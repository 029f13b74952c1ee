/*
 * Converts text between UTF-8, UTF-16 of either byte order and Windows-1252, and checks UTF-8.
 * isValidUtf8 walks the bytes, skipping ASCII in 32-byte runs and checking every other sequence
 * with utf8SequenceLength. asUtf8 uses it to choose between copying the bytes and decoding them as
 * Windows-1252. Both Windows-1252 conversions use kHigh1252 for bytes 0x80..0x9F and take every
 * other byte as the code point of the same value. The UTF-16 conversions join and split surrogate
 * pairs.
 */
#include "core/text_encoding.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace lw {

namespace {

void appendUtf8(std::string& out, char32_t cp) {
    // Uses 1 to 4 bytes by the size of the code point; U+00E9 gives 0xC3 0xA9, from 0xC0 | (0xE9
    // >> 6) and 0x80 | (0xE9 & 0x3F).
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

void appendUnit(std::string& out, char16_t unit, ByteOrder order) {
    const auto low = static_cast<char>(unit & 0xFF);
    const auto high = static_cast<char>(unit >> 8);
    // Little-endian puts the low byte first; big-endian puts the high byte first.
    if (order == ByteOrder::kLittleEndian) {
        out.push_back(low);
        out.push_back(high);
    } else {
        out.push_back(high);
        out.push_back(low);
    }
}

// Code points of the Windows-1252 bytes 0x80..0x9F; the unassigned 0x81, 0x8D, 0x8F, 0x90 and
// 0x9D stay C1 controls.
constexpr std::array<char16_t, 32> kHigh1252 = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

constexpr bool isHighSurrogate(char32_t u) {
    return u >= 0xD800 && u <= 0xDBFF;
}

constexpr bool isLowSurrogate(char32_t u) {
    return u >= 0xDC00 && u <= 0xDFFF;
}

}  // namespace

bool isValidUtf8(std::string_view bytes, bool allowSurrogates) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* const end = p + bytes.size();
    while (p != end) {
        // Plain ASCII, the bulk of a log, is checked 32 bytes at a time.
        if (end - p >= 32) {
            std::uint64_t words[4];
            // memcpy reads the 32 bytes without needing alignment; if any byte has its top bit
            // set, the run is checked byte by byte instead.
            std::memcpy(words, p, sizeof words);
            if (((words[0] | words[1] | words[2] | words[3]) & 0x8080808080808080u) == 0) {
                p += 32;
                continue;
            }
        }
        if (*p < 0x80) {
            ++p;
            continue;
        }
        // A non-ASCII lead starts a sequence that is checked in full; any invalid one makes the
        // whole text invalid.
        const std::size_t length = utf8SequenceLength(
            reinterpret_cast<const char*>(p), reinterpret_cast<const char*>(end), allowSurrogates);
        if (length == 0) {
            return false;
        }
        p += length;
    }
    return true;
}

std::size_t utf8SequenceLength(const char* p, const char* end, bool allowSurrogates) {
    // The allowed range of the second byte excludes overlong forms, surrogates and code points
    // above U+10FFFF; later bytes are plain continuation bytes.
    const auto lead = static_cast<unsigned char>(*p);
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    // Leads C0, C1 and F5 or above fall to the final branch and are rejected.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // E0 80 80 would be an overlong form of U+0000, and it fails because 0x80 is below 0xA0.
        low = lead == 0xE0 ? 0xA0 : 0x80;
        // After ED, a second byte of at most 0x9F reaches only U+D7FF, which keeps surrogates out
        // unless they are allowed.
        high = lead == 0xED && !allowSurrogates ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        // After F4 a second byte of 0x90 or more would pass U+10FFFF, so it stops at 0x8F.
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    // A sequence cut off by the end is invalid, and this check keeps the reads below inside the
    // text.
    if (static_cast<std::size_t>(end - p) < length) {
        return 0;
    }
    const auto second = static_cast<unsigned char>(p[1]);
    if (second < low || second > high) {
        return 0;
    }
    for (std::size_t k = 2; k < length; ++k) {
        if ((static_cast<unsigned char>(p[k]) & 0xC0) != 0x80) {
            return 0;
        }
    }
    return length;
}

std::optional<std::string> utf8ToWindows1252(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* const end = p + text.size();
    while (p != end) {
        const unsigned lead = *p;
        const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        if (end - p < length) {
            return std::nullopt;
        }
        // The mask keeps the payload bits of the lead: 0x1F for two bytes, 0x0F for three, 0x07
        // for four.
        char32_t cp = length == 1 ? lead : lead & (0x3F >> (length - 1));
        for (int i = 1; i < length; ++i) {
            cp = (cp << 6) | (p[i] & 0x3F);
        }
        p += length;
        // ASCII and U+00A0..U+00FF are the same single byte in Windows-1252.
        if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) {
            out.push_back(static_cast<char>(cp));
            continue;
        }
        // Other code points are looked up in the table, where index i stands for byte 0x80 + i;
        // one not found cannot be written, so the whole conversion gives nullopt.
        const auto* const hit = std::find(kHigh1252.begin(), kHigh1252.end(), cp);
        if (hit == kHigh1252.end()) {
            return std::nullopt;
        }
        out.push_back(static_cast<char>(0x80 + (hit - kHigh1252.begin())));
    }
    return out;
}

std::string windows1252ToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 4);
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        // Bytes outside 0x80..0x9F become the code point of the same value, so this conversion
        // never fails.
        appendUtf8(out, byte >= 0x80 && byte <= 0x9F ? kHigh1252[byte - 0x80] : byte);
    }
    return out;
}

std::string utf16ToUtf8(std::string_view units, ByteOrder order) {
    // An odd trailing byte is ignored.
    const std::size_t count = units.size() / 2;
    const auto unitAt = [&](std::size_t i) -> char32_t {
        const auto a = static_cast<unsigned char>(units[2 * i]);
        const auto b = static_cast<unsigned char>(units[2 * i + 1]);
        return order == ByteOrder::kLittleEndian ? (b << 8 | a) : (a << 8 | b);
    };
    std::string out;
    out.reserve(count + count / 2);
    for (std::size_t i = 0; i < count; ++i) {
        const char32_t unit = unitAt(i);
        // Only a high surrogate followed by a low one is joined; a lone surrogate is written in
        // its own three-byte form. D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = U+1F600.
        if (isHighSurrogate(unit) && i + 1 < count && isLowSurrogate(unitAt(i + 1))) {
            appendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (unitAt(i + 1) - 0xDC00));
            ++i;
        } else {
            appendUtf8(out, unit);
        }
    }
    return out;
}

std::string utf8ToUtf16(std::string_view text, ByteOrder order) {
    std::string out;
    out.reserve(text.size() * 2);
    std::size_t i = 0;
    while (i < text.size()) {
        // The lead byte tells the length and holds the top bits of the code point.
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 1;
        char32_t cp = lead;
        if (lead >= 0xF0) {
            length = 4;
            cp = lead & 0x07;
        } else if (lead >= 0xE0) {
            length = 3;
            cp = lead & 0x0F;
        } else if (lead >= 0xC0) {
            length = 2;
            cp = lead & 0x1F;
        }
        // A sequence cut off at the end uses only the bytes that are there; i then passes the end,
        // and the outer loop stops.
        for (std::size_t k = 1; k < length && i + k < text.size(); ++k) {
            cp = cp << 6 | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        }
        i += length;
        // Code points above U+FFFF are split into a pair, the reverse of utf16ToUtf8: U+1F600
        // gives D83D and then DE00.
        if (cp >= 0x10000) {
            appendUnit(out, static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)), order);
            appendUnit(out, static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)), order);
        } else {
            appendUnit(out, static_cast<char16_t>(cp), order);
        }
    }
    return out;
}

std::string asUtf8(std::string_view bytes) {
    // Valid UTF-8 is copied as it is; anything else is read as Windows-1252, which never fails.
    return isValidUtf8(bytes) ? std::string(bytes) : windows1252ToUtf8(bytes);
}

}  // namespace lw
