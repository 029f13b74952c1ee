// The filter field above the log view: what the view shows and what the amounts sum.
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

#include "app/log_filter.h"
#include "app/log_view.h"
#include "app/spin_edit.h"
#include "app/window_fixture.h"
#include "core/amount_text.h"

namespace lw::test {
namespace {

class FilterField : public WindowTest {
  protected:
    // "Seller" and "Trader" have shop logs, "Idle" has none; the rate is 10 % unless said.
    void openShops(std::string_view rate = "10") {
        addCharacter("acc", "Idle");
        addCharacter("acc", "Seller");
        addCharacter("acc", "Trader");
        addShopLog("acc", "Seller",
                   "Sold Nano Crystal for 1000 credits\r\n"
                   "Sold Ring for 20 credits\r\n"
                   "Sold NANO CRYSTAL for 300 credits\r\n"
                   "Sold \xC3\x9C"
                   "berhose for 4 credits\r\n");
        addShopLog("acc", "Trader", "sold nano crystal for 50000\r\nSold Gear for 7\r\n");
        writeLaterStart("Orgsteuer=" + std::string(rate) + "\n");
        open();
        showActive();
        ASSERT_EQ(entries(), (std::vector<std::string>{"Idle", "Seller", "Trader", "Alle"}));
    }

    QLineEdit* field() const { return form->logFilter().field(); }

    // Types into the field and waits until the window has taken the text in.
    void type(const QString& text) {
        field()->setFocus();
        bool ascii = true;
        for (const QChar c : text) {
            ascii = ascii && c.unicode() < 0x80;
        }
        if (ascii) {
            QTest::keyClicks(field(), text);
        } else {
            field()->insert(text);  // as an input method types it; key clicks are ASCII only
        }
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return form->logFilter().text() == field()->text().toStdString(); }));
    }

    void escape() { QTest::keyClick(field(), Qt::Key_Escape); }

    // The view's lines as the user sees them; none when it shows nothing.
    std::vector<std::string> shownLines() const {
        const QString text = form->MemoPlayershoplog->toPlainText();
        std::vector<std::string> out;
        if (form->logFilter().shown(form->logLines()).empty()) {
            return out;
        }
        for (const QString& line : text.split(QLatin1Char('\n'))) {
            out.push_back(line.toStdString());
        }
        return out;
    }

    std::array<std::string, 3> captions() const {
        return {form->LEinnahmen->text().toStdString(), form->LAndieorg->text().toStdString(),
                form->LGewinn->text().toStdString()};
    }
    static std::array<std::string, 3> amounts(std::int64_t total) {
        return amountCaptions(total, 10, ",");
    }
};

TEST_F(FilterField, NarrowsTheViewAndTheAmountsToTheLinesThatHoldTheText) {
    openShops();
    click(1);
    type("nano crystal");
    EXPECT_EQ(shownLines(), (std::vector<std::string>{"Sold Nano Crystal for 1000 credits",
                                                      "Sold NANO CRYSTAL for 300 credits"}));
    EXPECT_EQ(captions(), amounts(1300));

    // Umlauts in either case.
    escape();
    type(
        QString::fromUtf8("\xC3\xBC"
                          "BER"));
    EXPECT_EQ(shownLines(), std::vector<std::string>{"Sold \xC3\x9C"
                                                     "berhose for 4 credits"});
    EXPECT_EQ(captions(), amounts(4));

    // No line holds it: nothing shown, nothing summed.
    type("x");
    EXPECT_EQ(shownLines(), std::vector<std::string>{});
    EXPECT_EQ(captions(), amounts(0));

    // The tax rate recomputes from the lines shown.
    escape();
    type("ring");
    form->SpinOrgsteuer->setValue(50);
    EXPECT_EQ(captions(), amountCaptions(20, 50, ","));
}

TEST_F(FilterField, StaysWhenAnotherEntryIsClicked) {
    openShops();
    type("NANO");
    click(2);
    EXPECT_EQ(shownLines(), std::vector<std::string>{"sold nano crystal for 50000"});
    EXPECT_EQ(captions(), amounts(50000));
    click(3);  // "Alle": the lines of both logs
    EXPECT_EQ(shownLines(), (std::vector<std::string>{"Sold Nano Crystal for 1000 credits",
                                                      "Sold NANO CRYSTAL for 300 credits",
                                                      "sold nano crystal for 50000"}));
    EXPECT_EQ(captions(), amounts(51300));
    EXPECT_EQ(field()->text(), "NANO");
}

TEST_F(FilterField, LeavesTheLineOfACharacterWithoutLogAsItIs) {
    openShops();
    type("crystal");
    click(0);
    EXPECT_EQ(shownLines(), std::vector<std::string>{"Der Char Idle hat nichts verkauft"});
    EXPECT_EQ(captions(), amounts(0));
    type("s");  // another text: the line and the amounts stay
    EXPECT_EQ(shownLines(), std::vector<std::string>{"Der Char Idle hat nichts verkauft"});
    EXPECT_EQ(captions(), amounts(0));
}

TEST_F(FilterField, EmptiedItShowsEverythingAsWithoutIt) {
    openShops("0");
    // Typing before any click changes no caption: they still read as at start.
    type("gear");
    escape();
    EXPECT_EQ(captions(), (std::array<std::string, 3>{"0 Credits", "0 Credits", "0 Credits"}));
    click(3);
    const std::vector<std::string> all = shownLines();
    ASSERT_EQ(all.size(), 6u);
    const std::array<std::string, 3> allAmounts = amountCaptions(51331, 0, ",");
    EXPECT_EQ(captions(), allAmounts);

    type("gear");
    EXPECT_EQ(shownLines(), std::vector<std::string>{"Sold Gear for 7"});
    // Escape empties the field and shows every line again at once, without waiting.
    escape();
    EXPECT_TRUE(field()->text().isEmpty());
    EXPECT_EQ(shownLines(), all);
    EXPECT_EQ(&form->logFilter().shown(form->logLines()), &form->logLines());
    EXPECT_EQ(captions(), allAmounts);
}

