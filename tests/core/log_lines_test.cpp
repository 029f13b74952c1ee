#include "core/log_lines.h"

#include <algorithm>
#include <iterator>
#include <random>
#include <stop_token>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/error.h"
#include "support/log_lines_of.h"
#include "support/piece_file_system.h"
#include "support/temp_dir.h"

namespace lw {
namespace {

using namespace std::string_view_literals;

constexpr std::string_view kOpen = "<div indent=wrapped>";

using test::linesOf;

// All lines joined by "\n", as the stretches of the whole text give them.
std::string joinedOf(const LogLines& lines) {
    if (lines.empty()) {
        return {};
    }
    const std::size_t last = lines.size() - 1;
    std::string text;
    bool first = true;
    lines.forEachStretch({0, 0}, {last, lines[last].size()}, [&](std::string_view stretch, bool) {
        if (!first) {
            text += '\n';
        }
        text += stretch;
        first = false;
    });
    return text;
}

// The split rules, checked on loading a file, which splits and cleans the text where it lies.
TEST(LogLinesTest, SplitsAtEveryKindOfBreak) {
    struct Case {
        const char* name;
        std::string_view bytes;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"CR LF, LF and CR each end one line", "a\r\nb\nc\rd", {"a", "b", "c", "d"}},
        {"LF CR is two breaks", "a\n\rb", {"a", "", "b"}},
        {"CR LF CR LF", "\r\n\r\n", {"", ""}},
        {"NUL in the middle ends the text", "ab\ncd\0ef\ngh"sv, {"ab", "cd"}},
        {"NUL right after a break", "ab\r\n\0cd\r\n"sv, {"ab"}},
        {"NUL first", "\0ab"sv, {}},
        {"final CR LF adds no line", "a\r\nb\r\n", {"a", "b"}},
        {"final CR adds no line", "a\r", {"a"}},
        {"two final breaks add one empty line", "a\n\n", {"a", ""}},
        {"last line without a break", "a\nb", {"a", "b"}},
        {"empty", "", {}},
        {"only CRs", "\r\r\r", {"", "", ""}},
        {"single line", "abc", {"abc"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LogLines lines;
        lines.appendFile(std::string(c.bytes));
        EXPECT_EQ(linesOf(lines), c.lines);
    }
}

// The cleaning rules, checked on cleanLine and on a file of that one line, which is cleaned
// straight into the lines.
TEST(LogLinesTest, CutsOpeningThenClosingTags) {
    const std::string longText(40, 'x');
    struct Case {
        const char* name;
        std::string line;
        std::string cleaned;
    };
    const Case cases[] = {
        {"tag, text, tag", "<div indent=wrapped>Hello</div>", "Hello"},
        {"other letter case stays", "<DIV indent=wrapped>x</Div>", "<DIV indent=wrapped>x</Div>"},
        {"other spacing stays", "<div  indent=wrapped>x</div >", "<div  indent=wrapped>x</div >"},
        {"spaces around = stay", "<div indent = wrapped>x", "<div indent = wrapped>x"},
        {"an opening tag formed by a cut stays", "<div ind<div indent=wrapped>ent=wrapped>",
         "<div indent=wrapped>"},
        {"a closing tag formed by a cut stays", "</d</div>iv>", "</div>"},
        {"'</' tag 'div>' becomes empty", "</<div indent=wrapped>div>", ""},
        {"'<' tag '/div>' becomes empty", "<<div indent=wrapped>/div>", ""},
        {"empty line stays empty", "", ""},
        {"several tags anywhere", "a<div indent=wrapped>b<div indent=wrapped>c</div>d</div>e",
         "abcde"},
        {"adjacent tags", "<div indent=wrapped><div indent=wrapped></div></div>", ""},
        {"other tags and entities stay", "<font color=red>5 &amp; 6</font>",
         "<font color=red>5 &amp; 6</font>"},
        {"cut-off tags at the end stay", "x<div indent=wrap", "x<div indent=wrap"},
        {"cut-off closing tag stays", "x</div", "x</div"},
        {"tags inside long text", longText + std::string(kOpen) + longText + "</div>" + longText,
         longText + longText + longText},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(cleanLine(c.line), c.cleaned);

        LogLines lines;
        lines.appendFile(c.line + "\r\n");
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0], c.cleaned);
    }
}

TEST(LogLinesTest, CleansEachLineOfAFileOnItsOwn) {
    // Lines shrink by different amounts; a tag broken by a line break is no tag.
    const std::string file = std::string(kOpen) + "first 100</div>\r\nsecond\n" +
                             std::string(kOpen) + "</div>\r<div indent=\nwrapped>\r\n" +
                             "</di\nv>last" + std::string(kOpen);
    LogLines lines;
    lines.appendFile(file);
    EXPECT_EQ(linesOf(lines), (std::vector<std::string>{"first 100", "second", "", "<div indent=",
                                                        "wrapped>", "</di", "v>last"}));
    EXPECT_EQ(joinedOf(lines), "first 100\nsecond\n\n<div indent=\nwrapped>\n</di\nv>last");
}

// Plain models of the rules, for comparing the in-place cleaning on many mixed texts.
std::vector<std::string> modelLines(std::string_view bytes) {
    bytes = bytes.substr(0, bytes.find('\0'));
    std::vector<std::string> lines;
    std::string line;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '\r' && bytes[i] != '\n') {
            line += bytes[i];
            continue;
        }
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
            ++i;
        }
        lines.push_back(line);
        line.clear();
    }
    if (!line.empty()) {
        lines.push_back(line);
    }
    return lines;
}

