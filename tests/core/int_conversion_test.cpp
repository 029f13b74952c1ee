/*
 * Checks three ways of reading an integer from text against tables of inputs. The strict reader
 * takes decimal or hex and either gives an optional or throws an Error that quotes the text. The
 * spin-box reader falls back to zero, and the digits reader takes bare digits only. Each table row
 * pairs a text with its expected value, or nullopt for a rejected text, and every loop runs each
 * row under a trace that names it.
 */
#include "core/int_conversion.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "core/error.h"

namespace lw {
namespace {

// One row of the tables shared by the tests below; the spin-box test gives every row a value.
struct Case {
    const char* name;
    std::string_view text;
    std::optional<std::int32_t> value;  // nullopt: not an integer
};

// The rows mark the bounds: "$80000000" is 2147483648, one past the largest int32, so it is
// refused, while "-$80000000" reaches INT32_MIN. Only spaces before the sign are skipped; a tab, a
// trailing space or a space after the sign makes the text invalid.
TEST(StrToInt, ReadsDecimalAndHexWithinTheSignedRange) {
    const Case cases[] = {
        {"zero", "0", 0},
        {"decimal", "42", 42},
        {"plus sign", "+7", 7},
        {"minus sign", "-7", -7},
        {"leading spaces", "   12", 12},
        {"leading zeros", "007", 7},
        {"dollar hex", "$1F", 31},
        {"dollar hex lower case", "$ff", 255},
        {"0x hex", "0x10", 16},
        {"0X hex", "0X1a", 26},
        {"signed dollar hex", "-$10", -16},
        {"signed 0x hex", "-0x10", -16},
        {"largest", "2147483647", 2147483647},
        {"smallest", "-2147483648", INT32_MIN},
        {"largest hex", "$7FFFFFFF", 2147483647},
        {"smallest hex", "-$80000000", INT32_MIN},
        {"empty", "", std::nullopt},
        {"spaces only", "   ", std::nullopt},
        {"sign only", "-", std::nullopt},
        {"dollar only", "$", std::nullopt},
        {"0x only", "0x", std::nullopt},
        {"trailing space", "12 ", std::nullopt},
        {"tab is no leading space", "\t5", std::nullopt},
        {"two signs", "+-5", std::nullopt},
        {"space after sign", "- 5", std::nullopt},
        {"fraction", "1.5", std::nullopt},
        {"exponent", "1e3", std::nullopt},
        {"letters", "abc", std::nullopt},
        {"hex digit without prefix", "1F", std::nullopt},
        {"hex prefix not at start", "00x5", std::nullopt},
        {"above the range", "2147483648", std::nullopt},
        {"below the range", "-2147483649", std::nullopt},
        {"hex above the signed range", "$80000000", std::nullopt},
        {"all hex bits set", "$FFFFFFFF", std::nullopt},
        {"many digits", "99999999999999999999999", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both entry points run on every row: the optional form must match the table, and the
        // throwing form must return the same value, or throw Error where the optional is empty.
        EXPECT_EQ(tryStrToInt(c.text), c.value);
        if (c.value) {
            EXPECT_EQ(strToInt(c.text), *c.value);
        } else {
            EXPECT_THROW(strToInt(c.text), Error);
        }
    }
}

TEST(StrToInt, ErrorQuotesTheTextAsGiven) {
    // The message quotes the text unchanged, keeping the trailing space of "12 " and the leading
    // space of " x"; the empty text gives two quotes side by side.
    for (const std::string_view text : {"", "12 ", " x", "2147483648"}) {
        try {
            strToInt(text);
            // ADD_FAILURE records the failure without ending the test, so the remaining texts are
            // still tried.
            ADD_FAILURE() << "no error for '" << text << "'";
        } catch (const Error& e) {
            EXPECT_EQ(e.what(), "'" + std::string(text) + "' is not a valid integer value");
        }
    }
}

// A long bad value is quoted up to 200 bytes and an ellipsis, so the error box stays readable:
// cut where no UTF-8 sequence is split, the ellipsis in the encoding the box reads the message in.
TEST(StrToInt, ErrorQuotesALongTextCutShort) {
    const std::string ellipsis = "\xE2\x80\xA6";
    const std::string a200(200, '7');
    const std::string umlaut = "\xC3\xBC";
    struct Case {
        const char* name;
        std::string text;
        std::string quoted;
    };
    // In "201 bytes" the first 200 sevens are kept and the ellipsis follows. In "across the limit"
    // the two-byte sequence would fill bytes 200 and 201, so the cut falls back to 199 bytes. In
    // "ending at the limit" it fills bytes 199 and 200, which fits, so it is kept. Text that is
    // not UTF-8 is cut at a plain 200 bytes, with the ellipsis in that text's own encoding.
    const Case cases[] = {
        {"200 bytes are quoted whole", a200, a200},
        {"201 bytes", a200 + "x", a200 + ellipsis},
        {"a megabyte", std::string(1 << 20, 'x'), std::string(200, 'x') + ellipsis},
        {"UTF-8 sequence across the limit", std::string(199, '7') + umlaut + "x",
         std::string(199, '7') + ellipsis},
        {"UTF-8 sequence ending at the limit", std::string(198, '7') + umlaut + "x",
         std::string(198, '7') + umlaut + ellipsis},
        {"Windows-1252 text", std::string(199, '7') + "\xFC\xFC",
         std::string(199, '7') + "\xFC\x85"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            strToInt(c.text);
            ADD_FAILURE() << "no error";
        } catch (const Error& e) {
            EXPECT_EQ(e.what(), "'" + c.quoted + "' is not a valid integer value");
        }
    }
}

TEST(SpinTextValue, ReadsSignedDecimalElseZero) {
    const Case cases[] = {
        {"decimal", "42", 42},
        {"leading spaces", "  7", 7},
        {"minus sign", "-5", -5},
        {"plus sign", "+3", 3},
        {"out of the spin range is still a value", "250", 250},
        {"smallest", "-2147483648", INT32_MIN},
        {"empty", "", 0},
        {"sign only", "-", 0},
        {"letters", "abc", 0},
        {"trailing space", "12 ", 0},
        {"no hex", "$10", 0},
        {"no 0x hex", "0x10", 0},
        {"above the range", "2147483648", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The loop dereferences every value, so a rejected text must list 0. Only optionally
        // signed decimal is read, and a value outside the spin range is still returned unchanged.
        EXPECT_EQ(spinTextValue(c.text), *c.value);
    }
}

// Any sign, space or prefix rejects the text. Leading zeros do not count toward overflow, as
// "0002147483647" shows.
TEST(DigitsValue, ReadsDigitsAloneWithinTheSignedRange) {
    const Case cases[] = {
        {"zero", "0", 0},
        {"decimal", "42", 42},
        {"leading zeros", "007", 7},
        {"largest", "2147483647", 2147483647},
        {"zeros before the largest", "0002147483647", 2147483647},
        {"above the range", "2147483648", std::nullopt},
        {"many digits", "99999999999999999999999", std::nullopt},
        {"empty", "", std::nullopt},
        {"sign", "-5", std::nullopt},
        {"plus sign", "+5", std::nullopt},
        {"leading space", " 5", std::nullopt},
        {"trailing letter", "5a", std::nullopt},
        {"hex", "0x10", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(digitsValue(c.text), c.value);
    }
}

}  // namespace
}  // namespace lw
