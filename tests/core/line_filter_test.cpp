/*
 * Tests FilteredLines, which collects the indexes of a LogLines' lines that hold a search text in
 * either letter case, across lines read from UTF-8 and Windows-1252 files. linesAdded takes in the
 * lines the filter has not seen yet, so calling it again after the log grows extends the result.
 * indexes() and lines() then give the matches, with lines() shown as UTF-8 and carrying its own
 * credit sum. unseen() and take() split that step so a stop token can end it early.
 */
#include "core/line_filter.h"

#include <random>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "core/log_lines.h"
#include "support/log_lines_of.h"

namespace lw {
namespace {

using test::linesOf;

// Appends the files in order to one log, so line indexes run on from one file into the next.
LogLines logOf(std::initializer_list<std::string> files) {
    LogLines log;
    for (const std::string& file : files) {
        log.appendFile(file);
    }
    return log;
}

TEST(LineFilter, KeepsTheLinesThatHoldTheTextInEitherCase) {
    struct Case {
        const char* name;
        std::vector<std::string> files;
        std::string text;
        std::vector<std::size_t> indexes;
    };
    // In the Windows-1252 rows the search text is still UTF-8, and the file's single bytes must
    // match it. A text with a character Windows-1252 cannot write therefore matches only lines of
    // UTF-8 files: in that row, file 0 is read as Windows-1252 and is skipped, leaving index 1.
    // Tags are cut before searching, so "div" is not found in the tagged line.
    const Case cases[] = {
        {"ASCII in any case",
         {"Sold Nano Crystal\nsold NANO crystal\nSold Ring\nnano"},
         "nAnO",
         {0, 1, 3}},
        {"no line holds it", {"Sold Ring\nSold Gear"}, "crystal", {}},
        {"umlauts of UTF-8 text in either case",
         {"Kauf \xC3\x9C"
          "ber 5\nKauf \xC3\xBC"
          "ber 6\nKauf uber 7"},
         "\xC3\xBC"
         "BER",
         {0, 1}},
        {"umlauts of Windows-1252 text in either case",
         {"Kauf \xDC"
          "ber 5\nKauf \xFC"
          "ber 6\nKauf uber 7"},
         "\xC3\x9C"
         "ber",
         {0, 1}},
        {"lines of both encodings, indexes running on across files",
         {"\xE4"
          "rger\nnichts",
          "\xC3\x84RGER\n\nmehr \xC3\xA4rger"},
         "\xC3\xA4rger",
         {0, 2, 4}},
        {"a text Windows-1252 cannot write is in no such line",
         {"\xE4 \xCE\xA9", "\xCE\xA9 \xC3\xA4"},
         "\xCE\xA9",
         {1}},
        {"\xC5\xA0 and \xC5\xA1 of UTF-8 text in either case",
         {"\xC5\xA0ILO\n\xC5\xA1ilo\nSILO"},
         "\xC5\xA1",
         {0, 1}},
        {"\xC5\xA0 and \xC5\xA1 of Windows-1252 text in either case",
         {"\x8AILO\n\x9Ailo\nSILO"},
         "\xC5\xA1",
         {0, 1}},
        {"\xC5\x92, \xC5\xBD and \xC5\xB8 of UTF-8 text by their small letters",
         {"\xC5\x92 \xC5\xBD \xC5\xB8\n\xC5\x93 \xC5\xBE \xC3\xBF\noe z y"},
         "\xC5\x93 \xC5\xBE \xC3\xBF",
         {0, 1}},
        {"\xC5\x92, \xC5\xBD and \xC5\xB8 of Windows-1252 text by their capitals",
         {"\x8C \x8E \x9F\n\x9C \x9E \xFF\noe z y"},
         "\xC5\x92 \xC5\xBD \xC5\xB8",
         {0, 1}},
        {"\xC3\xBF is neither \xC3\xB8 nor \xC5\xBF, whose bytes its two cases hold",
         {"\xC3\xB8\n\xC5\xBF\n\xC3\xBF\n\xC5\xB8"},
         "\xC3\xBF",
         {2, 3}},
        {"signs that look like letters do not fold",
         {"a \xC3\x97 b\na \xC3\xB7 b"},
         "\xC3\xB7",
         {1}},
        {"other scripts match as they are",
         {"\xC4\x80\n\xC4\xA0\n\xD0\xA0\n\xD1\x80"},
         "\xC4\xA0",
         {1}},
        {"no match across a line break", {"ends with a\nb starts"}, "a\nb", {}},
        {"no match across lines joined by the break", {"ends with a\nb starts"}, "a b", {}},
        {"at the ends of lines and of the log",
         {"credits\nxcredits\ncredit\nCREDITS"},
         "credits",
         {0, 1, 3}},
        {"a line holding it twice is kept once", {"Gear and gear\nRing"}, "gear", {0}},
        {"the cleaned line is searched", {"<div indent=wrapped>Gear</div>"}, "div", {}},
        {"the text is the whole line", {"Gear\n\nGear"}, "gear", {0, 2}},
        {"a text longer than every line", {"ab\nabc"}, "abcd", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogLines log;
        for (const std::string& file : c.files) {
            log.appendFile(file);
        }
        FilteredLines filtered(c.text);
        filtered.linesAdded(log);
        // Indexes are checked first; the size check then ensures lines() holds exactly one shown
        // line per kept index.
        EXPECT_EQ(filtered.indexes(), c.indexes);
        ASSERT_EQ(filtered.lines().size(), c.indexes.size());
    }
}

TEST(LineFilter, ShowsTheLinesAsUtf8AndSumsOnlyThem) {
    const LogLines log = logOf({"Sold Gear for 100\nSold Ring for 20\n", "Sold \xC4gear 3\n"});
    FilteredLines filtered("GEAR");
    filtered.linesAdded(log);
    // The second file is not UTF-8, so its line is converted for display. Only the kept lines add
    // to the filtered sum: 100 + 3 = 103, against 123 for the whole log.
    EXPECT_EQ(linesOf(filtered.lines()),
              (std::vector<std::string>{"Sold Gear for 100", "Sold \xC3\x84gear 3"}));
    EXPECT_EQ(filtered.lines().credits().total(), 103);
    EXPECT_EQ(log.credits().total(), 123);
}

TEST(LineFilter, KeepsTheErrorOfATooLargeRunInTheLinesShown) {
    const LogLines log = logOf({"Gear 5\nRing 9999999999\n"});
    FilteredLines gear("gear");
    gear.linesAdded(log);
    EXPECT_EQ(gear.lines().credits().total(), 5);
    FilteredLines ring("ring");
    ring.linesAdded(log);
    // An overflowing digit run makes the total throw only in a set of lines that holds it. The
    // "gear" filter never takes the "Ring 9999999999" line, so its total stays 5.
    EXPECT_THROW(ring.lines().credits().total(), std::exception);
}

TEST(LineFilter, TakesInLinesAddedToTheLogLater) {
    LogLines log = logOf({"Gear 1\nRing 2"});
    FilteredLines filtered("gear");
    filtered.linesAdded(log);
    log.append("Ring 3");
    log.append("gear 4");
    filtered.linesAdded(log);
    filtered.linesAdded(log);  // nothing new: nothing changes
    log.appendFile("GEAR 5\nRing 6\n");
    log.append("Gear 7");
    filtered.linesAdded(log);
    // Indexes are positions in the whole log. The log reads Gear 1, Ring 2, Ring 3, gear 4, GEAR
    // 5, Ring 6, Gear 7, giving matches 0, 3, 4 and 6, and the repeated call added no duplicates.
    // The sum is 1 + 4 + 5 + 7 = 17.
    EXPECT_EQ(filtered.indexes(), (std::vector<std::size_t>{0, 3, 4, 6}));
    EXPECT_EQ(linesOf(filtered.lines()),
              (std::vector<std::string>{"Gear 1", "gear 4", "GEAR 5", "Gear 7"}));
    EXPECT_EQ(filtered.lines().credits().total(), 17);
}

// Random lines of a small alphabet, each in both encodings, against a plain search in text
// that was put in lower case character by character. Long lines of few characters and long
// texts make the search change its way midway, as it does where a text nearly matches again
// and again.
TEST(LineFilter, AgreesWithASearchInLowerCaseText) {
    // Each character holds its UTF-8 bytes, its single Windows-1252 byte and the UTF-8 form the
    // lower-casing model expects for it.
    struct Char {
        std::string_view utf8;
        char windows1252;
        std::string_view lower;
    };
    const Char alphabet[] = {
        {"a", 'a', "a"},
        {"A", 'A', "a"},
        {"b", 'b', "b"},
        {" ", ' ', " "},
        {"\xC3\xA4", '\xE4', "\xC3\xA4"},
        {"\xC3\x84", '\xC4', "\xC3\xA4"},
        {"\xC3\x97", '\xD7', "\xC3\x97"},
        {"\xC3\xB7", '\xF7', "\xC3\xB7"},
        {"\xC5\xA0", '\x8A', "\xC5\xA1"},
        {"\xC5\xA1", '\x9A', "\xC5\xA1"},
        {"\xC5\xB8", '\x9F', "\xC3\xBF"},
        {"\xC3\xBF", '\xFF', "\xC3\xBF"},
        {"\xC3\xB8", '\xF8', "\xC3\xB8"},
        {"\n", '\n', "\n"},
    };
    // The line break is kept last, so taking the first r.characters entries leaves it out.
    const Char& lineBreak = alphabet[std::size(alphabet) - 1];
    struct Round {
        std::size_t characters;  // the alphabet's first ones, without the line break
        unsigned breakOdds;      // one character in this many is a line break
        std::size_t lineLength;  // at most, in characters
        std::size_t textLength;  // at most
        int count;
    };
    // Round one uses all characters with short lines and texts over many runs. Round two uses only
    // "a", "A" and "b" with long lines and texts of up to 40, so near matches repeat. Round three
    // uses all characters with long lines.
    const Round rounds[] = {{std::size(alphabet) - 1, 14, 60, 3, 300},
                            {3, 50, 3000, 40, 100},
                            {std::size(alphabet) - 1, 50, 3000, 12, 100}};
    std::mt19937 rng(7);
    for (const Round& r : rounds) {
        const auto pick = [&](bool mayBreak) {
            // With mayBreak true, about one pick in breakOdds is a line break. The search text is
            // drawn with mayBreak false, so it never holds a break.
            return mayBreak && rng() % r.breakOdds == 0 ? lineBreak
                                                        : alphabet[rng() % r.characters];
        };
        for (int round = 0; round < r.count; ++round) {
            std::string utf8;
            // The same lines go in twice, first as a UTF-8 file and then as a Windows-1252 one.
            // This leading byte and break make the second file invalid UTF-8 even when the random
            // line is plain ASCII. It adds one line, which the lowered copy mirrors with its own
            // leading line.
            std::string windows1252 = "\xD7\n";  // not UTF-8: read as Windows-1252
            std::string lower;
            // A line has up to lineLength - 1 characters and may be empty; the text below has 1 to
            // textLength characters, never zero.
            for (std::size_t i = rng() % r.lineLength; i > 0; --i) {
                const Char c = pick(true);
                utf8 += c.utf8;
                windows1252 += c.windows1252;
                lower += c.lower;
            }
            std::string text;
            std::string lowerText;
            for (std::size_t i = 1 + rng() % r.textLength; i > 0; --i) {
                const Char c = pick(false);
                text += c.utf8;
                lowerText += c.lower;
            }
            SCOPED_TRACE(testing::Message()
                         << "round " << round << ": '" << utf8 << "', '" << text << "'");
            LogLines log;
            log.appendFile(utf8);
            log.appendFile(windows1252);
            LogLines lowered;
            lowered.appendFile(lower);
            lowered.appendFile("\xC3\x97\n" + lower);
            const std::vector<std::string> lowerLines = linesOf(lowered);
            // Both logs must split into the same number of lines, or the expected indexes would
            // not line up with the log's.
            ASSERT_EQ(lowerLines.size(), log.size());
            std::vector<std::size_t> expected;
            for (std::size_t i = 0; i < lowerLines.size(); ++i) {
                // A line is expected when its lowered form holds the lowered text as a plain
                // substring.
                if (lowerLines[i].find(lowerText) != std::string::npos) {
                    expected.push_back(i);
                }
            }
            FilteredLines filtered(text);
            filtered.linesAdded(log);
            EXPECT_EQ(filtered.indexes(), expected);
        }
    }
}

// A text that nearly matches at every fourth byte of a long line, as a paste of a long text
// can: found where it is, in either case and encoding, and not where it is not.
TEST(LineFilter, FindsALongTextThatNearlyMatchesEverywhere) {
    // The text is "abc " 2000 times (8000 bytes), and "missing" ends in "abd". A line of repeated
    // "ABC " therefore matches up to the last byte at every fourth position before failing.
    std::string text;
    for (int i = 0; i < 2000; ++i) {
        text += "abc ";
    }
    const std::string missing = text + "abd";
    std::string line;
    while (line.size() < (std::size_t{1} << 20)) {
        line += "ABC ";
    }
    const std::string near = "x " + line;
    struct Case {
        const char* name;
        std::string file;
        std::string text;
        std::vector<std::size_t> indexes;
    };
    const Case cases[] = {
        {"nowhere", near + "\n" + near, missing, {}},
        {"at the end of the second line", near + "\n" + near + "abd", missing, {1}},
        {"in the middle of a line of Windows-1252 text",
         "\xC4\n" + near + "ABD" + near,
         missing,
         {1}},
        {"umlauts nearly matching in UTF-8 text",
         [] {
             std::string umlauts;
             for (int i = 0; i < 100'000; ++i) {
                 umlauts += "\xC3\x84\xC3\xB6 ";
             }
             return umlauts + "\xC3\x84\xC3\x96!\n" + umlauts;
         }(),
         [] {
             std::string t;
             for (int i = 0; i < 500; ++i) {
                 t += "\xC3\xA4\xC3\xB6 ";
             }
             return t + "\xC3\xA4\xC3\xB6!";
         }(),
         {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FilteredLines filtered(c.text);
        filtered.linesAdded(logOf({c.file}));
        EXPECT_EQ(filtered.indexes(), c.indexes);
    }
}

// A filter asked to stop ends within a MiB or so and says so; its lines are then incomplete.
TEST(LineFilter, StopsWhenAsked) {
    std::string file;
    for (int i = 0; i < 100'000; ++i) {
        // Every one of the 100000 lines holds "Gear", so a filter that is not stopped keeps them
        // all.
        file += "Sold Gear for " + std::to_string(i) + "\n";
    }
    const LogLines log = logOf({file});
    FilteredLines whole("gear");
    const FilteredLines::Unseen unseen = whole.unseen(log);
    EXPECT_EQ(unseen.lineCount, 100'000u);
    // unseen() reports the lines not yet taken in and their bytes, counted as the joined lines
    // without the final break.
    EXPECT_EQ(unseen.bytes + 1, file.size());  // the lines without the last break
    std::stop_source stop;
    FilteredLines stopped("gear");
    // The stop is requested before take starts, so take returns false with fewer indexes than
    // lines. A fresh stop_source's token is never stopped, so the other filter takes all 100000.
    stop.request_stop();
    EXPECT_FALSE(stopped.take(stopped.unseen(log), stop.get_token()));
    EXPECT_LT(stopped.indexes().size(), 100'000u);
    EXPECT_TRUE(whole.take(unseen, std::stop_source().get_token()));
    EXPECT_EQ(whole.indexes().size(), 100'000u);
}

}  // namespace
}  // namespace lw