std::string modelCut(const std::string& text, const std::string& tag) {
    std::string out;
    std::size_t from = 0;
    for (std::size_t hit; (hit = text.find(tag, from)) != std::string::npos;
         from = hit + tag.size()) {
        out += text.substr(from, hit - from);
    }
    return out + text.substr(from);
}

TEST(LogLinesTest, MixedTextsGiveWhatTheRulesSay) {
    const std::string pieces[] = {std::string(kOpen),  "</div>", "</", "div>", "<", "<div ind",
                                  "ent=wrapped>",      "\r",     "\n", "\r\n", "x", "sold 42 ",
                                  std::string(20, 'y')};
    std::mt19937 random(1);
    for (int round = 0; round < 2000; ++round) {
        std::string file;
        const int count = static_cast<int>(random() % 30);
        for (int i = 0; i < count; ++i) {
            file += pieces[random() % std::size(pieces)];
        }
        if (random() % 10 == 0) {
            file.insert(random() % (file.size() + 1), 1, '\0');
        }
        std::vector<std::string> expected;
        for (const auto& line : modelLines(file)) {
            expected.push_back(modelCut(modelCut(line, std::string(kOpen)), "</div>"));
        }
        SCOPED_TRACE(file);
        LogLines alone;
        alone.appendFile(file);
        EXPECT_EQ(linesOf(alone), expected);
        LogLines after;
        after.append("before");
        after.appendFile(file);
        expected.insert(expected.begin(), "before");
        EXPECT_EQ(linesOf(after), expected);
    }
}

