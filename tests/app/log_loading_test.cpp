// Big shop logs are read on a worker thread while the window goes on: what the user sees while
// they are read, and clicks, tax-rate changes, a menu pick and a close that come meanwhile.
// Every log counts as big here, and a gate holds its read until the test lets it end.
#include <functional>

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "app/log_loader.h"
#include "app/overview_window.h"
#include "app/spin_edit.h"
#include "app/window_fixture.h"
#include "support/gated_file_system.h"

namespace lw::test {
namespace {

class LogLoading : public WindowTest {
  protected:
    GatedFileSystem fs;

    // The window goes first: its threads may still read through `fs`.
    ~LogLoading() override { form.reset(); }

    // "Idle" has no shop log, "Other" and "Seller" have one; "Alle" is entry 3.
    void openShop(std::string_view otherLog = "other 7\n") {
        addCharacter("acc", "Idle");
        addCharacter("acc", "Other");
        addCharacter("acc", "Seller");
        addShopLog("acc", "Other", otherLog);
        addShopLog("acc", "Seller", "sold 100\nsold 20\n");
        writeLaterStart("Orgsteuer=10\n");
        open(fs);
        form->logLoader().backgroundBytes = 0;
        showActive();
        ASSERT_EQ(entries(), (std::vector<std::string>{"Idle", "Other", "Seller", "Alle"}));
    }

