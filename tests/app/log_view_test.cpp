// The log view on its own: wrapping, scrolling, selecting and copying, offscreen.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QImage>
#include <QMenu>
#include <QTest>
#include <QWheelEvent>

#include "app/log_view.h"
#include "core/log_lines.h"

namespace lw::test {
namespace {

// A fixture that builds one view per test at 300 by 200 pixels. Its helpers drive the view the way
// a user would: keys go to the view, while wheel and mouse events go to its viewport. Each check
// then reads the result back through topLine, selectedText and toPlainText.
class LogViewTest : public ::testing::Test {
  protected:
    // Members are destroyed in reverse order of declaration, so the view declared below goes first
    // and never sees these lines destroyed under it.
    LogLines lines;  // outlives the view, as the window's lines do
    LogView view;

    // A fixed starting size keeps row counts and page lengths comparable from test to test.
    void SetUp() override { view.resize(300, 200); }

    void show(const std::vector<std::string>& texts) {
        // Clearing first means a second call in the same test replaces the text instead of adding
        // to it.
        lines.clear();
        for (const std::string& text : texts) {
            lines.append(text);
        }
        view.setLines(lines);
        view.show();
        // Waiting for the window to be exposed gives the view its real geometry before any key,
        // wheel or paint check depends on it.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    }

    // Lines "line 0" to "line n-1".
    static std::vector<std::string> numbered(int n) {
        std::vector<std::string> out;
        for (int i = 0; i < n; ++i) {
            out.push_back("line " + std::to_string(i));
        }
        return out;
    }

    void key(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(&view, k, modifiers);
    }

    void wheel(int notches) {
        // Each notch is an angle delta of 120 on the vertical axis. A positive count scrolls
        // towards the start and a negative count towards the end, as the wheel(-1) checks below
        // show.
        const QPointF at(10, 10);
        QWheelEvent event(at, view.viewport()->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(view.viewport(), &event);
    }

    // A point in row `row` of the view (0 is the top row), `x` pixels from its left.
    QPoint rowPoint(int row, int x) const {
        // The point lies half a row plus 2 pixels below the row's top. For example, with a row
        // height of 16, row 1 gives y = 16 + 8 + 2 = 26.
        const int spacing = view.rowHeight();
        return {x, row * spacing + spacing / 2 + 2};
    }

    void press(QPoint at) { QTest::mousePress(view.viewport(), Qt::LeftButton, {}, at); }
    void moveTo(QPoint at) {
        // The event is built by hand so that it reports the left button as held, which makes the
        // view treat the move as a drag.
        QMouseEvent event(QEvent::MouseMove, at, view.viewport()->mapToGlobal(at), Qt::NoButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view.viewport(), &event);
    }
    void release(QPoint at) { QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, at); }

    // The rows of the first line, counted as the Down key scrolls over them.
    int rowsOfFirstLine() {
        key(Qt::Key_Home, Qt::ControlModifier);
        int rows = 0;
        while (view.topLine() == 0 && rows < 1000) {
            key(Qt::Key_Down);
            ++rows;
        }
        return rows;
    }
};

TEST_F(LogViewTest, WrapsLongLinesAtTheRightEdge) {
    struct Case {
        const char* name;
        std::string line;
    };
    // 40 copies of the 8-character word give a 320-character line of breakable words. The second
    // case is a 400-character word with no break in it.
    std::string words;
    for (int i = 0; i < 40; ++i) {
        words += "Verkauf ";
    }
    const Case cases[] = {
        {"at word boundaries", words},
        {"anywhere in a word wider than the view", std::string(400, 'W')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> texts = numbered(40);
        texts.insert(texts.begin(), c.line);
        // The size is set back here because the previous case left the view 2000 pixels wide.
        view.resize(300, 200);
        show(texts);
        const int wide = rowsOfFirstLine();
        EXPECT_GT(wide, 2);

        view.resize(150, 200);
        const int narrow = rowsOfFirstLine();
        EXPECT_GT(narrow, wide);

        // Even 2000 pixels cannot hold the line on fewer rows than 300 pixels did. The plain text
        // must still hold the line unchanged, so wrapping only affects rows and never the text
        // itself.
        view.resize(2000, 200);
        EXPECT_LT(rowsOfFirstLine(), wide);
        EXPECT_EQ(view.toPlainText().section(QLatin1Char('\n'), 0, 0).toStdString(), c.line);
    }
}

TEST_F(LogViewTest, PaintsTextOnSeveralRowsAndNothingPastTheRightEdge) {
    show({std::string(400, 'W')});
    const QImage image = view.viewport()->grab().toImage();
    const int spacing = view.rowHeight();
    // A pixel counts as ink when its gray level is below 128. The lambda scans the half-open
    // rectangle [x0,x1) by [y0,y1).
    const auto inkIn = [&](int x0, int x1, int y0, int y1) {
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                if (qGray(image.pixel(x, y)) < 128) {
                    return true;
                }
            }
        }
        return false;
    };
    for (int row = 0; row < 3; ++row) {
        SCOPED_TRACE(row);
        // Each band reaches 4 pixels into the next row, so glyphs drawn slightly lower than the
        // row's top still count for their own row.
        EXPECT_TRUE(inkIn(0, image.width(), row * spacing, (row + 1) * spacing + 4));
    }
    // The rightmost 3 pixel columns must stay blank, so no glyph is drawn clipped at the edge.
    EXPECT_FALSE(inkIn(image.width() - 3, image.width(), 0, image.height()));
}

TEST_F(LogViewTest, EmptyLinesAreRows) {
    std::vector<std::string> texts{"", "", "sold 5"};
    const auto more = numbered(30);
    texts.insert(texts.end(), more.begin(), more.end());
    show(texts);
    key(Qt::Key_Down);
    // Each empty line takes a whole row, so every Down moves the top by exactly one line.
    EXPECT_EQ(view.topLine(), 1);
    key(Qt::Key_Down);
    EXPECT_EQ(view.topLine(), 2);
    EXPECT_TRUE(view.toPlainText().startsWith("\n\nsold 5\nline 0\n"));
}

TEST_F(LogViewTest, KeysAndWheelScrollWithinTheText) {
    show(numbered(100));
    // The test reads the platform's wheel setting instead of assuming it, because every wheel
    // expectation is a multiple of it.
    const int wheelRows = QApplication::wheelScrollLines();

    // Nothing lies before the start.
    key(Qt::Key_Up);
    key(Qt::Key_PageUp);
    wheel(1);
    EXPECT_EQ(view.topLine(), 0);

    key(Qt::Key_Down);
    EXPECT_EQ(view.topLine(), 1);
    wheel(-1);
    EXPECT_EQ(view.topLine(), 1 + wheelRows);
    wheel(1);
    EXPECT_EQ(view.topLine(), 1);
    key(Qt::Key_PageDown);
    // The page length is taken from the view itself, since it depends on the font's row height.
    const int page = view.topLine() - 1;
    EXPECT_GT(page, 3);
    key(Qt::Key_PageUp);
    EXPECT_EQ(view.topLine(), 1);

    // The end shows the last line at the bottom, and nothing lies past it.
    key(Qt::Key_End, Qt::ControlModifier);
    const int last = view.topLine();
    EXPECT_GT(last, 100 - page - 3);
    key(Qt::Key_Down);
    key(Qt::Key_PageDown);
    wheel(-1);
    EXPECT_EQ(view.topLine(), last);
    key(Qt::Key_Up);
    EXPECT_EQ(view.topLine(), last - 1);

    key(Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(view.topLine(), 0);
}

TEST_F(LogViewTest, TextThatFitsDoesNotScroll) {
    // Three lines fit in 200 pixels, so every scroll command must leave the top at 0.
    show(numbered(3));
    key(Qt::Key_End, Qt::ControlModifier);
    key(Qt::Key_PageDown);
    wheel(-3);
    EXPECT_EQ(view.topLine(), 0);
}

TEST_F(LogViewTest, MouseSelectsAcrossLinesAndCtrlCCopies) {
    show({"Sold Ring for 1000 credits", "Sold Gun for 25 credits", "third"});
    press(rowPoint(0, 0));
    moveTo(rowPoint(1, view.width() - 10));
    release(rowPoint(1, view.width() - 10));
    EXPECT_EQ(view.selectedText(), "Sold Ring for 1000 credits\nSold Gun for 25 credits");

    // The clipboard is emptied first so that stale contents cannot make the comparison pass.
    QGuiApplication::clipboard()->clear();
    key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), view.selectedText());