TEST_F(FilterField, LiesInTheBandAboveTheViewAndFollowsItsWidth) {
    openShops();
    const QRect fieldRect = field()->geometry();
    const QRect view = form->MemoPlayershoplog->geometry();
    EXPECT_EQ(fieldRect.right(), view.right());
    EXPECT_LE(fieldRect.bottom(), view.top());
    EXPECT_GE(fieldRect.top(), 0);
    EXPECT_GT(fieldRect.left(), form->ListChars->geometry().right());
    EXPECT_GE(form->logFilter().label()->geometry().left(), view.left());
    EXPECT_EQ(form->logFilter().label()->text(), "Filter:");
    form->resize(form->width() + 100, form->height() + 50);
    EXPECT_EQ(field()->geometry().right(), form->MemoPlayershoplog->geometry().right());
    EXPECT_EQ(field()->geometry().top(), fieldRect.top());

    // Ctrl+F goes to the field.
    form->ListChars->setFocus();
    QTest::keyClick(form->ListChars, Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(QApplication::focusWidget(), field());
}

// A big log is filtered on a worker thread (here every log is): the view keeps what it showed
// until the lines are there, and a keystroke while the worker looks drops that filter, whose
// lines never show: the newest text wins.
TEST_F(FilterField, TypingWhileAFilterRunsDropsItAndTheNewestTextWins) {
    openShops();
    LogFilter& filter = form->logFilter();
    filter.backgroundBytes = 0;
    int delivered = 0;
    QObject::connect(&filter, &LogFilter::filtered, [&] { ++delivered; });
    click(1);
    const std::vector<std::string> all = shownLines();
    ASSERT_EQ(all.size(), 4u);
    field()->setFocus();
    QTest::keyClicks(field(), "nano");
    ASSERT_TRUE(QTest::qWaitFor([&] { return filter.filtering(); }));
    EXPECT_EQ(shownLines(), all);
    EXPECT_EQ(captions(), amounts(1324));

    QTest::keyClicks(field(), " c");
    EXPECT_FALSE(filter.filtering());
    ASSERT_TRUE(QTest::qWaitFor([&] { return delivered > 0 && !filter.filtering(); }));
    EXPECT_EQ(delivered, 1);
    EXPECT_EQ(filter.text(), "nano c");
    EXPECT_EQ(shownLines(), (std::vector<std::string>{"Sold Nano Crystal for 1000 credits",
                                                      "Sold NANO CRYSTAL for 300 credits"}));
    EXPECT_EQ(captions(), amounts(1300));
}

// A log put in view with a text set shows nothing until the worker has found its lines; a click
// meanwhile drops that filter, and the lines of the entry clicked last show.
TEST_F(FilterField, ALogFilteredOnTheWorkerShowsWhenItsLinesAreThere) {
    openShops();
    type("nano");
    LogFilter& filter = form->logFilter();
    filter.backgroundBytes = 0;
    click(1);
    EXPECT_TRUE(filter.filtering());
    EXPECT_EQ(shownLines(), std::vector<std::string>{});
    click(2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !filter.filtering(); }));
    EXPECT_EQ(shownLines(), std::vector<std::string>{"sold nano crystal for 50000"});
    EXPECT_EQ(captions(), amounts(50000));
    EXPECT_TRUE(dialogs.errors.empty());
}

// A filter that lets no line through says so in the view, in the placeholder's grey; while a
// filter is in use the amounts' labels say that they sum the filtered lines. Without a filter,
// and for a character without a log, both are as they always were.
TEST_F(FilterField, SaysWhenNothingMatchesAndMarksTheAmountsAsFiltered) {
    openShops();
    const auto labels = [this] {
        return std::vector<std::string>{form->Label3->text().toStdString(),
                                        form->Label4->text().toStdString(),
                                        form->Label5->text().toStdString()};
    };
    const std::vector<std::string> plain = {"Einnahmen:", "An die Org gehen:", "Gewinn:"};
    const std::vector<std::string> filtered = {
        "Einnahmen (gefiltert):", "An die Org gehen (gefiltert):", "Gewinn (gefiltert):"};
    click(1);
    EXPECT_EQ(labels(), plain);
    type("ring");
    EXPECT_EQ(labels(), filtered);
    EXPECT_EQ(form->MemoPlayershoplog->note(), QString());

    field()->clear();
    type(QString::fromUtf8("Käse"));
    EXPECT_EQ(shownLines(), std::vector<std::string>{});
    EXPECT_EQ(form->MemoPlayershoplog->note(), QString::fromUtf8("Keine Zeile enthält „Käse“"));
    EXPECT_EQ(labels(), filtered);
    EXPECT_EQ(captions(), amounts(0));
    EXPECT_TRUE(dialogs.messages.empty());

    // Another log with a match: the note goes; the line of a character without a log is no
    // filtered view.
    field()->clear();
    type("gear");
    click(2);
    EXPECT_EQ(form->MemoPlayershoplog->note(), QString());
    EXPECT_EQ(labels(), filtered);
    click(0);
    EXPECT_EQ(form->MemoPlayershoplog->note(), QString());
    EXPECT_EQ(labels(), plain);
    field()->clear();
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->logFilter().text().empty(); }));
    click(1);
    EXPECT_EQ(labels(), plain);
}

}  // namespace
}  // namespace lw::test