    [[nodiscard]] bool waitForLines() {
        return QTest::qWaitFor([&] { return !form->loading(); }, 10'000);
    }
    // Lets the read of a dropped log, which waits at the gate, end and any event it posts
    // arrive; `reads` reads will have ended then.
    void letDroppedReadEnd(int reads) {
        fs.open();
        fs.waitForReads(reads);
        QTest::qWait(0);
    }

    std::string income() const { return form->LEinnahmen->text().trimmed().toStdString(); }
    std::string orgShare() const { return form->LAndieorg->text().trimmed().toStdString(); }
};

TEST_F(LogLoading, LinesShowWhenReadAndTheWindowRunsMeanwhile) {
    openShop();
    click(0);
    ASSERT_TRUE(form->nameEditorShown());
    const std::string before = income();
    fs.close();
    click(2);
    EXPECT_TRUE(form->loading());
    EXPECT_EQ(form->SelIndex, 2);
    EXPECT_TRUE(viewLines().empty());
    EXPECT_EQ(income(), before);
    // The editor left from "Idle" renames nothing while "Seller" is being read.
    EXPECT_TRUE(form->nameEditorShown());
    EXPECT_FALSE(form->btnCharname->isEnabled());
    bool ran = false;
    QTimer::singleShot(0, form.get(), [&] { ran = true; });
    EXPECT_TRUE(QTest::qWaitFor([&] { return ran; }, 10'000));
    EXPECT_TRUE(form->loading());

    fs.open();
    ASSERT_TRUE(waitForLines());
    EXPECT_EQ(viewLines(), (std::vector<std::string>{"sold 100", "sold 20"}));
    EXPECT_EQ(income(), "120 Credits");
    EXPECT_TRUE(form->nameEditorShown());
    EXPECT_TRUE(form->btnCharname->isEnabled());
    EXPECT_TRUE(dialogs.errors.empty());
}

TEST_F(LogLoading, AlleHidesTheEditorAtOnceAndShowsAllLogsWhenRead) {
    openShop();
    click(0);
    fs.close();
    click(3);
    EXPECT_FALSE(form->nameEditorShown());
    EXPECT_TRUE(form->loading());
    fs.open();
    ASSERT_TRUE(waitForLines());
    EXPECT_EQ(viewLines(), (std::vector<std::string>{"other 7", "sold 100", "sold 20"}));
    EXPECT_EQ(income(), "127 Credits");
    EXPECT_FALSE(form->nameEditorShown());
}

TEST_F(LogLoading, BusyCursorShowsWhileAlleIsRead) {
    const auto shape = [] {
        const QCursor* cursor = QGuiApplication::overrideCursor();
        return cursor ? std::optional(cursor->shape()) : std::nullopt;
    };
    struct Case {
        const char* name;
        std::function<void()> end;
    };
    const Case cases[] = {
        {"its lines arrive",
         [this] {
             fs.open();
             ASSERT_TRUE(waitForLines());
         }},
        {"another entry is clicked", [this] { click(0); }},
        {"the window closes", [this] { form->close(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openShop();
        fs.close();
        click(3);
        ASSERT_TRUE(form->loading());
        EXPECT_EQ(shape(), Qt::BusyCursor);
        c.end();
        EXPECT_EQ(shape(), std::nullopt);
        fs.open();
        form.reset();
    }
}

TEST_F(LogLoading, NewestClickWins) {
    openShop();
    fs.close();
    click(2);
    fs.waitForArrivals(1);
    click(1);
    EXPECT_EQ(form->SelIndex, 1);
    fs.open();
    ASSERT_TRUE(waitForLines());
    EXPECT_EQ(viewLines(), std::vector<std::string>{"other 7"});
    EXPECT_EQ(income(), "7 Credits");
    letDroppedReadEnd(2);
    EXPECT_EQ(viewLines(), std::vector<std::string>{"other 7"});  // "Seller" never shows

    // A click on an entry without a log shows its line at once; the log being read never shows.
    fs.close();
    click(2);
    fs.waitForArrivals(3);
    click(0);
    EXPECT_FALSE(form->loading());
    EXPECT_EQ(viewLines(), std::vector<std::string>{"Der Char Idle hat nichts verkauft"});
    EXPECT_EQ(income(), "0 Credits");
    EXPECT_TRUE(form->btnCharname->isEnabled());
    letDroppedReadEnd(3);
    EXPECT_EQ(viewLines(), std::vector<std::string>{"Der Char Idle hat nichts verkauft"});
    EXPECT_EQ(income(), "0 Credits");
}

// "Alle" in a Prefs tree too wide to search at once is searched on the worker, before its logs
// are read there, small as they are; a click meanwhile drops it as it drops a read.
TEST_F(LogLoading, AlleInAWideTreeIsSearchedOnTheWorkerAndTheNewestClickWins) {
    for (int i = 0; i < 300; ++i) {
        dir.mkdir("game/Prefs/acc/Empty" + std::to_string(i));  // no prefs.xml: no character
    }
    openShop();
    form->logLoader().backgroundBytes = LogLoader::kBackgroundBytes;
    fs.close();
    click(3);
    EXPECT_TRUE(form->loading());
    EXPECT_TRUE(viewLines().empty());
    fs.open();
    click(1);  // a small log, read at once
    EXPECT_FALSE(form->loading());
    EXPECT_EQ(viewLines(), std::vector<std::string>{"other 7"});
    QTest::qWait(200);  // the dropped search or read ends meanwhile
    EXPECT_EQ(viewLines(), std::vector<std::string>{"other 7"});  // "Alle" never shows

    click(3);
    EXPECT_TRUE(form->loading());
    ASSERT_TRUE(waitForLines());
    EXPECT_EQ(viewLines(), (std::vector<std::string>{"other 7", "sold 100", "sold 20"}));
    EXPECT_EQ(income(), "127 Credits");
}

// A new rate recomputes from what the view holds, nothing while the log is read; the lines
// that arrive are summed at the new rate.
TEST_F(LogLoading, TaxRateChangedMeanwhileCountsForTheLinesThatArrive) {
    openShop();
    click(1);
    fs.close();
    click(2);
    form->SpinOrgsteuer->setValue(50);
    EXPECT_EQ(income(), "0 Credits");
    fs.open();
    ASSERT_TRUE(waitForLines());
    EXPECT_EQ(income(), "120 Credits");
    EXPECT_EQ(orgShare(), "60 Credits");
}

// A new game folder picked while a click's log is read: the click ends first, summed in the
// game folder it was made in, then the list is filled anew; the view and amounts stay.
TEST_F(LogLoading, MenuPickLetsTheClickEndFirst) {
    openShop();
    dir.write("game2/Anarchy.exe");
    dir.write("game2/Prefs/acc2/Newcomer/Prefs/prefs.xml");
    fs.close();
    click(2);
    fs.open();  // the read ends, but its lines arrive only when the window handles events
    dialogs.picks.push_back(QString::fromStdString((dir.path() / "game2/Anarchy.exe").string()));
    form->AnarchyOnlineVerzeichnis1->trigger();
    EXPECT_FALSE(form->loading());
    EXPECT_EQ(viewLines(), (std::vector<std::string>{"sold 100", "sold 20"}));
    EXPECT_EQ(income(), "120 Credits");
    EXPECT_EQ(entries(), (std::vector<std::string>{"Idle", "Other", "Seller", "Newcomer", "Alle"}));
    QTest::qWait(0);
    EXPECT_EQ(income(), "120 Credits");
}

TEST_F(LogLoading, CloseSavesAndDropsTheLogBeingRead) {
    openShop();
    fs.close();
    click(2);
    fs.waitForArrivals(1);
    EXPECT_TRUE(form->close());
    EXPECT_FALSE(form->loading());
    EXPECT_NE(settingsText().find("Orgsteuer=10"), std::string::npos);
    letDroppedReadEnd(1);
    EXPECT_TRUE(viewLines().empty());
    EXPECT_TRUE(dialogs.errors.empty());
}

// A close whose writes fail keeps the window open, and with it the log being read.
TEST_F(LogLoading, FailedCloseKeepsTheLogBeingRead) {
    openShop();
    fs.close();
    click(2);
    fs.writesLeft = 0;
    EXPECT_FALSE(form->close());
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(dialogs.errors.size(), 1u);
    EXPECT_TRUE(form->loading());
    fs.open();
    ASSERT_TRUE(waitForLines());
    EXPECT_EQ(viewLines(), (std::vector<std::string>{"sold 100", "sold 20"}));
}

// The window goes while a log is read: its thread is waited for, and what it sends then is
// dropped with the window (the sanitizer build sees no use of what is gone).
TEST_F(LogLoading, WindowThatGoesDropsTheLogBeingRead) {
    openShop();
    fs.close();
    click(2);
    fs.open();
    form.reset();
    QTest::qWait(0);
    EXPECT_TRUE(dialogs.errors.empty());
}

// The errors of a log read on the worker show as those of a log read at once: the same box,
// the same view, the same amounts and editor.
TEST_F(LogLoading, ErrorsShowAsForASmallLog) {
    for (const bool big : {false, true}) {
        SCOPED_TRACE(big ? "read on the worker" : "read at once");
        dialogs.errors.clear();
        form.reset();
        openShop("big 2147483648\n");
        if (!big) {
            form->logLoader().backgroundBytes = LogLoader::kBackgroundBytes;
        }
        fs.unreadable = "Seller";
        click(0);
        const std::string before = income();

        click(2);
        ASSERT_TRUE(waitForLines());
        ASSERT_EQ(dialogs.errors.size(), 1u);
        EXPECT_TRUE(dialogs.errors[0].startsWith("Cannot open file \""));
        EXPECT_TRUE(form->logLines().empty());
        EXPECT_EQ(income(), before);
        EXPECT_TRUE(form->nameEditorShown());  // the earlier state stays
        EXPECT_TRUE(form->btnCharname->isEnabled());

        click(1);
        ASSERT_TRUE(waitForLines());
        ASSERT_EQ(dialogs.errors.size(), 2u);
        EXPECT_EQ(dialogs.errors[1], "'2147483648' is not a valid integer value.");
        EXPECT_EQ(viewLines(), std::vector<std::string>{"big 2147483648"});
        EXPECT_EQ(income(), "- Credits");  // no other entry's amounts
        fs.unreadable.clear();
    }
}

// The overview reads every log on a worker: meanwhile the window answers, with the busy
// cursor, and the overview shows once all are read, counting what the view shows then and
// naming the characters as they are named then.
TEST_F(LogLoading, TheOverviewIsBuiltWhileTheWindowAnswers) {
    openShop();
    click(2);
    ASSERT_TRUE(waitForLines());
    fs.close();
    form->Uebersicht1->trigger();
    fs.waitForArrivals(2);  // the overview's first read waits at the gate
    EXPECT_TRUE(form->overviewBuilding());
    EXPECT_FALSE(form->overviewWindow().isVisible());
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::BusyCursor);
    click(0);  // a character without a log: shown at once, and renamed
    EXPECT_EQ(viewLines(), std::vector<std::string>{"Der Char Idle hat nichts verkauft"});
    EXPECT_EQ(income(), "0 Credits");
    ASSERT_TRUE(form->nameEditorShown());
    form->edCharname->setText("Ruhig");
    form->btnCharname->click();

    fs.open();
    ASSERT_TRUE(overviewBuilt());
    EXPECT_TRUE(form->overviewWindow().isVisible());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    const Overview& overview = form->overviewWindow().model().overview();
    ASSERT_EQ(overview.rows.size(), 3u);
    EXPECT_EQ(overview.rows[0].name, "Ruhig");  // built again for the new name
    EXPECT_EQ(overview.rows[2].total, 120);
    EXPECT_EQ(overview.total, 127);
    EXPECT_TRUE(dialogs.errors.empty());
}

}  // namespace
}  // namespace lw::test
