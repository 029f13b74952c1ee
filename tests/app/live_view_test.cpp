// The view follows the shop logs on disk while a character or "Alle" is shown: real files in a
// temp folder, the real file watcher, and waits on the event loop until the view shows a change.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

#include "app/log_filter.h"
#include "app/log_view.h"
#include "app/log_watcher.h"
#include "app/overview_window.h"
#include "app/spin_edit.h"
#include "app/window_fixture.h"
#include "core/path.h"
#include "core/text_encoding.h"
#include "support/csv_reader.h"
#include "support/file_system_bases.h"
#include "support/file_times.h"

namespace lw::test {
namespace {

using Lines = std::vector<std::string>;

// How long a change on disk may take to show: far more than it takes, so a busy machine passes.
constexpr int kWaitMs = 10'000;

class LiveView : public WindowTest {
  protected:
    // "Idle" has no shop log, "Seller" has one; "Alle" is entry 2.
    void openShop(std::string_view extraSettings = {}) {
        addCharacter("acc", "Idle");
        addCharacter("acc", "Seller");
        addShopLog("acc", "Seller", "sold 100\nsold 20\n");
        writeLaterStart(std::string("Orgsteuer=10\n") + std::string(extraSettings));
        open();
        showActive();
        ASSERT_EQ(entries().front(), "Idle");
        ASSERT_EQ(entries().back(), "Alle");
    }
    std::filesystem::path logOf(std::string_view character) const {
        return dir.path() / "game" / "Prefs" / "acc" / std::string(character) /
               "Playershoplog.html";
    }
    void append(std::string_view character, std::string_view bytes) const {
        std::ofstream out(logOf(character), std::ios::binary | std::ios::app);
        out << bytes;
    }
    std::string income() const { return form->LEinnahmen->text().trimmed().toStdString(); }
    // The three amounts as shown, without the spaces in front.
    std::vector<std::string> amounts() const {
        return {income(), form->LAndieorg->text().trimmed().toStdString(),
                form->LGewinn->text().trimmed().toStdString()};
    }
    // Waits for the next report of the watcher; false when none comes within the wait.
    [[nodiscard]] bool reportSoon() {
        QSignalSpy reports(&form->logWatcher(), &LogWatcher::changed);
        return reports.wait(kWaitMs);
    }
    // Waits until the view shows `lines`; false when it does not within the wait.
    [[nodiscard]] bool showsSoon(const Lines& lines) {
        return QTest::qWaitFor([&] { return viewLines() == lines; }, kWaitMs);
    }
    // Waits until the watcher has searched the tree and added its watches, which it does
    // after the view shows "Alle"; false when it does not within the wait.
    [[nodiscard]] bool watchesSoon() {
        return QTest::qWaitFor([&] { return !form->logWatcher().settling(); }, kWaitMs);
    }
    std::vector<bool> added() const {
        std::vector<bool> out;
        for (std::size_t i = 0; i < form->logLines().size(); ++i) {
            out.push_back(form->MemoPlayershoplog->isAdded(i));
        }
        return out;
    }
};

TEST_F(LiveView, AppendedLinesShowAndCountWithoutAClickAndAreMarkedUntilTheNext) {
    openShop();
    click(1);
    ASSERT_EQ(viewLines(), (Lines{"sold 100", "sold 20"}));
    ASSERT_TRUE(form->nameEditorShown());
    append("Seller", "<div indent=wrapped>sold 3</div>\n");
    ASSERT_TRUE(showsSoon({"sold 100", "sold 20", "sold 3"}));
    EXPECT_EQ(income(), "123 Credits");
    EXPECT_EQ(form->LAndieorg->text().trimmed().toStdString(), "12 Credits");
    EXPECT_EQ(added(), (std::vector<bool>{false, false, true}));
    // What the user chose stays: the entry, its selection and the name editor.
    EXPECT_EQ(form->SelIndex, 1);
    EXPECT_TRUE(form->ListChars->item(1)->isSelected());
    EXPECT_TRUE(form->nameEditorShown());

    click(1);
    EXPECT_EQ(viewLines(), (Lines{"sold 100", "sold 20", "sold 3"}));
    EXPECT_EQ(added(), (std::vector<bool>{false, false, false}));
}

TEST_F(LiveView, ALineWithoutItsEndShowsOnceItEnds) {
    openShop();
    click(1);
    QSignalSpy reports(&form->logWatcher(), &LogWatcher::changed);
    append("Seller", "sold 4");
    ASSERT_TRUE(QTest::qWaitFor([&] { return reports.count() > 0; }, kWaitMs));
    EXPECT_EQ(viewLines(), (Lines{"sold 100", "sold 20"}));
    EXPECT_EQ(income(), "120 Credits");
    append("Seller", "0\r");
    ASSERT_TRUE(showsSoon({"sold 100", "sold 20", "sold 40"}));
    append("Seller", "\nsold 5\n");  // the LF ends the same line as the CR before it
    ASSERT_TRUE(showsSoon({"sold 100", "sold 20", "sold 40", "sold 5"}));
    EXPECT_EQ(income(), "165 Credits");
}

TEST_F(LiveView, ANewLogBelowPrefsJoinsAlleInSearchOrder) {
    addCharacter("acc", "Zed");
    addShopLog("acc", "Zed", "zed 500\n");
    openShop();
    click(3);
    ASSERT_EQ(viewLines(), (Lines{"sold 100", "sold 20", "zed 500"}));
    addShopLog("acc", "Idle", "idle 5\n");
    ASSERT_TRUE(showsSoon({"idle 5", "sold 100", "sold 20", "zed 500"}));
    EXPECT_EQ(income(), "625 Credits");
    EXPECT_EQ(added(), (std::vector<bool>{true, false, false, false}));
    // A log in the middle gains a line: it goes in after that log's lines.
    append("Seller", "sold 3\n");
    ASSERT_TRUE(showsSoon({"idle 5", "sold 100", "sold 20", "sold 3", "zed 500"}));
    EXPECT_EQ(income(), "628 Credits");
    EXPECT_EQ(added(), (std::vector<bool>{true, false, false, true, false}));
    EXPECT_FALSE(form->nameEditorShown());
}

// A log made in a folder after the search for "Alle" listed it, and before that folder's watch
// went in, is not lost: the folders are looked at once the watches are in, and one that changed
// since the search began sends the tree to be searched again. The folders are stamped an hour
// back, so that only the change made during the search tells.
TEST_F(LiveView, ALogMadeWhileAlleIsSearchedJoinsOnceTheWatchesAreIn) {
    // Lists as the machine does; once armed, listing Seller's folder makes a log in Idle's,
    // which the search listed before.
    struct MakesALogBehindTheSearch : ForwardingFileSystem {
        std::filesystem::path idleLog;
        mutable bool armed = false;
        std::vector<DirEntry> list(std::string_view folder) const override {
            if (armed && folder.find("Seller") != std::string_view::npos) {
                armed = false;
                std::ofstream(idleLog, std::ios::binary) << "idle 5\n";
            }
            return base().list(folder);
        }
    } fs;
    const WindowGoesFirst windowFirst{form};
    fs.idleLog = logOf("Idle");
    addCharacter("acc", "Idle");
    addCharacter("acc", "Seller");
    addShopLog("acc", "Seller", "sold 100\n");
    writeLaterStart(kNoHistory);  // the listing that makes the log is the click's search
    const auto anHourAgo = std::chrono::system_clock::now() - std::chrono::hours(1);
    for (const char* folder :
         {"game/Prefs/acc/Idle", "game/Prefs/acc/Seller", "game/Prefs/acc", "game/Prefs"}) {
        test::setFolderTime(dir.path() / folder, anHourAgo);
    }
    open(fs);
    showActive();
    fs.armed = true;
    click(2);
    ASSERT_FALSE(fs.armed);
    ASSERT_TRUE(showsSoon({"idle 5", "sold 100"}));
    EXPECT_EQ(income(), "105 Credits");
}

// With a filter set, lines that go in before another log's lines show where they belong if they
// hold the text, the amounts sum only the lines shown, and the export names each line's owner.
TEST_F(LiveView, AppendsWhileFilteredShowMatchingLinesAndExportWithTheirCharacter) {
    LW_SKIP_WITHOUT_PYTHON();
    addCharacter("acc", "Zed");
    addShopLog("acc", "Zed", "zed 500\n");
    openShop();
    click(3);  // "Alle": Seller's log, then Zed's
    ASSERT_EQ(viewLines(), (Lines{"sold 100", "sold 20", "zed 500"}));
    form->logFilter().field()->setText("SOLD");
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->logFilter().text() == "SOLD"; }));
    ASSERT_EQ(viewLines(), (Lines{"sold 100", "sold 20"}));
    ASSERT_EQ(income(), "120 Credits");

    append("Seller", "sold 3\nbought 9\n");  // before Zed's lines
    ASSERT_TRUE(showsSoon({"sold 100", "sold 20", "sold 3"}));
    EXPECT_EQ(income(), "123 Credits");
    append("Zed", "zed sold 7\n");  // at the end
    ASSERT_TRUE(showsSoon({"sold 100", "sold 20", "sold 3", "zed sold 7"}));
    EXPECT_EQ(income(), "130 Credits");
    EXPECT_EQ(form->LAndieorg->text().trimmed().toStdString(), "13 Credits");
    std::vector<bool> marked;
    for (std::size_t i = 0; i < 4; ++i) {
        marked.push_back(form->MemoPlayershoplog->isAdded(i));
    }
    EXPECT_EQ(marked, (std::vector<bool>{false, false, true, true}));

    dir.mkdir("out");
    const std::string file = (dir.path() / "out" / "live.csv").string();
    dialogs.picks.push_back(QString::fromStdString(file));
    form->Exportieren1->trigger();
    using Rows = std::vector<std::vector<std::string>>;
    const auto rows = readCsvWithPython(file);
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), 12u);
    EXPECT_EQ(rows->at(3), (std::vector<std::string>{"Einnahmen:", "130"}));
    EXPECT_EQ(Rows(rows->begin() + 7, rows->end()),
              (Rows{{"Charakter", "Konto", "Zeile", "Credits"},
                    {"Seller", "acc", "sold 100", "100"},
                    {"Seller", "acc", "sold 20", "20"},
                    {"Seller", "acc", "sold 3", "3"},
                    {"Zed", "acc", "zed sold 7", "7"}}));
    EXPECT_TRUE(dialogs.errors.empty());
}

