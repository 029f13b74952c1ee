#include "core/log_scan.h"

#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

namespace lw {
namespace {

using namespace std::string_view_literals;

struct Scanned {
    std::vector<std::string> lines;
    std::vector<std::string> digits;
    std::string cleaned;  // the buffer's first cleanedSize() bytes
    std::size_t textSize = 0;
    bool utf8 = true;
};

Scanned scan(std::string bytes) {
    Scanned result;
    LogScanner scanner(bytes.data(), bytes.size());
    while (const auto line = scanner.next()) {
        result.lines.emplace_back(line->text);
        result.digits.emplace_back(line->digits);
    }
    result.cleaned = bytes.substr(0, scanner.cleanedSize());
    result.textSize = scanner.textSize();
    result.utf8 = scanner.utf8();
    return result;
}

// The scanner reads sixteen bytes at a time and stops at the bytes that need a look. Each case
// is placed after every count of plain bytes up to beyond four blocks, on a second line after
// empty first lines of different sizes, so that its bytes fall on every place of a block and
// the cleaned text lies at different distances behind the bytes read.
TEST(LogScanTest, EveryPlaceInABlockGivesTheSameLines) {
    struct Case {
        const char* name;
        std::string_view bytes;          // after the plain bytes
        std::vector<std::string> lines;  // the plain bytes come before the first
        std::string_view digits;         // the first line's run
        std::size_t rest = 0;            // bytes after the text: from a NUL on
        bool utf8 = true;
    };
    const Case cases[] = {
        {"tags around a run", "<div indent=wrapped>1</div>\r\n", {"1"}, "1"},
        {"closing tag at the very end", "ab</div>", {"ab"}, ""},
        {"closing tag before CR LF", "</div>\r\n2", {"", "2"}, ""},
        {"CR LF", "\r\n", {""}, ""},
        {"CR LF, LF, then CR", "\r\n\n3\r", {"", "", "3"}, ""},
        {"NUL right after a tag", "<div indent=wrapped>\0tail\n"sv, {""}, "", 6},
        {"NUL right after a closing tag", "9</div>\0 1"sv, {"9"}, "9", 3},
        {"two-byte character", "\xC3\xA9 9", {"\xC3\xA9 9"}, "9"},
        {"three-byte character cut short", "\xE2\x82(5", {"\xE2\x82(5"}, "5", 0, false},
        {"control bytes are plain bytes", "\t1\x0B\x0C\x01", {"\t1\x0B\x0C\x01"}, "1"},
        {"a run across a closing tag", "12</div>34\n", {"1234"}, "1234"},
        {"a run ends at the line's end", "a</div>12345678\n", {"a12345678"}, "12345678"},
        {"closing tag after a kept '<'", "<b</div>x", {"<bx"}, ""},
        {"closing tag formed by a cut stays", "</d</div>iv><div indent=wrapped>", {"</div>"}, ""},
        {"closing tags before and after a kept '<'",
         "</div>a</<div indent=wrapped>div>b",
         {"ab"},
         ""},
    };
    // Empty first lines that leave the cleaned text 0, 1, 7, 13, 20 and 80 bytes behind.
    const std::string tag = "<div indent=wrapped>";
    const std::string firstLines[] = {
        "\n", "\r\n", "</div>\r\n", "</div></div>\n", tag + "\n", tag + tag + tag + tag + "\n"};
    // Bytes after a NUL end no line, but let the blocks read far past the case.
    const std::string tails[] = {"", std::string(1, '\0') + std::string(90, '7')};
    for (const Case& c : cases) {
        for (const std::string& first : firstLines) {
            for (const std::string& tail : tails) {
                for (std::size_t plain = 0; plain <= 80; ++plain) {
                    SCOPED_TRACE(testing::Message()
                                 << c.name << ", after " << first.size() << " bytes, " << plain
                                 << " plain bytes, " << tail.size() << " after a NUL");
                    const std::string text = first + std::string(plain, 'x') + std::string(c.bytes);
                    std::vector<std::string> lines{""};
                    lines.insert(lines.end(), c.lines.begin(), c.lines.end());
                    lines[1].insert(0, plain, 'x');
                    std::string joined = lines[0];
                    for (std::size_t i = 1; i < lines.size(); ++i) {
                        joined += "\n" + lines[i];
                    }

                    const Scanned s = scan(text + tail);
                    EXPECT_EQ(s.lines, lines);
                    ASSERT_GE(s.digits.size(), 2u);
                    EXPECT_EQ(s.digits[1], c.digits);
                    EXPECT_EQ(s.cleaned, joined);
                    EXPECT_EQ(s.textSize, text.size() - c.rest);
                    EXPECT_EQ(s.utf8, c.utf8);
                }
            }
        }
    }
}

// A line may be all digits, up to its last byte, whatever its length.
TEST(LogScanTest, RunsOfDigitsEndWithTheirLine) {
    for (std::size_t length = 1; length <= 130; ++length) {
        SCOPED_TRACE(length);
        const std::string run(length, '7');
        const std::string more(70, '9');  // digits right behind the line
        for (const std::string& bytes :
             {run, run + "\r\n" + more, "</div>" + run + "</div>\n" + more}) {
            const Scanned s = scan(bytes);
            ASSERT_FALSE(s.digits.empty());
            EXPECT_EQ(s.digits[0], run);
        }
    }
}

TEST(LogScanTest, RunsOfDigitsStopWhenNoLongerWanted) {
    std::string bytes = "<div indent=wrapped>a 12</div>\r\nb 34\r\nc 56\r\n";
    LogScanner scanner(bytes.data(), bytes.size());
    EXPECT_EQ(scanner.next()->digits, "12");
    scanner.skipDigits();
    const auto second = scanner.next();
    EXPECT_EQ(second->text, "b 34");
    EXPECT_TRUE(second->digits.empty());
    EXPECT_TRUE(scanner.next()->digits.empty());
    EXPECT_FALSE(scanner.next());
    EXPECT_EQ(std::string_view(bytes.data(), scanner.cleanedSize()), "a 12\nb 34\nc 56");
}

}  // namespace
}  // namespace lw
