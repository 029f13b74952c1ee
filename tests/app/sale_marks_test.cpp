// The marks of new sales beside the list's entries: sales that come into a log not in view mark
// its character and "Alle", showing clears them, and they outlive a restart; the entries' texts
// stay as they are. The line above the log view that tells at a start what came in while the
// program was closed: its count and sum, its click that shows "Alle", its close button and
// Escape; none when nothing came in. The notifications of sales that come in, the tray, and the
// badge's place in a list narrower than its entry.
#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "app/history_keeper.h"
#include "app/history_window.h"
#include "app/list_box.h"
#include "app/log_view.h"
#include "app/log_watcher.h"
#include "app/sale_marks.h"
#include "app/sale_notifier.h"
#include "app/start_line.h"
#include "app/window_fixture.h"

namespace lw::test {
namespace {

constexpr int kWaitMs = 10'000;

// Records what the window asked to tell.
struct FakeNotifier : SaleNotifier {
    std::vector<std::string> told;
    bool tray = true;
    void notify(QWidget*, const QString& text) override { told.push_back(text.toStdString()); }
    bool hasTray() const override { return tray; }
};

class SaleMarksTest : public WindowTest {
  protected:
    // Two characters with a sale each, at a later start.
    void openTwoShops() {
        addCharacter("acc", "Seller");
        addCharacter("acc", "Buyer");
        addShopLog("acc", "Seller", "sold 1500\n");
        addShopLog("acc", "Buyer", "bought 7\n");
        writeLaterStart();
        openShops();
    }
    void openShops() {
        open();
        showActive();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !form->logWatcher().settling(); }, kWaitMs));
        settleHistory();
    }
    int row(std::string_view entry) const {
        const std::vector<std::string> all = entries();
        return static_cast<int>(std::find(all.begin(), all.end(), entry) - all.begin());
    }
    // Each entry's mark.
    std::map<std::string, qint64> marks() const {
        std::map<std::string, qint64> out;
        for (int i = 0; i < form->ListChars->count(); ++i) {
            out[form->entryText(i)] = form->entryMark(i);
        }
        return out;
    }
    [[nodiscard]] bool marksBecome(const std::map<std::string, qint64>& expected) {
        return QTest::qWaitFor([&] { return marks() == expected; }, kWaitMs);
    }
};

TEST_F(SaleMarksTest, NewSalesMarkTheirCharacterUntilShownAndOutliveARestart) {
    openTwoShops();
    const std::vector<std::string> texts = entries();
    // What the logs held at the first start is nothing new.
    EXPECT_EQ(marks(), (std::map<std::string, qint64>{{"Seller", 0}, {"Buyer", 0}, {"Alle", 0}}));

    appendShopLog("acc", "Seller", "sold 20\n");
    ASSERT_TRUE(marksBecome({{"Seller", 1}, {"Buyer", 0}, {"Alle", 1}})) << marks().at("Seller");
    appendShopLog("acc", "Seller", "sold 30\nsold 40\n");
    ASSERT_TRUE(marksBecome({{"Seller", 3}, {"Buyer", 0}, {"Alle", 3}}));
    EXPECT_EQ(entries(), texts);  // the mark is painted, never part of the text

    click(row("Seller"));
    settleHistory();
    ASSERT_TRUE(marksBecome({{"Seller", 0}, {"Buyer", 0}, {"Alle", 0}}));
    // Sales in the log in view are seen there; another log's mark it.
    appendShopLog("acc", "Seller", "sold 50\n");
    appendShopLog("acc", "Buyer", "bought 8\n");
    ASSERT_TRUE(marksBecome({{"Seller", 0}, {"Buyer", 1}, {"Alle", 1}}));

    form.reset();
    appendShopLog("acc", "Buyer", "bought 9\n");  // while the program is closed
    openShops();
    ASSERT_TRUE(marksBecome({{"Seller", 0}, {"Buyer", 2}, {"Alle", 2}}));

    click(row("Alle"));
    ASSERT_TRUE(marksBecome({{"Seller", 0}, {"Buyer", 0}, {"Alle", 0}}));
    form.reset();
    openShops();
    EXPECT_EQ(marks(), (std::map<std::string, qint64>{{"Seller", 0}, {"Buyer", 0}, {"Alle", 0}}));
}