// A file read in pieces gives what a read of it in one piece gives, wherever the pieces end: in
// a CR LF, a tag, a UTF-8 sequence or a run of digits, right before or after a NUL, in a line
// longer than any piece and than what the lines take in at once, or after a CR at the very end.
TEST(LogLinesTest, FileReadInPiecesGivesWhatAWholeReadGives) {
    std::string many;
    for (int i = 0; i < 3000; ++i) {
        many += std::string(kOpen) + "Sold item " + std::to_string(i) + " for " +
                std::to_string(i * 7) + " credits.</div>" + (i % 3 == 0 ? "\r\n" : "\n");
    }
    const std::string files[] = {
        many,
        "a\r\nb\r\rc\n\r\n\r",
        "K\xC3\xA4se 12</d<div indent=wrapped>iv>\r\n\xE2\x82\xAC 34\r\n",
        std::string("first 1\r\nsecond 2\0third 3\r\n", 27),
        "x 5\n" + std::string(300'000, 'L') + " 77\n" + std::string(200'000, 'M'),
        "big 99999999999\nafter 1\n",
        "K\xE4se 3\r\n" + many,
    };
    for (const std::string& file : files) {
        SCOPED_TRACE(file.substr(0, 40));
        LogLines whole;
        whole.append("before 1");
        std::size_t wholeText = 0;
        whole.appendFile(file, {}, &wholeText);
        const std::string wholeSum = [&] {
            try {
                return std::to_string(whole.credits().total());
            } catch (const Error& e) {
                return std::string(e.what());
            }
        }();
        for (const std::size_t piece : {1, 2, 3, 7, 64, 4096, 100'000}) {
            SCOPED_TRACE(piece);
            LogLines pieces;
            pieces.append("before 1");
            std::size_t text = 0;
            std::string read;
            pieces.appendFile(test::PieceFileSystem(file, piece), "log", {}, &text,
                              [&](std::string_view bytes) { read += bytes; });
            // The reader is told every byte up to a NUL and at most the piece that holds it.
            if (const std::size_t nul = file.find('\0'); nul == std::string::npos) {
                EXPECT_EQ(read, file);
            } else {
                EXPECT_TRUE(file.starts_with(read));
                EXPECT_GT(read.size(), nul);
            }
            EXPECT_EQ(text, wholeText);
            ASSERT_EQ(linesOf(pieces), linesOf(whole));
            EXPECT_EQ(joinedOf(pieces), joinedOf(whole));
            EXPECT_EQ(pieces.isUtf8(1), whole.isUtf8(1));
            try {
                EXPECT_EQ(std::to_string(pieces.credits().total()), wholeSum);
            } catch (const Error& e) {
                EXPECT_EQ(e.what(), wholeSum);
            }
        }
    }
}

TEST(LogLinesTest, FilesAndLinesFollowOneAnother) {
    LogLines lines;
    EXPECT_TRUE(lines.empty());
    lines.appendFile(std::string("a\r\n<div indent=wrapped>b</div>\r\n"));
    lines.appendFile("");  // an empty log adds nothing, not even a break
    lines.appendFile("c\n\n");
    lines.appendFile(std::string("d"));
    lines.append("");
    lines.append("Der Char X hat nichts verkauft");
    EXPECT_EQ(linesOf(lines), (std::vector<std::string>{"a", "b", "c", "", "d", "",
                                                        "Der Char X hat nichts verkauft"}));
    EXPECT_EQ(joinedOf(lines), "a\nb\nc\n\nd\n\nDer Char X hat nichts verkauft");

    lines.clear();
    EXPECT_TRUE(lines.empty());
    EXPECT_EQ(joinedOf(lines), "");
    lines.append("");
    lines.append("");
    EXPECT_EQ(lines.size(), 2u);
    EXPECT_EQ(joinedOf(lines), "\n");
    lines.appendFile("x");
    EXPECT_EQ(linesOf(lines), (std::vector<std::string>{"", "", "x"}));
}

TEST(LogLinesTest, LinesKeepTheEncodingOfTheirFile) {
    const std::string utf8 = "K\xC3\xA4se\r\nBrot\r\n";  // "Käse" in UTF-8
    const std::string latin1 = "K\xE4se\r\nBrot";        // "Käse" in Windows-1252
    LogLines lines;
    lines.appendFile(std::string(latin1));
    lines.appendFile(utf8);
    lines.appendFile(latin1);
    lines.appendFile("");
    lines.appendFile(latin1);
    lines.appendFile(
        std::string("ok\0\xFF"sv));  // what follows a NUL is not read, so not judged either
    lines.append("\xC3\xBC");
    const std::vector<bool> expected = {false, false, true,  true, false,
                                        false, false, false, true, true};
    ASSERT_EQ(lines.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(lines.isUtf8(i), expected[i]);
    }
    lines.clear();
    lines.appendFile(utf8);
    EXPECT_TRUE(lines.isUtf8(0));
}

// The UTF-8 verdict is on the file's bytes as they were read, up to a NUL, not on the cleaned
// lines: a tag or a break inside a sequence makes the file Windows-1252.
TEST(LogLinesTest, EncodingIsJudgedOnTheRawBytes) {
    const std::string pad(37, 'x');  // puts what follows across the reader's blocks
    struct Case {
        const char* name;
        std::string file;
        bool utf8;
    };
    const Case cases[] = {
        {"two-, three- and four-byte sequences", pad + "\xC3\xA4 \xE2\x82\xAC \xF0\x9F\x98\x80\n",
         true},
        {"a tag inside a sequence", "K\xC3<div indent=wrapped>\xA4se\n", false},
        {"a break inside a sequence", "K\xC3\r\n\xA4se\n", false},
        {"a sequence cut off by the end", pad + "\xE2\x82", false},
        {"a sequence cut off by a NUL", std::string("\xE2\x82\0\xAC", 4), false},
        {"a bad byte long after good ones", "\xC3\xA4" + pad + pad + "\xE4\n", false},
        {"a surrogate", "\xED\xA0\x80\n", false},
        {"an overlong form", "\xC0\xAF\n", false},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80\n", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LogLines lines;
        lines.appendFile(c.file);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.isUtf8(0), c.utf8);
    }
}