TEST_F(LiveView, ALogThatAppearsTakesThePlaceOfTheMessageLine) {
    openShop();
    click(0);
    ASSERT_EQ(viewLines(), (Lines{"Der Char Idle hat nichts verkauft"}));
    addShopLog("acc", "Idle", "first 7\n");
    ASSERT_TRUE(showsSoon({"first 7"}));
    EXPECT_EQ(income(), "7 Credits");
    EXPECT_EQ(added(), (std::vector<bool>{true}));
}

// A log that shrank, was replaced or went: the view shows what a click would show now.
TEST_F(LiveView, ALogChangedOtherwiseIsReadAgainWhole) {
    const struct Case {
        const char* name;
        void (*change)(const std::filesystem::path& log);
        Lines shown;
        std::string income;
    } cases[] = {
        {"truncated",
         [](const std::filesystem::path& log) {
             std::ofstream(log, std::ios::binary) << "sold 9\n";
         },
         {"sold 9"},
         "9 Credits"},
        {"replaced by another file",
         [](const std::filesystem::path& log) {
             std::ofstream(log.string() + ".new", std::ios::binary)
                 << "sold 100\nsold 21\nsold 1\n";
             std::filesystem::rename(log.string() + ".new", log);
         },
         {"sold 100", "sold 21", "sold 1"},
         "122 Credits"},
        {"deleted",
         [](const std::filesystem::path& log) { std::filesystem::remove(log); },
         {"Der Char Seller hat nichts verkauft"},
         "0 Credits"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        form.reset();
        openShop();
        click(1);
        ASSERT_EQ(viewLines(), (Lines{"sold 100", "sold 20"}));
        c.change(logOf("Seller"));
        ASSERT_TRUE(showsSoon(c.shown));
        EXPECT_EQ(income(), c.income);
        EXPECT_EQ(form->SelIndex, 1);
        // It goes on following the file that is there now.
        if (std::filesystem::exists(logOf("Seller"))) {
            append("Seller", "sold 50\n");
            Lines more = c.shown;
            more.push_back("sold 50");
            ASSERT_TRUE(showsSoon(more));
        }
    }
}

// A character made while "Alle" is shown joins it once its first log is written, however long
// after its folders: the folders are worked out again at every change of one.
TEST_F(LiveView, ACharacterMadeWhileAlleIsShownJoinsWithItsFirstLog) {
    const struct Case {
        const char* name;
        std::vector<std::string> folders;  // made one after the other
        Lines shown;
    } cases[] = {
        {"a character in an account", {"game/Prefs/acc/New"}, {"new 5", "sold 100", "sold 20"}},
        {"an account with a character",
         {"game/Prefs/acc2", "game/Prefs/acc2/New"},
         {"sold 100", "sold 20", "new 5"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        form.reset();
        std::filesystem::remove_all(dir.path() / "game");
        openShop();
        click(2);
        ASSERT_EQ(viewLines(), (Lines{"sold 100", "sold 20"}));
        for (const std::string& folder : c.folders) {
            dir.mkdir(folder);
            ASSERT_TRUE(reportSoon()) << folder;
        }
        dir.write(c.folders.back() + "/Playershoplog.html", "new 5\n");
        ASSERT_TRUE(showsSoon(c.shown));
        EXPECT_EQ(income(), "125 Credits");
    }
}

// A Prefs tree wider than the budget of watches: what is needed most is watched, within the
// budget, and a slow re-scan stands in for the rest. A log that appears where nothing watches
// joins "Alle", and lines appended to a log left without a watch show.
TEST_F(LiveView, ATreeWiderThanTheBudgetIsFollowedByAReScanWhereItIsNotWatched) {
    // More folders than are searched at once: the search runs on the worker.
    for (int account = 0; account < 30; ++account) {
        for (int character = 0; character < 9; ++character) {
            dir.mkdir("game/Prefs/a" + std::to_string(10 + account) + "/c" +
                      std::to_string(character));
        }
    }
    openShop();
    LogWatcher& watcher = form->logWatcher();
    // The game folder's chain (3) and the log in view: nothing of the tree's 303 folders fits.
    watcher.setBudget(4);
    // Re-scans come soon however long a search takes (a search of this tree under Wine takes
    // long enough that twenty times it would outlast the waits below).
    watcher.setRescanPace(100, 1);
    click(2);
    ASSERT_TRUE(showsSoon({"sold 100", "sold 20"}));  // searched and read on the worker
    ASSERT_TRUE(watchesSoon());
    EXPECT_TRUE(watcher.partial());
    EXPECT_EQ(watcher.systemWatches(), 4u);

    dir.write("game/Prefs/a39/c8/Playershoplog.html", "late 7\n");
    ASSERT_TRUE(showsSoon({"late 7", "sold 100", "sold 20"}));
    EXPECT_EQ(income(), "127 Credits");
    // The new log comes first and takes the watch of Seller's log, which the re-scan looks at.
    ASSERT_TRUE(watchesSoon());
    EXPECT_LE(watcher.systemWatches(), 4u);
    append("Seller", "sold 3\n");
    ASSERT_TRUE(showsSoon({"late 7", "sold 100", "sold 20", "sold 3"}));
    EXPECT_EQ(income(), "130 Credits");

    // Within the default budget the same tree is watched whole: no re-scan.
    form.reset();
    open();
    click(static_cast<int>(entries().size()) - 1);
    ASSERT_EQ(entries().back(), "Alle");
    ASSERT_TRUE(showsSoon({"late 7", "sold 100", "sold 20", "sold 3"}));
    ASSERT_TRUE(watchesSoon());
    EXPECT_FALSE(form->logWatcher().partial());
    EXPECT_GT(form->logWatcher().systemWatches(), 303u);
}

// A game folder named in Windows-1252 bytes (on Linux a byte name, on Windows the folder an
// older settings file names so) is followed as any other.
TEST_F(LiveView, AGameFolderNamedInWindows1252IsFollowed) {
    const std::string name = "Spi\xe4le";
#ifdef _WIN32
    const std::string utf8 = asUtf8(name);
    const std::filesystem::path game =
        dir.path() / std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
#else
    const std::filesystem::path game = dir.path() / name;
#endif
    const std::filesystem::path character = game / "Prefs" / "acc" / "Seller";
    std::filesystem::create_directories(character / "Prefs");
    std::ofstream(character / "Prefs" / "prefs.xml").flush();
    std::ofstream(character / "Playershoplog.html", std::ios::binary) << "sold 100\n";
    writeSettings("[ProgrammIntern]\nFirstrun=0\n[AnarchyOnline]\nVerzeichnis=" + dir.str() + name +
                  std::string(1, kSep) + "\n");
    open();
    showActive();
    ASSERT_EQ(entries(), (Lines{"Seller", "Alle"}));
    for (const int entry : {0, 1}) {
        SCOPED_TRACE(entry);
        click(entry);
        ASSERT_EQ(viewLines().front(), "sold 100");
        QTest::qWait(0);  // the look at the logs right after the click
        std::ofstream(character / "Playershoplog.html", std::ios::binary | std::ios::app)
            << "sold " << entry + 1 << "\n";
        Lines shown{"sold 100", "sold 1"};
        if (entry == 1) {
            shown.push_back("sold 2");
        }
        ASSERT_TRUE(showsSoon(shown));
    }
}

// The game folder, or its Prefs folder, that goes away while a character or "Alle" is shown:
// the view says so in a line of its own, the amounts show that none can be formed, no box
// opens; when the folder is back, the view follows it again without a click.
TEST_F(LiveView, AGameFolderThatGoesAwayIsNamedAndFollowedWhenItIsBack) {
    namespace fs = std::filesystem;
    const std::string missingGame =
        "Das Anarchy Online Verzeichnis " + gameDir() + " wurde nicht gefunden";
    const std::string missingPrefs =
        "Im Anarchy Online Verzeichnis " + gameDir() + " wurde der Ordner Prefs nicht gefunden";
    const struct Case {
        const char* name;
        fs::path (*folder)(const fs::path& game);  // what goes away and comes back
        bool removed;                              // removed and made again, else renamed
        std::string line;
    } cases[] = {
        {"the game folder renamed", [](const fs::path& game) { return game; }, false, missingGame},
        {"the game folder removed", [](const fs::path& game) { return game; }, true, missingGame},
        {"Prefs renamed", [](const fs::path& game) { return game / "Prefs"; }, false, missingPrefs},
        {"Prefs removed", [](const fs::path& game) { return game / "Prefs"; }, true, missingPrefs},
    };
    for (const Case& c : cases) {
        for (const int entry : {1, 2}) {
            SCOPED_TRACE(std::string(c.name) + (entry == 1 ? ", a character" : ", Alle"));
            form.reset();
            fs::remove_all(dir.path() / "game");
            fs::remove_all(dir.path() / "away");
            fs::remove_all(dir.path() / "bin");
            openShop();
            click(entry);
            ASSERT_EQ(viewLines(), (Lines{"sold 100", "sold 20"}));
            const fs::path folder = c.folder(dir.path() / "game");
#ifdef _WIN32
            int removals = 0;  // each removal's own place in the bin
#endif
            const auto goAway = [&] {
                if (!c.removed) {
                    fs::rename(folder, dir.path() / "away");
                    return;
                }
#ifdef _WIN32
                // Deleting in Explorer moves the folder to the recycle bin; a delete proper of
                // folders that are still watched never ends under Wine.
                fs::create_directories(dir.path() / "bin");
                fs::rename(folder, dir.path() / "bin" / std::to_string(++removals));
#else
                fs::remove_all(folder);
#endif
            };
            const auto comeBack = [&] {
                if (c.removed) {
                    addCharacter("acc", "Idle");
                    addCharacter("acc", "Seller");
                    addShopLog("acc", "Seller", "sold 100\nsold 20\n");
                } else {
                    fs::rename(dir.path() / "away", folder);
                }
            };
            goAway();
            ASSERT_TRUE(showsSoon({c.line}));
            EXPECT_EQ(amounts(), (Lines{"- Credits", "- Credits", "- Credits"}));
            form->SpinOrgsteuer->setValue(20);
            EXPECT_EQ(amounts(), (Lines{"- Credits", "- Credits", "- Credits"}));
            form->SpinOrgsteuer->setValue(10);
            comeBack();
            ASSERT_TRUE(showsSoon({"sold 100", "sold 20"}));
            EXPECT_EQ(amounts(), (Lines{"120 Credits", "12 Credits", "108 Credits"}));
            EXPECT_EQ(added(), (std::vector<bool>{false, false}));  // no new sales
            append("Seller", "sold 3\n");
            ASSERT_TRUE(showsSoon({"sold 100", "sold 20", "sold 3"}));
            EXPECT_EQ(added(), (std::vector<bool>{false, false, true}));

            // A click while the folder is away says the same, for any entry.
            goAway();
            ASSERT_TRUE(showsSoon({c.line}));
            click(0);
            EXPECT_EQ(viewLines(), (Lines{c.line}));
            click(entry);
            EXPECT_EQ(viewLines(), (Lines{c.line}));
            EXPECT_EQ(amounts(), (Lines{"- Credits", "- Credits", "- Credits"}));
            comeBack();
            ASSERT_TRUE(showsSoon(c.removed ? Lines{"sold 100", "sold 20"}
                                            : Lines{"sold 100", "sold 20", "sold 3"}));
            EXPECT_TRUE(dialogs.messages.empty());
            EXPECT_TRUE(dialogs.errors.empty());
        }
    }
}

// The open overview counts what the view counts, as the view follows the logs: the same lines,
// the same total, a line still without its end left out as there, a new log as a new row.
TEST_F(LiveView, TheOpenOverviewFollowsTheView) {
    for (const int entry : {1, 2}) {
        SCOPED_TRACE(entry == 1 ? "a character" : "Alle");
        form.reset();
        std::filesystem::remove_all(dir.path() / "game");
        openShop();
        click(entry);
        form->Uebersicht1->trigger();
        ASSERT_TRUE(overviewBuilt());
        const OverviewModel& model = form->overviewWindow().model();
        ASSERT_EQ(model.overview().total, 120);
        append("Seller", "sold 3\nsold 4");
        ASSERT_TRUE(showsSoon({"sold 100", "sold 20", "sold 3"}));
        EXPECT_EQ(model.overview().rows[1].lines, 3);
        EXPECT_EQ(model.overview().rows[1].total, 123);
        EXPECT_EQ(model.overview().total, 123);
        EXPECT_EQ(model.overview().lines, 3);
        append("Seller", "\n");
        ASSERT_TRUE(showsSoon({"sold 100", "sold 20", "sold 3", "sold 4"}));
        EXPECT_EQ(model.overview().total, 127);
        if (entry == 2) {
            addShopLog("acc", "Idle", "idle 5\n");
            ASSERT_TRUE(showsSoon({"idle 5", "sold 100", "sold 20", "sold 3", "sold 4"}));
            ASSERT_TRUE(overviewBuilt());  // a new log: built afresh
            EXPECT_EQ(model.overview().rows[0].total, 5);
            EXPECT_EQ(model.overview().total, 132);
            EXPECT_EQ(income(), "132 Credits");
        }
    }
}

// A run of digits too large for a sum: the error box tells it once per view, the amounts show
// that no sum can be formed (never another view's figures), and the overview opens with the
// row marked and left out of "Gesamt".
TEST_F(LiveView, ARunTooLargeShowsNoAmountsAndTheBoxOncePerView) {
    const QString message = "'2147483648' is not a valid integer value.";
    const Lines none{"- Credits", "- Credits", "- Credits"};
    addCharacter("acc", "Zed");
    addShopLog("acc", "Zed", "zed 500\n");
    openShop();
    click(1);
    ASSERT_EQ(amounts(), (Lines{"120 Credits", "12 Credits", "108 Credits"}));
    append("Seller", "big 2147483648\n");
    ASSERT_TRUE(showsSoon({"sold 100", "sold 20", "big 2147483648"}));
    EXPECT_EQ(dialogs.errors, std::vector<QString>{message});
    EXPECT_EQ(amounts(), none);
    append("Seller", "bigger 9999999999\n");
    ASSERT_TRUE(showsSoon({"sold 100", "sold 20", "big 2147483648", "bigger 9999999999"}));
    form->SpinOrgsteuer->setValue(20);
    EXPECT_EQ(dialogs.errors.size(), 1u);
    EXPECT_EQ(amounts(), none);

    click(2);  // Zed
    EXPECT_EQ(amounts(), (Lines{"500 Credits", "100 Credits", "400 Credits"}));
    click(1);  // another view: the box once more
    EXPECT_EQ(dialogs.errors, (std::vector<QString>{message, message}));
    EXPECT_EQ(amounts(), none);
    click(3);  // "Alle"
    EXPECT_EQ(dialogs.errors.size(), 3u);
    EXPECT_EQ(amounts(), none);

    form->Uebersicht1->trigger();
    ASSERT_TRUE(overviewBuilt());
    OverviewWindow& overview = form->overviewWindow();
    ASSERT_TRUE(overview.isVisible());
    const QAbstractItemModel* table = overview.table()->model();
    EXPECT_EQ(table->index(1, OverviewModel::kName).data().toString(), "Seller *");
    EXPECT_EQ(table->index(1, OverviewModel::kIncome).data().toString(), "-");
    const QAbstractItemModel* total = overview.totalRow()->model();
    EXPECT_EQ(total->index(0, OverviewModel::kName).data().toString(), "Gesamt");
    EXPECT_EQ(total->index(0, OverviewModel::kIncome).data().toString(), "500");
    EXPECT_EQ(overview.note(),
              QString::fromUtf8("* Seller: Eine Zahl ist zu groß für die Summe ('2147483648' is "
                                "not a valid integer value); nicht in „Gesamt“ enthalten."));
    EXPECT_EQ(dialogs.errors.size(), 3u);
}

// Lines appended to one log while another log is replaced by a file that cannot be read for a
// while (held by another program): they show at once, and once that file can be read, the view
// shows what a click shows, whichever log the next change is in.
TEST_F(LiveView, LinesOfOneLogStayWhileAnotherCannotBeReadAgain) {
    // Reading a file whose path holds `locked` fails.
    struct Locked : ForwardingFileSystem {
        std::string locked;
        void check(std::string_view path) const {
            if (!locked.empty() && path.find(locked) != std::string_view::npos) {
                throw cannotOpenFile(path, "The file is in use");
            }
        }
        std::string readFile(std::string_view path) const override {
            check(path);
            return base().readFile(path);
        }
        FilePart readFileFrom(std::string_view path, std::uint64_t offset,
                              std::uint64_t most) const override {
            check(path);
            return base().readFileFrom(path, offset, most);  // with the file's identity
        }
    } fs;
    const WindowGoesFirst windowFirst{form};
    addCharacter("acc", "Seller");
    addCharacter("acc", "Zed");
    addShopLog("acc", "Seller", "sold 100\n");
    addShopLog("acc", "Zed", "zed 20\n");
    writeLaterStart();
    open(fs);
    showActive();
    click(2);
    ASSERT_EQ(viewLines(), (Lines{"sold 100", "zed 20"}));
    QTest::qWait(0);  // the look at the logs right after the click

    fs.locked = "Zed";
    std::ofstream(logOf("Zed").string() + ".new", std::ios::binary) << "zed 20\nzed 1\n";
    std::filesystem::rename(logOf("Zed").string() + ".new", logOf("Zed"));
    append("Seller", "sold 5\n");
    ASSERT_TRUE(showsSoon({"sold 100", "sold 5", "zed 20"}));
    EXPECT_EQ(income(), "125 Credits");

    fs.locked.clear();
    append("Seller", "sold 7\n");
    ASSERT_TRUE(showsSoon({"sold 100", "sold 5", "sold 7", "zed 20", "zed 1"}));
    EXPECT_EQ(income(), "133 Credits");
    EXPECT_TRUE(dialogs.errors.empty());
}

// A log rewritten in place at the same size, before the last bytes an append is checked by:
// that log alone is read again, in the middle of "Alle", and the view shows its new lines.
TEST_F(LiveView, ALogRewrittenAtTheSameSizeIsReadAgainAlone) {
    // Counts the whole reads of each file.
    struct Reads : ForwardingFileSystem {
        mutable std::map<std::string, int, std::less<>> whole;
        std::size_t readFileInto(std::string_view path, ReadBuffer& into) const override {
            ++whole[std::filesystem::path(std::string(path)).parent_path().filename().string()];
            return FileSystem::readFileInto(path, into);
        }
        FilePart readFileFrom(std::string_view path, std::uint64_t offset,
                              std::uint64_t most) const override {
            return base().readFileFrom(path, offset, most);  // with the file's identity
        }
    } fs;
    const WindowGoesFirst windowFirst{form};
    const std::string filler(70, '.');
    addCharacter("acc", "Seller");
    addCharacter("acc", "Zed");
    addShopLog("acc", "Seller", "sold 100\n" + filler + "\nsold 20\n");
    addShopLog("acc", "Zed", "zed 500\n");
    writeLaterStart(kNoHistory);  // the whole reads counted are the view's
    open(fs);
    showActive();
    click(2);
    ASSERT_EQ(viewLines(), (Lines{"sold 100", filler, "sold 20", "zed 500"}));
    QTest::qWait(0);  // the look at the logs right after the click
    fs.whole.clear();
    std::fstream(logOf("Seller"), std::ios::in | std::ios::out | std::ios::binary) << "sold 900";
    // Another change time however quickly the test runs.
    std::filesystem::last_write_time(
        logOf("Seller"),
        std::filesystem::last_write_time(logOf("Seller")) + std::chrono::seconds(2));
    ASSERT_TRUE(showsSoon({"sold 900", filler, "sold 20", "zed 500"}));
    EXPECT_EQ(income(), "1,420 Credits");
    EXPECT_EQ(fs.whole, (std::map<std::string, int, std::less<>>{{"Seller", 1}}));
    append("Seller", "sold 3\n");
    ASSERT_TRUE(showsSoon({"sold 900", filler, "sold 20", "sold 3", "zed 500"}));
    EXPECT_EQ(fs.whole, (std::map<std::string, int, std::less<>>{{"Seller", 1}}));
}

TEST_F(LiveView, ABurstOfWritesGivesOneOrAFewUpdates) {
    openShop();
    click(1);
    QTest::qWait(0);  // the look at the log right after the click
    QSignalSpy reports(&form->logWatcher(), &LogWatcher::changed);
    {
        std::ofstream out(logOf("Seller"), std::ios::binary | std::ios::app);
        for (int i = 0; i < 1000; ++i) {
            out << "sale\n" << std::flush;  // a write of its own each
        }
    }
    Lines expected{"sold 100", "sold 20"};
    expected.insert(expected.end(), 1000, "sale");
    ASSERT_TRUE(showsSoon(expected));
    EXPECT_EQ(income(), "120 Credits");
    EXPECT_LE(reports.count(), 10);
}

TEST_F(LiveView, AViewAtItsEndStaysThereAndASelectionStays) {
    std::string many;
    for (int i = 0; i < 200; ++i) {
        many += "line " + std::to_string(i) + "\n";
    }
    addCharacter("acc", "Busy");
    addShopLog("acc", "Busy", many);
    writeLaterStart();
    open();
    showActive();
    click(0);
    LogView* view = form->MemoPlayershoplog;
    view->setFocus();
    QTest::keyClick(view, Qt::Key_End, Qt::ControlModifier);
    ASSERT_TRUE(view->atEnd());
    const int top = view->topLine();
    QTest::keyClick(view, Qt::Key_A, Qt::ControlModifier);
    const QString selected = view->selectedText();
    append("Busy", "line 200\nline 201\n");
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->logLines().size() == 202; }, kWaitMs));
    EXPECT_TRUE(view->atEnd());
    EXPECT_EQ(view->topLine(), top + 2);
    EXPECT_EQ(view->selectedText(), selected);

    // A view scrolled elsewhere keeps its top line.
    QTest::keyClick(view, Qt::Key_Home, Qt::ControlModifier);
    append("Busy", "line 202\n");
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->logLines().size() == 203; }, kWaitMs));
    EXPECT_EQ(view->topLine(), 0);
    EXPECT_FALSE(view->atEnd());
}