    // A drag upwards selects the same way; a click alone selects nothing.
    press(rowPoint(1, view.width() - 10));
    moveTo(rowPoint(0, 0));
    release(rowPoint(0, 0));
    EXPECT_EQ(view.selectedText(), "Sold Ring for 1000 credits\nSold Gun for 25 credits");
    press(rowPoint(2, 0));
    release(rowPoint(2, 0));
    EXPECT_EQ(view.selectedText(), "");
}

TEST_F(LogViewTest, SelectionFollowsTheWheelWhileDragging) {
    show(numbered(100));
    const int wheelRows = QApplication::wheelScrollLines();
    press(rowPoint(0, 0));
    wheel(-1);
    // The mouse has not moved, but the text under it has.
    QString expected;
    for (int i = 0; i < wheelRows; ++i) {
        expected += QStringLiteral("line %1\n").arg(i);
    }
    EXPECT_EQ(view.selectedText(), expected);
    moveTo(rowPoint(0, view.width() - 10));
    release(rowPoint(0, view.width() - 10));
    EXPECT_EQ(view.selectedText(), expected + QStringLiteral("line %1").arg(wheelRows));
}

TEST_F(LogViewTest, DoubleClickSelectsAWord) {
    show({"Sold Ring for 1000 credits"});
    // Adding 4 pixels past the advance of "Sold Ri" places the double-click inside the word
    // "Ring".
    const int x = view.fontMetrics().horizontalAdvance("Sold Ri") + 4;
    QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, rowPoint(0, x));
    EXPECT_EQ(view.selectedText(), "Ring");
}