// Files shaped so that lines fall just before, on and after the index's marks (every 64th line,
// and a line 4 KiB or more after the last mark), read back forwards and backwards, alone and
// after other lines.
TEST(LogLinesTest, IndexFindsEveryLineAroundItsMarks) {
    const auto shortLines = [](int n, std::string_view br) {
        std::string file;
        for (int i = 0; i < n; ++i) {
            file += "sale " + std::to_string(i);
            file += br;
        }
        return file;
    };
    const auto sized = [](std::initializer_list<std::size_t> sizes) {
        std::string file;
        char c = 'a';
        for (const std::size_t size : sizes) {
            file += std::string(size, c) + "\r\n";
            c = c == 'z' ? 'a' : static_cast<char>(c + 1);
        }
        return file;
    };
    std::string growing;
    for (std::size_t n = 0; n < 300; ++n) {
        growing += std::string(n, 'g') + "\n";
    }
    struct Case {
        const char* name;
        std::string file;
    };
    const Case cases[] = {
        {"63 lines", shortLines(63, "\n")},
        {"64 lines", shortLines(64, "\r\n")},
        {"65 lines", shortLines(65, "\r")},
        {"128 lines", shortLines(128, "\n")},
        {"129 lines, the last without a break", shortLines(129, "\n") + "last"},
        {"lines around 4 KiB", sized({4095, 1, 4096, 1, 4097, 1, 4094, 4094, 2})},
        {"a long line first", sized({100'000, 3, 4, 5})},
        {"short lines, a long one, short lines",
         shortLines(40, "\n") + sized({70'000}) + shortLines(100, "\n")},
        {"long lines only", sized({9000, 9000, 9000})},
        {"lines growing by a byte", growing},
        {"CR LF, CR and LF mixed",
         shortLines(50, "\r\n") + shortLines(50, "\r") + shortLines(50, "\n") + "\n\r\r\n\n"},
        {"a million breaks only", std::string(1'000'000, '\n')},
        {"breaks only, CR LF", std::string(20'000, '\r') + std::string(20'000, '\n')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::string> expected = modelLines(c.file);
        for (const bool afterOthers : {false, true}) {
            SCOPED_TRACE(afterOthers ? "after other lines" : "alone");
            LogLines lines;
            std::size_t before = 0;
            if (afterOthers) {
                lines.append("one");
                lines.appendFile(shortLines(70, "\n"));
                before = lines.size();
            }
            lines.appendFile(c.file);
            ASSERT_EQ(lines.size(), before + expected.size());
            for (std::size_t i = 0; i < expected.size(); ++i) {
                ASSERT_EQ(lines[before + i], expected[i]) << "line " << i;
            }
            for (std::size_t i = expected.size(); i-- > 0;) {
                ASSERT_EQ(lines[before + i], expected[i]) << "line " << i;
            }
            if (afterOthers) {
                EXPECT_EQ(lines[0], "one");
                EXPECT_EQ(lines[before - 1], "sale 69");
            }
        }
    }
}

// Any stretch of the text, from any place of one line to any place of another, whole lines
// and parts of lines, across files of both encodings and appended lines: the stretches joined
// by "\n" are the text between the two places, and each tells the encoding of its lines.
TEST(LogLinesTest, StretchesGiveTheTextBetweenAnyTwoPlaces) {
    LogLines lines;
    lines.append("first");
    lines.append("");
    lines.appendFile("K\xE4se 5\r\n\r\nBrot");                  // Windows-1252
    lines.appendFile(std::string(5000, 'u') + "\n\xC3\xBC\n");  // UTF-8
    lines.append("last 9");
    const std::vector<bool> utf8 = {true, true, false, false, false, true, true, true};
    ASSERT_EQ(lines.size(), utf8.size());
    std::string all;
    std::vector<std::size_t> starts;  // where each line starts in `all`
    for (std::size_t i = 0; i < lines.size(); ++i) {
        all += i == 0 ? "" : "\n";
        starts.push_back(all.size());
        all += lines[i];
    }
    for (std::size_t from = 0; from < lines.size(); ++from) {
        for (std::size_t to = from; to < lines.size(); ++to) {
            const std::size_t toSize = lines[to].size();
            for (const std::size_t fromOffset : {std::size_t{0}, lines[from].size() / 2}) {
                for (const std::size_t toOffset : {toSize, toSize - toSize / 3}) {
                    if (from == to && toOffset < fromOffset) {
                        continue;
                    }
                    SCOPED_TRACE(std::to_string(from) + ":" + std::to_string(fromOffset) + " to " +
                                 std::to_string(to) + ":" + std::to_string(toOffset));
                    std::string text;
                    std::size_t line = from;  // the line each stretch starts in
                    lines.forEachStretch({from, fromOffset}, {to, toOffset},
                                         [&](std::string_view part, bool isUtf8) {
                                             text += line == from ? "" : "\n";
                                             text += part;
                                             EXPECT_EQ(isUtf8, utf8[line]);
                                             line += static_cast<std::size_t>(std::count(
                                                         part.begin(), part.end(), '\n')) +
                                                     1;
                                         });
                    EXPECT_EQ(line, to + 1);
                    const std::size_t begin = starts[from] + fromOffset;
                    EXPECT_EQ(text, all.substr(begin, starts[to] + toOffset - begin));
                }
            }
        }
    }
}

// The lines keep the sum of their credits as they are added: appended lines and files count,
// the first run too large is the error from then on, and clearing starts afresh.
TEST(LogLinesTest, CreditsAreSummedAsLinesAreAdded) {
    LogLines lines;
    EXPECT_EQ(lines.credits().total(), 0);
    lines.append("sold for 10");
    lines.appendFile("<div indent=wrapped>a 5</div>\r\nno digits\r\n007\r\n");
    EXPECT_EQ(lines.credits().total(), 22);
    lines.appendFile("big 2147483648\nlater 3\n");
    lines.append("bigger 9999999999");
    lines.append("1");
    try {
        (void)lines.credits().total();
        ADD_FAILURE() << "no error";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "'2147483648' is not a valid integer value");
    }
    lines.clear();
    lines.append("4");
    EXPECT_EQ(lines.credits().total(), 4);
}

// A line's credits are those of its cleaned text, read in the same pass that cleans it: a run
// of digits goes on across a cut tag, and one that a tag or a break ends stops there.
TEST(LogLinesTest, CreditsAreTakenFromTheCleanedLines) {
    const std::string pad(40, 'x');  // puts the digits past the first blocks of a line
    struct Case {
        const char* name;
        std::string file;
        std::int64_t total;
    };
    const Case cases[] = {
        {"a run goes on across a closing tag", "a 12</div>34 b\r\n", 1234},
        {"a run goes on across an opening tag", "12<div indent=wrapped>34\n", 1234},
        {"a tag formed by a cut goes, and the run with it", "7</<div indent=wrapped>div>5\n", 75},
        {"another tag ends the run", "3<b>4\n", 3},
        {"a break ends the run", "12\r34\r\n5\n", 51},
        {"digits after the first run count nothing", pad + " 5 for 6 at 12:30\n", 5},
        {"a long way to the first digit", pad + pad + "</div>0099</div>1\n", 991},
        {"leading zeros beyond nine digits", "0000000000000000042\n", 42},
        {"the largest run", "2147483647\n", 2147483647},
        {"non-ASCII text before the run", "caf\xC3\xA9 3\r\nna\xEFve 4\r\n", 7},
        {"a NUL ends the text",
         std::string("1\n2\0"
                     "3\n",
                     6),
         3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LogLines lines;
        lines.appendFile(c.file);
        EXPECT_EQ(lines.credits().total(), c.total);
    }
}

// The total of the lines, or the error a sum gives.
std::string totalOf(const LogLines& lines) {
    try {
        return std::to_string(lines.credits().total());
    } catch (const Error& e) {
        return e.what();
    }
}

// Files' lines give way to other files' lines, wherever they lie, as many as there are: the
// lines, their text, encodings and index, and the sum in the new order, are those of the files
// read one after the other as they are now.
TEST(LogLinesTest, FilesLinesGiveWayToOthers) {
    std::string many;  // long enough for marks within the file
    for (int i = 0; i < 300; ++i) {
        many += "sale " + std::to_string(i) + std::string(static_cast<std::size_t>(i % 50), '.') +
                "\r\n";
    }
    // The files in view at first; "gained" goes in after a file's lines as a second piece.
    struct File {
        std::string bytes;
        std::string gained;
    };
    const std::vector<File> files = {
        {"a 1\na 2\n", "a 3\n"}, {many, "b 4\nb 5\n"},          {"", ""},
        {"M\xfcnze 7\n", ""},    {"big 2147483648\nd 1\n", ""},
    };
    struct Case {
        const char* name;
        std::vector<std::pair<std::size_t, std::string>> replaced;  // file, by these bytes
    };
    const Case cases[] = {
        {"the first file, by more lines", {{0, "x 10\nx 20\nx 30\nx 40\n"}}},
        {"a file of two pieces, by fewer", {{1, "y 1\n"}}},
        {"a long file by a long one", {{1, many + many}}},
        {"a file by no lines", {{1, ""}}},
        {"a file without lines by some", {{2, "new 5\n"}}},
        {"the last, its error gone", {{4, "d 2\n"}}},
        {"an error comes before the last one", {{0, "e 99999999999\n"}}},
        {"a Windows-1252 file by UTF-8", {{3, "M\xc3\xbcnze 8\n"}}},
        {"several at once", {{0, ""}, {2, "z 3\n"}, {3, many}, {4, "w 1\n"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogLines lines;
        std::vector<LineRange> ranges;  // of each file
        for (const File& file : files) {
            const std::size_t first = lines.size();
            lines.appendFile(file.bytes);
            ranges.push_back({first, lines.size() - first});
        }
        for (std::size_t f = files.size(); f-- > 0;) {
            ranges[f].count +=
                lines.insertLines(ranges[f].first + ranges[f].count, files[f].gained, true);
        }
        for (std::size_t f = 1; f < files.size(); ++f) {
            ranges[f].first = ranges[f - 1].first + ranges[f - 1].count;
        }
        LogLines from;
        std::vector<LineRange> here;
        std::vector<LineRange> there;
        for (const auto& [f, bytes] : c.replaced) {
            const std::size_t first = from.size();
            from.appendFile(bytes);
            here.push_back(ranges[f]);
            there.push_back({first, from.size() - first});
        }
        lines.replaceLines(here, std::move(from), there);

        LogLines expected;
        for (std::size_t f = 0; f < files.size(); ++f) {
            const auto it = std::find_if(c.replaced.begin(), c.replaced.end(),
                                         [&](const auto& r) { return r.first == f; });
            expected.appendFile(it != c.replaced.end() ? it->second
                                                       : files[f].bytes + files[f].gained);
        }
        ASSERT_EQ(linesOf(lines), linesOf(expected));
        EXPECT_EQ(joinedOf(lines), joinedOf(expected));
        for (std::size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(lines.isUtf8(i), expected.isUtf8(i)) << "line " << i;
        }
        EXPECT_EQ(totalOf(lines), totalOf(expected));
        // Lines added afterwards follow on.
        lines.append("after 6");
        lines.appendFile("file 7\n");
        EXPECT_EQ(lines[lines.size() - 2], "after 6");
        EXPECT_EQ(lines[lines.size() - 1], "file 7");
    }
}

// A file asked to stop while it is being added leaves the lines as they were, their text, index
// and sum; what is added afterwards follows on as if it had never been there.
TEST(LogLinesTest, StoppedFileLeavesTheLinesAsTheyWere) {
    std::string big;
    for (int i = 0; i < 20'000; ++i) {
        big += "sale 1\r\n";
    }
    LogLines lines;
    lines.append("kept 2");
    lines.appendFile("file 3\n");
    std::stop_source stop;
    stop.request_stop();
    EXPECT_FALSE(lines.appendFile(big, stop.get_token()));
    EXPECT_EQ(linesOf(lines), (std::vector<std::string>{"kept 2", "file 3"}));
    EXPECT_EQ(lines.credits().total(), 5);

    EXPECT_TRUE(lines.appendFile("after 4\n", std::stop_source().get_token()));
    lines.append("appended 5");
    EXPECT_EQ(linesOf(lines),
              (std::vector<std::string>{"kept 2", "file 3", "after 4", "appended 5"}));
    EXPECT_EQ(lines.credits().total(), 14);
}

// A stop asked for while a big file is read ends the read within one piece, whatever the
// file's lines are like, rather than at the end of the file.
TEST(LogLinesTest, AStopEndsTheReadOfAFileWithinOnePiece) {
    constexpr std::size_t kBytes = std::size_t{8} << 20;
    constexpr std::size_t kPiece = std::size_t{128} << 10;
    struct Case {
        const char* name;
        std::string file;
    };
    std::string sales;
    while (sales.size() < kBytes) {
        sales += "sold 100 credits\r\n";
    }
    const Case cases[] = {
        {"sale lines", sales},
        {"one long line", std::string(kBytes, 'x')},
        {"line breaks only", std::string(kBytes, '\n')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        dir.write("Playershoplog.html", c.file);
        LogLines lines;
        lines.append("kept 2");
        std::stop_source stop;
        std::size_t seen = 0;
        std::size_t seenAfterStop = 0;
        const auto read = [&](std::string_view piece) {
            (stop.stop_requested() ? seenAfterStop : seen) += piece.size();
            stop.request_stop();
        };
        EXPECT_FALSE(lines.appendFile(platformFileSystem(), dir.str() + "Playershoplog.html",
                                      stop.get_token(), nullptr, read));
        EXPECT_GT(seen, 0u);
        EXPECT_LE(seenAfterStop, kPiece);
        EXPECT_EQ(linesOf(lines), std::vector<std::string>{"kept 2"});
        EXPECT_EQ(lines.credits().total(), 2);
    }
}

}  // namespace
}  // namespace lw
