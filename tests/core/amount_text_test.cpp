/*
 * Tests the formatting of credit amounts. It checks the thousands separator taken from the locale,
 * two-stage rounding of extended values, digit grouping, and padding to 100 code points. It also
 * checks the three captions (income, org share, profit) built from a total and a percentage, and
 * the dash caption. The last test compares the captions with an oracle built on glibc's printf of
 * an 80-bit long double, and it is skipped where either is missing. Widths are counted in code
 * points, so a multi-byte separator counts as one character.
 */
#include "core/amount_text.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace lw {
namespace {

// Counts UTF-8 code points by counting every byte that is not a continuation byte (10xxxxxx);
// "\xC2\xA0" counts as 1.
std::size_t codePoints(const std::string& text) {
    std::size_t n = 0;
    for (const char c : text) {
        n += (c & 0xC0) != 0x80;
    }
    return n;
}

// `text` with spaces in front up to 100 code points.
std::string padded(const std::string& text) {
    const std::size_t n = codePoints(text);
    // A text of 100 or more code points gets no padding. "1,000" (5 code points) gets 95 spaces.
    return std::string(n < 100 ? 100 - n : 0, ' ') + text;
}

TEST(AmountTextTest, SeparatorIsTheLocalesWhenItIsOneCharacter) {
    struct Case {
        const char* name;
        std::optional<std::string_view> locale;
        std::string separator;
    };
    // A separator of exactly one code point is kept, even a multi-byte one. An unreadable locale,
    // two characters or a broken byte falls back to a comma. Empty stays empty.
    const Case cases[] = {
        {"full stop", ".", "."},
        {"comma", ",", ","},
        {"empty gives none", "", ""},
        {"none readable gives a comma", std::nullopt, ","},
        {"two characters give a comma", "ab", ","},
        {"no-break space as UTF-8", "\xC2\xA0", "\xC2\xA0"},
        {"narrow no-break space", "\xE2\x80\xAF", "\xE2\x80\xAF"},
        {"two no-break spaces give a comma", "\xC2\xA0\xC2\xA0", ","},
        {"a broken byte gives a comma", "\xA0", ","},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(thousandsSeparator(c.locale), c.separator);
    }
}

TEST(AmountTextTest, RoundsInTwoStagesAndGroupsDigits) {
    // 0.5 - 2^-64 is about 0.49999999999999999995; at 18 significant digits it rounds to
    // 0.500000000000000000, and half away from zero then gives 1. Likewise 7.5 - 2^-61 is about
    // 7.49999999999999999957, which becomes 7.5 and then 8.
    const Extended ulpBelowHalf = Extended(0.5) - ldexp(Extended(1), -64);
    const Extended ulpBelow7_5 = Extended(7.5) - ldexp(Extended(1), -61);
    struct Case {
        const char* name;
        Extended value;
        std::string text;
    };
    // 9223372036854775807 keeps 18 digits: 922337203685477580|7 rounds up to ...581, and the
    // dropped digit comes back as a 0, giving ...810. 100000000000000000|5 is a tie and stays on
    // the even 0. 100000000000000001|5 goes up to the even 2.
    const Case cases[] = {
        {"zero", Extended(0), "0"},
        {"negative zero has no sign", -Extended(0), "0"},
        {"small negative rounds to zero without sign", Extended(-0.4), "0"},
        {"half rounds away from zero", Extended(2.5), "3"},
        {"negative half rounds away from zero", Extended(-2.5), "-3"},
        {"below half rounds down", Extended(2.49), "2"},
        {"one half", Extended(0.5), "1"},
        {"just below one half: 18 digits make it 0.5 first", ulpBelowHalf, "1"},
        {"just below 7.5: 18 digits make it 7.5 first", ulpBelow7_5, "8"},
        {"three digits have no separator", Extended(999), "999"},
        {"four digits", Extended(1000), "1,000"},
        {"six digits", Extended(123456), "123,456"},
        {"seven digits", Extended(1234567), "1,234,567"},
        {"negative", Extended(-1234), "-1,234"},
        {"19 digits are rounded to 18", Extended(std::int64_t{9223372036854775807}),
         "9,223,372,036,854,775,810"},
        {"a tie at the 18th digit goes to even (down)", Extended(std::int64_t{1000000000000000005}),
         "1,000,000,000,000,000,000"},
        {"a tie at the 18th digit goes to even (up)", Extended(std::int64_t{1000000000000000015}),
         "1,000,000,000,000,000,020"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The expected text is padded with the same helper, so every case also checks the
        // 100-code-point width.
        EXPECT_EQ(amountText(c.value, ","), padded(c.text));
    }
}

TEST(AmountTextTest, WritesTheSeparatorItIsGiven) {
    struct Case {
        const char* name;
        std::string separator;
        std::string text;
    };
    const Case cases[] = {
        {"full stop", ".", "1.234.567"},
        {"none", "", "1234567"},
        {"comma", ",", "1,234,567"},
        {"no-break space", "\xC2\xA0",
         "1\xC2\xA0"
         "234\xC2\xA0"
         "567"},
        {"narrow no-break space", "\xE2\x80\xAF",
         "1\xE2\x80\xAF"
         "234\xE2\x80\xAF"
         "567"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string text = amountText(Extended(1234567), c.separator);
        EXPECT_EQ(text, padded(c.text));
        // The width is the same whatever the separator's byte length. With a no-break space, "1
        // 234 567" is 9 code points but 13 bytes, and it gets 91 spaces.
        EXPECT_EQ(codePoints(text), 100u);
    }
}

TEST(AmountTextTest, LongerTextIsNotCut) {
    // 10^80 has 81 digits, which take (81 - 1) / 3 = 26 separators: 107 bytes. This is past the
    // 100-character width, so it is neither padded nor cut.
    const std::string text = amountText(pow(Extended(10), 80), ",");
    // 81 digits and 26 separators
    ASSERT_EQ(text.size(), 107u);
    EXPECT_EQ(text.substr(0, 8), "100,000,");
    EXPECT_EQ(text.find_first_not_of("0,", 1), std::string::npos);
}

TEST(AmountTextTest, CaptionsOfTheWorkedExamples) {
    struct Case {
        std::int64_t total;
        std::int32_t percent;
        std::string income;
        std::string orgShare;
        std::string profit;
    };
    // The share and the profit are rounded separately, so they need not add up to the income. For
    // 5 at 50, each is 2.5 and rounds to 3. A rate above 100 or below 0 gives a negative profit
    // (1000 at 250: -1,500) or a negative share (100 at -5: -5, profit 105). A total beyond the
    // 32-bit range is formed exactly: 4294967294 at 10 gives a share of 429496729.4, shown as
    // 429,496,729.
    const Case cases[] = {
        {5, 50, "5", "3", "3"},
        {250, 97, "250", "243", "7"},
        {1, 99, "1", "1", "0"},
        {30000000, 10, "30,000,000", "3,000,000", "27,000,000"},
        {2147483647, 100, "2,147,483,647", "2,147,483,647", "0"},
        {12345, 0, "12,345", "0", "12,345"},
        {12345, 100, "12,345", "12,345", "0"},
        {1000, 250, "1,000", "2,500", "-1,500"},
        {100, -5, "100", "-5", "105"},
        {4294967294, 10, "4,294,967,294", "429,496,729", "3,865,470,565"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.total) + " at " + std::to_string(c.percent));
        const auto captions = amountCaptions(c.total, c.percent, ",");
        EXPECT_EQ(captions[0], padded(c.income) + " Credits");
        EXPECT_EQ(captions[1], padded(c.orgShare) + " Credits");
        EXPECT_EQ(captions[2], padded(c.profit) + " Credits");
    }
}

TEST(AmountTextTest, ZeroTotalGivesThePaddedZero) {
    // A zero total gives the plain padded "0" for all three captions at any rate, negative or over
    // 100, with no "-0".
    for (const std::int32_t percent : {0, 20, 100, 250, -5}) {
        SCOPED_TRACE(percent);
        for (const auto& caption : amountCaptions(0, percent, ".")) {
            EXPECT_EQ(caption, std::string(99, ' ') + "0 Credits");
        }
    }
}

// An amount that cannot be formed shows a dash where the number would end.
TEST(AmountTextTest, NoAmountIsADashAlignedAsAmountsAre) {
    EXPECT_EQ(noAmountCaption(), std::string(99, ' ') + "- Credits");
    // The dash caption has the same byte length as the zero caption, so it lines up with an amount
    // of one digit.
    EXPECT_EQ(noAmountCaption().size(), amountCaptions(0, 0, ",")[0].size());
}

TEST(AmountTextTest, EveryCaptionIsOneHundredCharactersBeforeCredits) {
    for (const std::string separator : {".", "", ",", "\xC2\xA0", "\xE2\x80\xAF"}) {
        for (const std::int64_t total : {std::int64_t{0}, std::int64_t{1234567},
                                         std::int64_t{2147483647}, std::int64_t{98765432101}}) {
            SCOPED_TRACE(separator + " " + std::to_string(total));
            for (const auto& caption : amountCaptions(total, 250, separator)) {
                ASSERT_GE(caption.size(), 8u);
                EXPECT_EQ(caption.substr(caption.size() - 8), " Credits");
                // Only the part before " Credits" (8 bytes) is measured.
                EXPECT_EQ(codePoints(caption.substr(0, caption.size() - 8)), 100u);
            }
        }
    }
}

// The amount text of an x87 long double, made independently of the code under test: glibc's
// printf gives the exact 18 significant digits (ties to even); this cuts them to a whole number,
// rounding half away from zero by the first dropped digit, and groups them with commas.
std::string oracleText(long double value) {
    char buffer[64];
    // "%.17Le" writes one digit before the point and 17 after, which is 18 significant digits
    // rounded exactly by glibc.
    std::snprintf(buffer, sizeof buffer, "%.17Le", value);
    const std::string printed = buffer;  // "-d.ddddddddddddddddde+XX"
    const bool negative = printed[0] == '-';
    const std::size_t e = printed.find('e');
    std::string digits = printed.substr(negative ? 1 : 0, e - (negative ? 1 : 0));
    digits.erase(1, 1);  // the decimal point
    const int exponent = std::atoi(printed.c_str() + e + 1);
    // digits * 10^(exponent - 17)
    std::string whole;
    // From exponent 17 on, the 18 digits already form a whole number, and zeros scale it. For
    // example, 1.23e+20 needs three zeros.
    if (exponent >= 17) {
        whole = digits + std::string(static_cast<std::size_t>(exponent - 17), '0');
    } else {
        const int keep = exponent + 1;  // digits before the decimal point
        // `keep` below 0 means the value is under 0.1, which rounds to 0. For 0.5, printed as
        // 5.00000000000000000e-01, `keep` is 0 and the first dropped digit is '5', so "0" becomes
        // "1".
        const char firstDropped = keep >= 0 ? digits[static_cast<std::size_t>(keep)] : '0';
        whole = keep > 0 ? digits.substr(0, static_cast<std::size_t>(keep)) : "0";
        if (firstDropped >= '5') {
            std::size_t i = whole.size();
            // Carry: a run of trailing 9s turns into 0s, and a carry out of the first digit
            // prepends a 1, so "999" becomes "1000".
            while (i > 0 && whole[i - 1] == '9') {
                whole[--i] = '0';
            }
            if (i == 0) {
                whole.insert(0, "1");
            } else {
                ++whole[i - 1];
            }
        }
    }
    // The minus sign is left out when the rounded value is 0, so -0.4 gives "0".
    std::string text = negative && whole != "0" ? "-" : "";
    for (std::size_t i = 0; i < whole.size(); ++i) {
        // A comma goes before digit i whenever the digits left from i are a multiple of three. For
        // "1234", that is before index 1.
        if (i != 0 && (whole.size() - i) % 3 == 0) {
            text += ',';
        }
        text += whole[i];
    }
    return padded(text);
}

TEST(AmountTextTest, CaptionsMatchAnIndependentLongDoubleOracle) {
#ifndef __GLIBC__
    GTEST_SKIP() << "needs glibc's exact printf";
#endif
    // A 64-bit significand is the x87 80-bit extended format that the oracle's digits assume.
    if (std::numeric_limits<long double>::digits != 64) {
        GTEST_SKIP() << "long double is not the 80-bit format here";
    }
    std::vector<std::int64_t> totals = {
        0,   1,   2,   3,     5,          7,          99,         100,
        101, 250, 999, 12345, 2147483647, 2147483648, 4294967294, 1000000000000007};
    // The fixed seed gives the same totals on every run. Shifting by a random amount spreads them
    // over many magnitudes.
    std::mt19937_64 random(7);
    for (int i = 0; i < 16; ++i) {
        totals.push_back(static_cast<std::int64_t>(random() >> (random() % 63)));
    }
    std::vector<std::int32_t> percents = {-5, -1, 0,  1,  3,  7,  10,  13,  17,  19,
                                          33, 50, 66, 67, 97, 99, 100, 101, 150, 250};
    for (const std::int64_t t : totals) {
        for (const std::int32_t p : percents) {
            SCOPED_TRACE(std::to_string(t) + " at " + std::to_string(p));
            const long double total = static_cast<long double>(t);
            // The share and the profit are formed as the oracle expects the captions to form them,
            // in long double: the profit scales the total by (1 - p/100) and is not the income
            // minus the share.
            const long double share = total * static_cast<long double>(p) / 100.0L;
            const long double profit = (1.0L - static_cast<long double>(p) / 100.0L) * total;
            const auto captions = amountCaptions(t, p, ",");
            EXPECT_EQ(captions[0], oracleText(total) + " Credits");
            EXPECT_EQ(captions[1], oracleText(share) + " Credits");
            EXPECT_EQ(captions[2], oracleText(profit) + " Credits");
        }
    }
}

}  // namespace
}  // namespace lw