TEST_F(SaleMarksTest, TheStartLineTellsWhatCameInWhileTheProgramWasClosed) {
    openTwoShops();
    // Nothing came in: at a first start every sale is old.
    EXPECT_TRUE(form->startLine().isHidden());
    form.reset();
    openShops();
    EXPECT_TRUE(form->startLine().isHidden());

    struct Case {
        const char* name;
        void (*close)(TForm1& form);
        bool showsAll;
    };
    const Case cases[] = {
        {"a click on the line", [](TForm1& f) { f.startLine().textButton()->click(); }, true},
        {"its close button", [](TForm1& f) { f.startLine().closeButton()->click(); }, false},
        {"Escape on the list",
         [](TForm1& f) {
             f.ListChars->setFocus();
             QTest::keyClick(f.ListChars, Qt::Key_Escape);
         },
         false},
        {"Escape on the view",
         [](TForm1& f) {
             f.MemoPlayershoplog->setFocus();
             QTest::keyClick(f.MemoPlayershoplog, Qt::Key_Escape);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        form.reset();
        appendShopLog("acc", "Seller", "sold 20\nno sale\nsold 30\n");
        appendShopLog("acc", "Buyer", "bought 8\n");
        openShops();
        const int top = form->MemoPlayershoplog->viewport()->y();
        ASSERT_FALSE(form->startLine().isHidden());
        EXPECT_EQ(form->startLine().text().toStdString(),
                  "Seit dem letzten Start: 3 Verkäufe, 58 Credits");
        // The line lies above the rows, which make room for it.
        EXPECT_GE(top, form->startLine().geometry().bottom());
        const int all = row("Alle");
        EXPECT_EQ(marks(),
                  (std::map<std::string, qint64>{{"Seller", 2}, {"Buyer", 1}, {"Alle", 3}}));

        c.close(*form);
        settleHistory();
        EXPECT_TRUE(form->startLine().isHidden());
        EXPECT_LT(form->MemoPlayershoplog->viewport()->y(), top);
        EXPECT_EQ(form->ListChars->currentRow() == all, c.showsAll);
        if (c.showsAll) {
            ASSERT_TRUE(marksBecome({{"Seller", 0}, {"Buyer", 0}, {"Alle", 0}}));
        } else {
            EXPECT_EQ(marks().at("Alle"), 3);
            click(all);  // the next case's start begins with nothing unshown
            ASSERT_TRUE(marksBecome({{"Seller", 0}, {"Buyer", 0}, {"Alle", 0}}));
        }
    }
}

// Sales that come into a followed log are told once per burst, with the character's name, their
// number and sum; not those the user looks at (their log in view, the window active), and none
// with the option off.
TEST_F(SaleMarksTest, SalesThatComeInAreToldOncePerBurst) {
    openTwoShops();
    FakeNotifier notifier;
    form->setNotifier(&notifier);
    click(row("Seller"));
    settleHistory();
    ASSERT_TRUE(form->isActiveWindow());
    // Waits for what a burst tells, and then long enough that a second word would have come.
    const auto toldAfter = [&](std::size_t count) {
        const bool came = QTest::qWaitFor([&] { return notifier.told.size() >= count; }, kWaitMs);
        QTest::qWait(1'500);
        return came;
    };

    appendShopLog("acc", "Buyer", "bought 8\n");
    ASSERT_TRUE(toldAfter(1));
    EXPECT_EQ(notifier.told, std::vector<std::string>{"Buyer: 1 Verkauf, 8 Credits"});

    std::string thousand;
    for (int i = 0; i < 1'000; ++i) {
        thousand += "bought 2\n";
    }
    appendShopLog("acc", "Buyer", thousand);
    ASSERT_TRUE(toldAfter(2));
    ASSERT_EQ(notifier.told.size(), 2u);
    const std::string& burst = notifier.told[1];
    // 1,000 sales of 2 credits, with the separator of the system's locale.
    EXPECT_TRUE(burst.starts_with("Buyer: 1") && burst.ends_with("000 Credits") &&
                burst.find("000 Verkäufe, 2") != std::string::npos)
        << burst;

    // The log in view, the window active: the user sees the sale come.
    appendShopLog("acc", "Seller", "sold 30\n");
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->logLines().size() == 2; }, kWaitMs));
    QTest::qWait(1'500);
    EXPECT_EQ(notifier.told.size(), 2u);

    form->Benachrichtigen1->trigger();
    ASSERT_FALSE(form->Benachrichtigen1->isChecked());
    appendShopLog("acc", "Buyer", "bought 9\n");
    ASSERT_TRUE(marksBecome({{"Seller", 0}, {"Buyer", 1002}, {"Alle", 1002}}));
    QTest::qWait(1'500);
    EXPECT_EQ(notifier.told.size(), 2u);
    form->setNotifier(nullptr);
}

// Only the user who looks at the log in view sees its sales come: with the window inactive or
// minimised, the sales of the log in view are told as any other's.
TEST_F(SaleMarksTest, SalesOfTheLogInViewAreToldWhileTheWindowIsNotLookedAt) {
    const struct Case {
        const char* name;
        void (*lookAway)(TForm1& form, QWidget& other);
    } cases[] = {
        {"another window active",
         [](TForm1&, QWidget& other) {
             other.show();
             QApplication::setActiveWindow(&other);
         }},
        {"minimised", [](TForm1& f, QWidget&) { f.setWindowState(Qt::WindowMinimized); }},
    };
    openTwoShops();
    FakeNotifier notifier;
    form->setNotifier(&notifier);
    int credits = 30;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        notifier.told.clear();
        form->showNormal();
        click(row("Seller"));
        settleHistory();
        ASSERT_TRUE(form->isActiveWindow());
        QWidget other;
        c.lookAway(*form, other);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !form->isActiveWindow() || form->isMinimized(); },
                                    kWaitMs));

        appendShopLog("acc", "Seller", "sold " + std::to_string(credits) + "\n");
        ASSERT_TRUE(QTest::qWaitFor([&] { return !notifier.told.empty(); }, kWaitMs));
        EXPECT_EQ(notifier.told, std::vector<std::string>{"Seller: 1 Verkauf, " +
                                                          std::to_string(credits) + " Credits"});
        ++credits;
    }
    form->setNotifier(nullptr);
}

