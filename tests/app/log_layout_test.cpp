// The layout of the log view's lines: long lines in pieces that split no character and, where
// they can, no word, and rows counted over the pieces as the view scrolls over them.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QApplication>

#include "app/log_layout.h"
#include "app/qt_text.h"
#include "core/log_lines.h"

namespace lw::test {
namespace {

std::string words(std::size_t bytes) {
    std::string text;
    for (int i = 0; text.size() < bytes; ++i) {
        text += "sale" + std::to_string(i) + ' ';
    }
    text.resize(bytes);
    return text;
}

std::string repeated(std::string_view unit, std::size_t times) {
    std::string text;
    for (std::size_t i = 0; i < times; ++i) {
        text += unit;
    }
    return text;
}

// Each case is one line of a file; UTF-8 unless its bytes are not.
TEST(LogLayoutTest, PiecesCoverTheLineAndSplitNoCharacter) {
    struct Case {
        const char* name;
        std::string line;
        std::size_t pieces;
        bool endsAfterBlanks;  // every piece but the last ends with a blank
    };
    const Case cases[] = {
        {"empty", "", 1, false},
        {"short", "sold 5", 1, false},
        {"4096 bytes", std::string(4096, 'x'), 1, false},
        {"4097 bytes", std::string(4097, 'x'), 2, false},
        {"words", words(50'000), 13, true},
        {"two-byte characters", repeated("\xC3\xA4", 10'000), 5, false},
        {"three-byte characters", repeated("\xE2\x82\xAC", 10'000), 8, false},
        {"four-byte characters", repeated("\xF0\x9D\x84\x9E", 5'000), 5, false},
        {"mixed widths", repeated("a\xC3\xA4\xE2\x82\xAC\xF0\x9D\x84\x9E", 3'000), 8, false},
        {"Windows-1252", repeated("K\xE4se", 5'000), 5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogLines lines;
        lines.appendFile(c.line + "\r\n");
        LogLayout layout;
        layout.setLines(&lines);
        layout.setGeometry(QApplication::font(), 300);
        ASSERT_EQ(layout.pieceCount(0), c.pieces);
        EXPECT_EQ(layout.pieceStart(0, 0), 0u);
        EXPECT_EQ(layout.pieceStart(0, c.pieces), c.line.size());
        QString joined;
        for (std::size_t p = 0; p < c.pieces; ++p) {
            const std::size_t start = layout.pieceStart(0, p);
            const std::size_t end = layout.pieceStart(0, p + 1);
            EXPECT_LT(start, end + (c.line.empty() ? 1 : 0));
            EXPECT_LE(end - start, 4096u + 256u);
            if (c.endsAfterBlanks && p + 1 < c.pieces) {
                EXPECT_EQ(c.line[end - 1], ' ');
            }
            joined += layout.text(0, p);
        }
        EXPECT_EQ(joined, decodedText(c.line, lines.isUtf8(0)));
    }
}

// Scrolling row by row over lines of one piece and of many visits every row of every piece,
// and back; the last page ends at the last row.
TEST(LogLayoutTest, RowsRunOverAllPiecesOfAllLines) {
    LogLines lines;
    lines.append("before");
    lines.append(words(30'000));
    lines.append("");
    lines.append(std::string(9'000, 'W'));
    lines.append("after");
    LogLayout layout;
    layout.setLines(&lines);
    layout.setGeometry(QApplication::font(), 200);
    long long rows = 0;
    for (std::size_t line = 0; line < lines.size(); ++line) {
        for (std::size_t p = 0; p < layout.pieceCount(line); ++p) {
            rows += layout.rowCount(line, p);
        }
    }
    ASSERT_GT(rows, 100);

    long long moved = 0;
    const RowPos end = layout.advance({}, rows + 10, &moved);
    EXPECT_EQ(moved, rows - 1);
    EXPECT_EQ(end, (RowPos{4, 0, 0}));
    RowPos at;
    for (long long i = 0; i < rows - 1; ++i) {
        at = layout.advance(at, 1);
    }
    EXPECT_EQ(at, end);
    EXPECT_EQ(layout.advance(end, -(rows - 1)), RowPos{});
    EXPECT_EQ(layout.advance(end, -rows - 5, &moved), RowPos{});
    EXPECT_EQ(moved, -(rows - 1));

    const RowPos top = layout.lastTop(10);
    EXPECT_EQ(layout.advance(top, 9), end);
    EXPECT_EQ(layout.advance(top, -1, &moved), layout.advance(end, -10));
}

}  // namespace
}  // namespace lw::test