TEST_F(LiveView, SwitchedOffTheViewFollowsNothingAndTheSwitchIsSaved) {
    openShop();
    EXPECT_TRUE(form->AutomatischAktualisieren1->isChecked());
    click(1);
    form->AutomatischAktualisieren1->trigger();
    EXPECT_FALSE(form->AutomatischAktualisieren1->isChecked());
    EXPECT_FALSE(form->logWatcher().watching());
    append("Seller", "sold 3\n");
    click(1);  // a click reads the log as it is, and still follows nothing
    EXPECT_EQ(viewLines(), (Lines{"sold 100", "sold 20", "sold 3"}));
    EXPECT_FALSE(form->logWatcher().watching());
    append("Seller", "sold 4\n");
    // Switched on again, what was written meanwhile shows.
    form->AutomatischAktualisieren1->trigger();
    ASSERT_TRUE(showsSoon({"sold 100", "sold 20", "sold 3", "sold 4"}));
    form->AutomatischAktualisieren1->trigger();
    form->close();
    // The file's own line ends (the test wrote it with LF) continue in the new section.
    EXPECT_NE(settingsText().find("[Ledgerwick]\nAktualisieren=0\n"), std::string::npos);

    form.reset();
    open();
    EXPECT_FALSE(form->AutomatischAktualisieren1->isChecked());
    click(1);
    EXPECT_FALSE(form->logWatcher().watching());
}

TEST_F(LiveView, AFileWithoutTheSwitchReadsAsOnAndKeepsItsKeys) {
    openShop();
    const std::string before = settingsText();
    EXPECT_TRUE(form->AutomatischAktualisieren1->isChecked());
    form->close();
    EXPECT_EQ(settingsText().find("Ledgerwick"), std::string::npos);
    EXPECT_NE(before, settingsText());  // the close wrote its keys
}

}  // namespace
}  // namespace lw::test