// The marks change nothing the window "Verlauf" shows: showing the marked sales leaves it as it
// is, while sales that come in make it ask for its totals again.
TEST_F(SaleMarksTest, TheMarksAloneLeaveTheHistoryWindowAlone) {
    openTwoShops();
    form->Verlauf1->trigger();
    settleHistory();
    QSignalSpy refreshed(&form->historyWindow(), &HistoryWindow::shown);

    appendShopLog("acc", "Seller", "sold 20\n");
    ASSERT_TRUE(marksBecome({{"Seller", 1}, {"Buyer", 0}, {"Alle", 1}}));
    settleHistory();
    ASSERT_TRUE(QTest::qWaitFor([&] { return refreshed.count() > 0; }, kWaitMs));
    const qsizetype afterSale = refreshed.count();

    click(row("Seller"));
    ASSERT_TRUE(marksBecome({{"Seller", 0}, {"Buyer", 0}, {"Alle", 0}}));
    settleHistory();
    QTest::qWait(100);
    EXPECT_EQ(refreshed.count(), afterSale);
}

// With "Beim Minimieren in den Infobereich", minimising hides the window where a tray icon can
// bring it back; without the option, or without a tray, it stays on the taskbar.
TEST_F(SaleMarksTest, MinimisingHidesTheWindowIntoTheTrayWhenAskedAndPossible) {
    const struct Case {
        const char* name;
        bool option;
        bool tray;
        bool hidden;
    } cases[] = {
        {"option and tray", true, true, true},
        {"option without a tray", true, false, false},
        {"tray without the option", false, true, false},
    };
    writeLaterStart();
    openShops();
    FakeNotifier notifier;
    form->setNotifier(&notifier);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        form->Infobereich1->setChecked(c.option);
        notifier.tray = c.tray;
        form->showNormal();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        form->setWindowState(Qt::WindowMinimized);
        QTest::qWait(50);
        EXPECT_EQ(form->isHidden(), c.hidden);
    }
    form->setNotifier(nullptr);
}

