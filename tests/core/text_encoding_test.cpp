/*
 * Tests the text encoding helpers with tables of byte strings and their expected results.
 * isValidUtf8 is checked at the edges of each valid range, and at every position of a long ASCII
 * run. windows1252ToUtf8 is checked on chosen bytes and on every byte from 1 to 255. The UTF-16
 * converters are run both ways in both byte orders; surrogates are kept as single units, and the
 * extra argument to isValidUtf8 accepts them. asUtf8 is checked to keep valid UTF-8 as it is and
 * to convert all other input as Windows-1252.
 */
#include "core/text_encoding.h"

#include <algorithm>
#include <string>

#include <gtest/gtest.h>

namespace lw {
namespace {

TEST(TextEncodingTest, TellsWellFormedUtf8) {
    // Forty-byte ASCII runs put the odd byte past the start of the input. This makes sure the
    // block-wise ASCII skip still stops on it.
    const std::string ascii(40, 'a');
    struct Case {
        const char* name;
        std::string bytes;
        bool valid;
    };
    // Each valid edge case has a neighbour just outside the range that must fail, such as the
    // highest code point against above U+10FFFF.
    const Case cases[] = {
        {"empty", "", true},
        {"ASCII", "Hello, 100 credits", true},
        {"two, three and four bytes", "\xC3\xA4 \xE2\x82\xAC \xF0\x9F\x98\x80", true},
        {"highest code point", "\xF4\x8F\xBF\xBF", true},
        {"last before the surrogates", "\xED\x9F\xBF", true},
        {"U+FFFF", "\xEF\xBF\xBF", true},
        {"overlong two bytes", "\xC0\x80", false},
        {"overlong C1", "\xC1\xBF", false},
        {"overlong three bytes", "\xE0\x9F\xBF", false},
        {"overlong four bytes", "\xF0\x8F\xBF\xBF", false},
        {"surrogate", "\xED\xA0\x80", false},
        {"above U+10FFFF", "\xF4\x90\x80\x80", false},
        {"F5 lead", "\xF5\x80\x80\x80", false},
        {"lone continuation", "a\x80", false},
        {"Latin-1 byte", "K\xE4se", false},
        {"cut short at the end", "\xE2\x82", false},
        {"cut short by ASCII",
         "\xE2\x82"
         "A",
         false},
        {"bad byte after a long ASCII run", ascii + "\xFF" + ascii, false},
        {"good bytes after a long ASCII run", ascii + "\xC3\xA4" + ascii, true},
        {"bad byte late in a long run", ascii + ascii + "\xE4", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(isValidUtf8(c.bytes), c.valid);
    }
    // ASCII is skipped in blocks; a bad or good byte is seen wherever in a block it lies.
    for (std::size_t at = 0; at < 70; ++at) {
        SCOPED_TRACE(at);
        // The text is rebuilt on each pass, because the replace below makes it one byte longer.
        std::string text(70, 'a');
        text[at] = '\xE4';
        EXPECT_FALSE(isValidUtf8(text));
        // Putting a complete two-byte sequence at the same spot must make the text valid again.
        text.replace(at, 1, "\xC3\xA4");
        EXPECT_TRUE(isValidUtf8(text));
    }
}

TEST(TextEncodingTest, ConvertsWindows1252ToUtf8) {
    struct Case {
        const char* name;
        std::string bytes;
        std::string utf8;
    };
    const Case cases[] = {
        {"ASCII unchanged", "abc 123", "abc 123"},
        {"euro sign", "\x80", "\xE2\x82\xAC"},
        {"low quote and trade mark", "\x82\x99", "\xE2\x80\x9A\xE2\x84\xA2"},
        {"S caron and Y diaeresis", "\x8A\x9F", "\xC5\xA0\xC5\xB8"},
        {"unassigned bytes are C1 controls", "\x81\x8D\x8F\x90\x9D",
         "\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D"},
        {"no-break space", "\xA0", "\xC2\xA0"},
        {"Latin-1 letters", "K\xE4se \xFF", "K\xC3\xA4se \xC3\xBF"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(windows1252ToUtf8(c.bytes), c.utf8);
    }
    // Every byte gives exactly one well-formed code point.
    for (int b = 1; b < 256; ++b) {
        SCOPED_TRACE(b);
        const std::string text = windows1252ToUtf8(std::string(1, static_cast<char>(b)));
        EXPECT_TRUE(isValidUtf8(text));
        EXPECT_EQ(
            std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; }), 1);
    }
}

TEST(TextEncodingTest, ConvertsUtf16BothWaysUnitForUnit) {
    struct Case {
        const char* name;
        std::string le;  // UTF-16 little-endian
        std::string utf8;
    };
    // The unpaired surrogate cases come out as three-byte forms, so each UTF-16 unit maps to one
    // sequence and back again unchanged.
    const Case cases[] = {
        {"ASCII and line ends", std::string("a\0=\0\r\0\n\0", 8), "a=\r\n"},
        {"umlaut and euro sign", std::string("\xFC\0\xAC\x20", 4), "\xC3\xBC\xE2\x82\xAC"},
        {"byte order mark", std::string("\xFF\xFE", 2), "\xEF\xBB\xBF"},
        {"surrogate pair", std::string("\x3D\xD8\x00\xDE", 4), "\xF0\x9F\x98\x80"},
        {"unpaired high surrogate",
         std::string("\x3D\xD8"
                     "a\0",
                     4),
         "\xED\xA0\xBD"
         "a"},
        {"unpaired low surrogate", std::string("\x00\xDE", 2), "\xED\xB8\x80"},
        {"low before high is no pair", std::string("\x00\xDE\x3D\xD8", 4),
         "\xED\xB8\x80\xED\xA0\xBD"},
        {"NUL", std::string("\0\0", 2), std::string("\0", 1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(utf16ToUtf8(c.le, ByteOrder::kLittleEndian), c.utf8);
        EXPECT_TRUE(isValidUtf8(c.utf8, true));
        EXPECT_EQ(utf8ToUtf16(c.utf8, ByteOrder::kLittleEndian), c.le);
        std::string be = c.le;
        // Swapping each byte pair turns the little-endian input into its big-endian form.
        for (std::size_t i = 0; i + 1 < be.size(); i += 2) {
            std::swap(be[i], be[i + 1]);
        }
        EXPECT_EQ(utf16ToUtf8(be, ByteOrder::kBigEndian), c.utf8);
        EXPECT_EQ(utf8ToUtf16(c.utf8, ByteOrder::kBigEndian), be);
    }
    // A trailing odd byte is not a full unit and is dropped.
    EXPECT_EQ(utf16ToUtf8(std::string("a\0b", 3), ByteOrder::kLittleEndian), "a");  // odd byte
    EXPECT_FALSE(isValidUtf8("\xED\xA0\xBD"));
    // Even with surrogates allowed, a malformed sequence still fails.
    EXPECT_FALSE(isValidUtf8("\xED\xC0\x80", true));
}

TEST(TextEncodingTest, KeptBytesAsUtf8) {
    struct Case {
        const char* name;
        std::string bytes;
        std::string utf8;
    };
    const Case cases[] = {
        {"empty", "", ""},
        {"ASCII", "Trader 7", "Trader 7"},
        {"UTF-8 stays as it is", "M\xC3\xBCller", "M\xC3\xBCller"},
        {"Windows-1252 is converted", "M\xFCller", "M\xC3\xBCller"},
        {"one bad byte makes all of it Windows-1252", "\xC3\xBC \xFC", "\xC3\x83\xC2\xBC \xC3\xBC"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A single invalid byte makes asUtf8 convert the whole text as Windows-1252. Valid
        // multi-byte sequences before that byte are then encoded a second time, as the last case
        // shows.
        EXPECT_EQ(asUtf8(c.bytes), c.utf8);
    }
}

}  // namespace
}  // namespace lw