TEST_F(LogViewTest, ShiftKeysMoveTheEndOfTheSelection) {
    const Qt::KeyboardModifiers shift = Qt::ShiftModifier;
    const Qt::KeyboardModifiers ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
    struct Step {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
    struct Case {
        const char* name;
        int clickedRow;  // the selection starts at this row's left end
        std::vector<Step> steps;
        QString selected;
    };
    const Case cases[] = {
        {"characters to the right", 0, {{Qt::Key_Right, shift}, {Qt::Key_Right, shift}}, "So"},
        {"right and back", 0, {{Qt::Key_Right, shift}, {Qt::Key_Left, shift}}, ""},
        {"a row down keeps the column", 0, {{Qt::Key_Down, shift}}, "Sold Ring for 1000\n"},
        {"end of the row", 1, {{Qt::Key_End, shift}}, "Sold Gun for 25"},
        {"end then start of the row", 1, {{Qt::Key_End, shift}, {Qt::Key_Home, shift}}, ""},
        {"back over a line break", 1, {{Qt::Key_Left, shift}}, "\n"},
        {"up from the second row", 1, {{Qt::Key_Up, shift}}, "Sold Ring for 1000\n"},
        {"to the end of the text", 1, {{Qt::Key_End, ctrlShift}}, "Sold Gun for 25\nthird"},
        {"to the start of the text",
         2,
         {{Qt::Key_Home, ctrlShift}},
         "Sold Ring for 1000\nSold Gun for 25\n"},
        {"past the last row", 2, {{Qt::Key_Down, shift}, {Qt::Key_Down, shift}}, "third"},
    };
    show({"Sold Ring for 1000", "Sold Gun for 25", "third"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A click without a move selects nothing, so each case starts with an empty selection
        // anchored at the row's left end.
        press(rowPoint(c.clickedRow, 0));
        release(rowPoint(c.clickedRow, 0));
        for (const Step& step : c.steps) {
            key(step.key, step.modifiers);
        }
        EXPECT_EQ(view.selectedText(), c.selected);
    }
}

TEST_F(LogViewTest, ShiftPageKeysScrollWithTheEndOfTheSelection) {
    show(numbered(100));
    press(rowPoint(0, 0));
    release(rowPoint(0, 0));
    for (int i = 0; i < 3; ++i) {
        // Each Shift+PageDown moves the end of the selection one page down and scrolls with it.
        key(Qt::Key_PageDown, Qt::ShiftModifier);
    }
    const int top = view.topLine();
    EXPECT_GT(top, 0);
    const QStringList selected = view.selectedText().split(QLatin1Char('\n'));
    // Whole lines from the first one, and the end of the selection on the last row in view.
    ASSERT_GT(selected.size(), 10);
    EXPECT_EQ(selected.constFirst(), "line 0");
    EXPECT_EQ(selected.constLast(), "");
    EXPECT_EQ(selected.size() - 1, top + (view.viewport()->height() - 4) / view.rowHeight() - 1);

    // Moving the end back to the anchor at the start of the text leaves an empty selection.
    key(Qt::Key_Home, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(view.topLine(), 0);
    EXPECT_EQ(view.selectedText(), "");
    key(Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_GT(view.topLine(), 80);
    EXPECT_EQ(view.selectedText(), view.toPlainText());
}

TEST_F(LogViewTest, ContextMenuCopiesAndSelectsAll) {
    show({"Sold Ring for 1000", "third"});
    // EXPECT is used here because ASSERT cannot return from a lambda that returns a value. The
    // caller asserts on the result instead.
    const auto openMenu = [&] {
        const QPoint at = rowPoint(0, 10);
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, view.viewport()->mapToGlobal(at));
        QApplication::sendEvent(view.viewport(), &event);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        EXPECT_NE(menu, nullptr);
        return menu;
    };
    const auto action = [](QMenu* menu, const QString& text) -> QAction* {
        for (QAction* a : menu->actions()) {
            // Menu texts may carry '&' mnemonic markers, so these are removed before the names are
            // compared.
            if (a->text().remove(QLatin1Char('&')) == text) {
                return a;
            }
        }
        ADD_FAILURE() << "no menu entry " << text.toStdString();
        return nullptr;
    };

    QMenu* menu = openMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(action(menu, "Kopieren")->isEnabled());  // nothing selected yet
    action(menu, "Alles markieren")->trigger();
    // The menu is closed by hand so that the next openMenu finds a new popup as the active one.
    menu->close();
    EXPECT_EQ(view.selectedText(), "Sold Ring for 1000\nthird");

    QGuiApplication::clipboard()->clear();
    menu = openMenu();
    ASSERT_NE(menu, nullptr);
    QAction* copy = action(menu, "Kopieren");
    ASSERT_TRUE(copy->isEnabled());
    copy->trigger();
    menu->close();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "Sold Ring for 1000\nthird");
}

TEST_F(LogViewTest, DragHeldPastTheBottomKeepsScrolling) {
    show(numbered(100));
    press(rowPoint(0, 0));
    const QPoint below(10, view.viewport()->height() + 5);
    moveTo(below);
    const int afterMove = view.topLine();
    // The mouse stays where it is; the rows go on coming.
    EXPECT_TRUE(QTest::qWaitFor([&] { return view.topLine() >= afterMove + 3; }, 10'000));
    release(below);
    const int top = view.topLine();
    const QStringList selected = view.selectedText().split(QLatin1Char('\n'));
    EXPECT_EQ(selected.constFirst(), "line 0");
    // Up to the last row in view, which the mouse is below.
    EXPECT_GE(selected.size(), top + 2);
    // Processing pending events once more would reveal any scrolling that still happened after the
    // release.
    QTest::qWait(0);
    EXPECT_EQ(view.topLine(), top);  // released: no more scrolling
}

TEST_F(LogViewTest, CtrlASelectsAllWithEmptyLinesAndBothEncodings) {
    lines.append("Grüße");
    lines.append("");
    // The expected text below shows how this byte sequence is read: the line ending is dropped and
    // the single byte is decoded as ü.
    lines.appendFile("Kauf f\xFCr 5\r\n");  // Windows-1252: ü is one byte
    view.setLines(lines);
    view.show();
    // The view's plain text joins lines with '\n', so the empty line shows as two breaks in a row.
    EXPECT_EQ(view.toPlainText(), QString::fromUtf8("Grüße\n\nKauf für 5"));
    key(Qt::Key_A, Qt::ControlModifier);
    key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(view.selectedText(), view.toPlainText());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), view.toPlainText());
}

TEST_F(LogViewTest, NewLinesStartAtTheTopWithNothingSelected) {
    show(numbered(100));
    key(Qt::Key_End, Qt::ControlModifier);
    view.selectAll();
    ASSERT_NE(view.topLine(), 0);
    ASSERT_FALSE(view.selectedText().isEmpty());

    // Giving the view new lines resets both the scroll position and the selection.
    show({"other"});
    EXPECT_EQ(view.topLine(), 0);
    EXPECT_EQ(view.selectedText(), "");
    EXPECT_EQ(view.toPlainText(), "other");

    // With no lines at all, select-all and Ctrl+End must leave an empty selection and a top of 0.
    show({});
    EXPECT_EQ(view.toPlainText(), "");
    view.selectAll();
    key(Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(view.selectedText(), "");
    EXPECT_EQ(view.topLine(), 0);
}

// A line of many pieces shows as rows of its own, is copied whole, and a selection over many
// rows, across the pieces, gives exactly the text between its ends, in UTF-8 and in
// Windows-1252 with characters of every width.
TEST_F(LogViewTest, LongLineSelectsAcrossItsPiecesExactly) {
    struct Case {
        const char* name;
        const char* unit;  // words follow it, numbered, so that every stretch of text is unique
        bool utf8;
    };
    const Case cases[] = {
        {"ASCII", "sale ", true},
        {"UTF-8 of every width", "K\xC3\xA4se \xE2\x82\xAC\xF0\x9D\x84\x9E ", true},
        {"Windows-1252", "K\xE4se \x80 ", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string line;
        // Words are appended until the line holds at least 60,000 bytes. The running number in
        // each word makes every stretch of text unique.
        for (int i = 0; line.size() < 60'000; ++i) {
            line += c.unit + std::to_string(i) + ' ';
        }
        lines.clear();
        lines.appendFile(line + "\r\n" + "next 1\r\n");
        // Whether the line is read as UTF-8 depends only on its bytes, and each case states which
        // encoding it expects.
        ASSERT_EQ(lines.isUtf8(0), c.utf8);
        view.resize(300, 200);
        view.setLines(lines);
        view.show();
        const QString text = view.toPlainText().section(QLatin1Char('\n'), 0, 0);

        // From the top row to a row many pages below, with Shift and a click.
        press(rowPoint(0, 0));
        release(rowPoint(0, 0));
        for (int page = 0; page < 40; ++page) {
            key(Qt::Key_PageDown);
        }
        ASSERT_EQ(view.topLine(), 0);
        const QPoint below = rowPoint(3, 100);
        // A Shift-click extends the selection from the anchor set by the earlier click. The result
        // must therefore be a prefix of the line.
        QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::ShiftModifier, below);
        const QString selected = view.selectedText();
        EXPECT_GT(selected.size(), 8000);  // more than a piece
        EXPECT_TRUE(text.startsWith(selected));

        // From a row within the line to one further down: a stretch from its middle.
        press(rowPoint(1, 50));
        release(rowPoint(1, 50));
        for (int page = 0; page < 20; ++page) {
            key(Qt::Key_PageDown);
        }
        QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::ShiftModifier, rowPoint(2, 10));
        const QString middle = view.selectedText();
        EXPECT_GT(middle.size(), 4000);
        // The stretch must start after position 0 and occur exactly once, so it comes from the
        // middle of the line and nowhere else.
        const qsizetype at = text.indexOf(middle);
        EXPECT_GT(at, 0);
        EXPECT_EQ(text.indexOf(middle, at + 1), -1);

        view.selectAll();
        EXPECT_EQ(view.selectedText(), text + "\nnext 1");
        key(Qt::Key_End, Qt::ControlModifier);
        EXPECT_EQ(view.topLine(), 0);  // the line's rows fill the last page but one
    }
}

TEST_F(LogViewTest, MillionLinesReachTheEndAndCopyWhole) {
    constexpr int kCount = 1'000'000;
    // The expected length starts with one break between each pair of lines. Because the text is
    // ASCII, the byte sizes added below equal the character counts.
    qsizetype joinedSize = kCount - 1;  // the breaks between the lines
    for (int i = 0; i < kCount; ++i) {
        lines.append("line " + std::to_string(i));
        joinedSize += static_cast<qsizetype>(lines[i].size());
    }
    view.setLines(lines);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    EXPECT_EQ(view.topLine(), 0);

    key(Qt::Key_End, Qt::ControlModifier);
    const int top = view.topLine();
    EXPECT_GT(top, kCount - 100);
    // From below the last row up to the top row: the rows on screen, the last line included.
    press(QPoint(view.width() - 10, view.viewport()->height() - 1));
    moveTo(rowPoint(0, 0));
    release(rowPoint(0, 0));
    const QString shown = view.selectedText();
    EXPECT_TRUE(shown.startsWith(QStringLiteral("line %1\n").arg(top)));
    EXPECT_TRUE(shown.endsWith("\nline 999999"));

    view.selectAll();
    view.copy();
    const QString all = QGuiApplication::clipboard()->text();
    // The clipboard must hold all one million lines, checked by total length and by both ends.
    EXPECT_EQ(all.size(), joinedSize);
    EXPECT_TRUE(all.startsWith("line 0\nline 1\n"));
    EXPECT_TRUE(all.endsWith("\nline 999998\nline 999999"));
}

}  // namespace
}  // namespace lw::test