// A badge shows whole within the list, at its right edge where the entry is wider than the
// list, and the text is elided before it: whether an entry's text is cut off (its tooltip then
// shows it whole) counts the badge's width.
TEST(SaleMarkDelegate, TheBadgeShowsWithinTheListAndCutsOffTheTextBeforeIt) {
    TListBox list;
    list.setItemDelegate(new SaleMarkDelegate(&list));
    list.resize(200, 150);
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    list.addItem(QString());
    QListWidgetItem& entry = *list.item(0);
    // The pixels of the badges' red that the list shows.
    const auto redShown = [&] {
        const QImage shown = list.viewport()->grab().toImage();
        int red = 0;
        for (int y = 0; y < shown.height(); ++y) {
            for (int x = 0; x < shown.width(); ++x) {
                const QColor c = shown.pixelColor(x, y);
                red += c.red() > 180 && c.green() < 80 && c.blue() < 80 ? 1 : 0;
            }
        }
        return red;
    };
    // Sets the entry and lets the list lay it out; the mark comes after the text, as it does.
    const auto show = [&](const QString& text, qint64 mark) {
        entry.setText(text);
        QTest::qWait(0);
        entry.setData(kNewSalesRole, mark);
        QTest::qWait(0);
    };
    // The longest text of 'W's whose entry the list shows whole.
    QString fits;
    while (list.visualItemRect(&entry).width() <= list.viewport()->width()) {
        fits += QLatin1Char('W');
        entry.setText(fits);
    }
    const QString tooWide = fits;
    fits.chop(1);
    // Each badge whole, beside a short text.
    std::map<qint64, int> whole;
    for (const qint64 mark : {5, 12'345}) {
        show(QStringLiteral("Trader"), mark);
        whole[mark] = redShown();
        ASSERT_GT(whole[mark], 0);
        EXPECT_FALSE(list.cutOff(0));
    }

    const struct Case {
        const char* name;
        QString text;
        qint64 mark;
        bool cut;
    } cases[] = {
        {"fits, no mark", fits, 0, false},
        {"fits alone, not with its badge", fits, 5, true},
        {"fits alone, not with a badge of 999+", fits, 12'345, true},
        {"too wide, no mark", tooWide, 0, true},
        {"too wide, marked", tooWide, 5, true},
        {"far too wide, marked", QString(100, QLatin1Char('W')), 5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        show(c.text, c.mark);
        EXPECT_EQ(list.cutOff(0), c.cut);
        EXPECT_EQ(redShown(), c.mark == 0 ? 0 : whole[c.mark]);
    }
    // Scrolled to the text's end, its start is hidden; the badge still shows.
    list.horizontalScrollBar()->setValue(list.horizontalScrollBar()->maximum());
    ASSERT_GT(list.horizontalScrollBar()->value(), 0);
    EXPECT_TRUE(list.cutOff(0));
    EXPECT_EQ(redShown(), whole[5]);
}

}  // namespace
}  // namespace lw::test
