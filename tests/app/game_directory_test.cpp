// Choosing the game directory: at the first start and through the menu.
#include <algorithm>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QListWidget>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include "app/log_view.h"
#include "app/qt_dialog_service.h"
#include "app/window_fixture.h"
#include "support/faulty_file_system.h"

namespace lw::test {
namespace {

using GameDirectory = WindowTest;

QString exeIn(const std::string& folder) {
    return QString::fromStdString(folder + "Anarchy.exe");
}

TEST_F(GameDirectory, FirstRunPickIsStoredAtOnceAndScanned) {
    addCharacter("acc1", "Char11111111");
    dialogs.picks.push_back(exeIn(gameDir()));
    open();
    EXPECT_EQ(form->AODir, gameDir());
    EXPECT_EQ(settingsText(), createdText("[AnarchyOnline]\nVerzeichnis=" + gameDir() + "\n"));
    EXPECT_EQ(entries(), (std::vector<std::string>{"Char11111111", "Alle"}));
    EXPECT_EQ(dialogs.messages.size(), 1u);
}

// Game folders copied together on a file system that tells case apart: the list, a click and
// "Alle" all take the characters and logs of "Prefs", the game's own spelling.
#ifndef _WIN32
TEST_F(GameDirectory, PrefsBesideLowerCasePrefsListClickAndAlleTakePrefs_OnPosix) {
    addCharacter("acc", "Upper");
    addShopLog("acc", "Upper", "upper 1\n");
    dir.write("game/prefs/acc/Lower/prefs.xml");
    dir.write("game/prefs/acc/Lower/Playershoplog.html", "lower 2\n");
    writeLaterStart();
    open();
    EXPECT_EQ(entries(), (std::vector<std::string>{"Upper", "Alle"}));
    click(0);
    EXPECT_EQ(viewLines(), std::vector<std::string>{"upper 1"});
    click(1);
    EXPECT_EQ(viewLines(), std::vector<std::string>{"upper 1"});
}
#endif

// With writesLeft at 0 the fault file system refuses the first write, which is the storing of the
// first-run pick; the pick must then not stay in the window, so the directory stays empty, no
// characters are listed and exactly one error about the write is shown.
TEST_F(GameDirectory, FailingFirstRunWriteLeavesNoDirectory) {
    addCharacter("acc1", "Char1");
    dialogs.picks.push_back(exeIn(gameDir()));
    FaultyFileSystem fs;
    const WindowGoesFirst windowFirst{form};
    fs.writesLeft = 0;
    open(fs);
    ASSERT_EQ(dialogs.errors.size(), 1u);
    EXPECT_TRUE(dialogs.errors[0].startsWith("Unable to write to "));
    EXPECT_EQ(form->AODir, "");
    EXPECT_EQ(form->ListChars->count(), 0);
}

// Two empty picks are queued: the first cancels the first-run dialog, the second cancels the
// menu's dialog while still no directory is set, which is the only case that gets the message.
TEST_F(GameDirectory, MenuCancelSaysSoOnlyWithoutADirectory) {
    dialogs.picks.push_back(QString());
    dialogs.picks.push_back(QString());
    open();  // first run, cancelled
    dialogs.messages.clear();
    form->AnarchyOnlineVerzeichnis1->trigger();
    EXPECT_EQ(dialogs.messages,
              std::vector<QString>{QString::fromUtf8(
                  "Es ist noch kein Anarchy Online-Verzeichnis festgelegt worden.")});

    // The second half uses a fresh window over a settings file that names the game folder; a
    // cancel there must say nothing and keep the stored folder.
    form.reset();
    writeLaterStart();
    open();
    dialogs.messages.clear();
    dialogs.picks.push_back(QString());
    form->AnarchyOnlineVerzeichnis1->trigger();
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(form->AODir, gameDir());
}

// Old1 is stored as the first section under the name Veteran; Old2 lives in both folders and New1
// only in "other".
TEST_F(GameDirectory, SecondDirectoryKeepsKnownCharactersAheadAndTheViewAsItWas) {
    addCharacter("acc", "Old1");
    addCharacter("acc", "Old2");
    addShopLog("acc", "Old1", "sold 5\r\n");
    dir.write("other/Prefs/acc/New1/prefs.xml");
    dir.write("other/Prefs/acc/Old2/prefs.xml");
    writeLaterStart("[Charcount]\nChars=1\n[Char1]\nChars=Old1,acc,Veteran\n");
    open();
    click(0);
    const std::vector<std::string> shown = viewLines();

    const std::string other = (dir.path() / "other" / "").string();
    dialogs.picks.push_back(exeIn(other));
    form->AnarchyOnlineVerzeichnis1->trigger();
    EXPECT_EQ(form->AODir, other);
    // Known characters stay ahead in their old order, Veteran even though "other" has no Old1, and
    // only New1 is appended before "Alle".
    EXPECT_EQ(entries(), (std::vector<std::string>{"Veteran", "Old2", "New1", "Alle"}));
    // The selection is dropped, yet the log view keeps what it showed and SelIndex stays 0.
    EXPECT_TRUE(form->ListChars->selectedItems().isEmpty());
    EXPECT_EQ(viewLines(), shown);
    EXPECT_EQ(form->SelIndex, 0);
    // Nothing is written until the window closes.
    EXPECT_EQ(settingsText().find(other), std::string::npos);

    // Picking the same folder again must not add anyone twice: three characters before, three
    // after.
    dialogs.picks.push_back(exeIn(other));
    form->AnarchyOnlineVerzeichnis1->trigger();
    EXPECT_EQ(form->CharCount, 3);
}

// Only one pick is queued; the nested trigger in the timer must not open a second dialog while the
// scan started below is running.
TEST_F(GameDirectory, CloseAndAnotherPickWaitForTheRunningScan) {
    addCharacter("acc", "First");
    writeLaterStart();
    open();
    showActive();
    addCharacter("acc", "Second");
    // Both arrive while the scan lets waiting events run.
    QTimer::singleShot(0, form.get(), [this] {
        form->AnarchyOnlineVerzeichnis1->trigger();
        // The close asked for during the scan is held back, so the window is still visible here;
        // it runs only after the scan, at the processEvents below.
        form->close();
        EXPECT_TRUE(form->isVisible());
    });
    dialogs.picks.push_back(exeIn(gameDir()));
    form->AnarchyOnlineVerzeichnis1->trigger();
    EXPECT_EQ(dialogs.dialogOpenings, 1);
    EXPECT_EQ(entries(), (std::vector<std::string>{"First", "Second", "Alle"}));
    QCoreApplication::processEvents();
    EXPECT_FALSE(form->isVisible());
    // The saved list holds Second, which exists only because the scan ran to its end before the
    // close saved.
    EXPECT_NE(settingsText().find("Chars=Second,acc,\n"), std::string::npos);
}

TEST_F(GameDirectory, BusyCursorShowsWhileTheScanRuns) {
    addCharacter("acc", "First");
    writeLaterStart();
    open();
    ASSERT_EQ(QGuiApplication::overrideCursor(), nullptr);
    std::optional<Qt::CursorShape> during;
    // Runs while the scan lets waiting events run.
    QTimer::singleShot(0, form.get(), [&] {
        const QCursor* cursor = QGuiApplication::overrideCursor();
        // No override cursor is recorded as an arrow, so a missing cursor fails the check just as
        // a wrong shape does.
        during = cursor ? cursor->shape() : Qt::ArrowCursor;
    });
    dialogs.picks.push_back(exeIn(gameDir()));
    form->AnarchyOnlineVerzeichnis1->trigger();
    EXPECT_EQ(during, Qt::BusyCursor);
    // After the scan the override cursor is removed again, not left on the stack.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

// A typed folder that does not exist is taken as given: the directory is set, the list holds only
// "Alle" and no error is shown.
TEST_F(GameDirectory, TypedNamesThatDoNotExistAreTaken) {
    writeLaterStart();
    open();
    const std::string nowhere = (dir.path() / "no" / "such" / "").string();
    dialogs.picks.push_back(exeIn(nowhere));
    form->AnarchyOnlineVerzeichnis1->trigger();
    EXPECT_EQ(form->AODir, nowhere);
    EXPECT_EQ(entries(), std::vector<std::string>{"Alle"});
    EXPECT_TRUE(dialogs.errors.empty());
}

// Typing part of a name opens the file dialog's suggestion box; typing the rest and Return
// close the dialog, and the box with it: left open, it floated over the window and swallowed
// the next click. The real dialog, driven by keys as the system delivers them.
TEST_F(GameDirectory, SuggestionBoxClosesWithTheDialog) {
    addCharacter("acc", "Char1");
    addShopLog("acc", "Char1", "sold 7\n");
    dir.write("game/Anarchy.exe");
    dir.write("game/Anarchy.ini");
    writeLaterStart();
    // The real dialog service replaces the scripted picks, so the window is built here over the
    // exe folder and the platform file system instead of through open().
    QtDialogService realDialogs;
    dir.mkdir("exe");
    form = std::make_unique<TForm1>(realDialogs, QString::fromStdString(exeFolder()),
                                    platformFileSystem());
    showActive();
    QFileDialog* dialog = form->OpenDialog1;
    // Anarchy.exe and Anarchy.ini both start with "Ana", so the completer has names to offer for
    // the partial name typed below.
    dialog->setDirectory(QString::fromStdString(gameDir()));
    const auto popupShown = [] {
        const QWidgetList windows = QApplication::topLevelWidgets();
        return std::ranges::any_of(windows, [](const QWidget* w) {
            return w->windowType() == Qt::Popup && w->isVisible();
        });
    };
    const auto type = [dialog](const char* keys) {
        for (const char* key = keys; *key != '\0'; ++key) {
            QTest::keyClick(dialog->windowHandle(), *key);
        }
    };
    bool suggested = false;
    bool shownAtReturn = false;
    // The timer fires once the modal dialog runs its own event loop inside the trigger further
    // down.
    QTimer::singleShot(0, dialog, [&] {
        QApplication::setActiveWindow(dialog);  // keys reach the name box only then
        if (!QTest::qWaitForWindowActive(dialog)) {
            // If the dialog never becomes active, rejecting it lets the trigger return, and the
            // assertion below then fails with its own message.
            dialog->reject();
            return;
        }
        type("Ana");
        suggested = QTest::qWaitFor(popupShown);
        type("rchy.exe");
        shownAtReturn = popupShown();
        QTest::keyClick(dialog->windowHandle(), Qt::Key_Return);
    });
    form->AnarchyOnlineVerzeichnis1->trigger();
    // Both flags are needed: the box must have opened on the partial name and still be open when
    // Return was pressed, or the check after the close proves nothing.
    ASSERT_TRUE(suggested && shownAtReturn) << "the suggestion box was not open";
    EXPECT_EQ(form->AODir, gameDir());
    QCoreApplication::processEvents();
    EXPECT_FALSE(popupShown());
    // The click after the close must reach the list and show the log, which a leftover box would
    // have swallowed.
    click(0);
    EXPECT_EQ(viewLines(), std::vector<std::string>{"sold 7"});
}

TEST_F(GameDirectory, NextOpeningStartsAtTheLastPick) {
    addCharacter("acc", "Char1");
    writeLaterStart();
    open();
    dialogs.picks.push_back(exeIn(gameDir()));
    form->AnarchyOnlineVerzeichnis1->trigger();
    // The dialog names paths with "/" on every system.
    EXPECT_EQ(QDir::toNativeSeparators(form->OpenDialog1->directory().absolutePath() + "/"),
              QString::fromStdString(gameDir()));
    // The dialog also keeps the picked file as its selection, one file and no more.
    ASSERT_EQ(form->OpenDialog1->selectedFiles().size(), 1);
    EXPECT_EQ(QDir::toNativeSeparators(form->OpenDialog1->selectedFiles().constFirst()),
              exeIn(gameDir()));
}

// Linux allows line breaks in names; the settings file keeps one value a line, so such a
// folder could never be stored and would make every close fail.
#ifndef _WIN32
TEST_F(GameDirectory, FoldersWithALineBreakAreSkippedOrRefused_OnPosix) {
    // Character and account folders with a line break are left out of the scan: only Good is
    // listed, neither Bad\nChar nor the characters of Bad\rAcc.
    addCharacter("acc", "Good");
    addCharacter("acc", "Bad\nChar");
    addCharacter("Bad\rAcc", "Char1");
    writeLaterStart();
    open();
    EXPECT_EQ(entries(), (std::vector<std::string>{"Good", "Alle"}));

    // Each picked folder holds a character, yet the pick is refused with the message, and the old
    // folder and list stay as they were.
    for (const char* name : {"new\nline", "carriage\rreturn"}) {
        SCOPED_TRACE(name);
        const std::string picked = (dir.path() / name / "").string();
        dir.write(std::string(name) + "/Prefs/acc/Other/prefs.xml");
        dialogs.messages.clear();
        dialogs.picks.push_back(exeIn(picked));
        form->AnarchyOnlineVerzeichnis1->trigger();
        EXPECT_EQ(dialogs.messages,
                  std::vector<QString>{QString::fromUtf8(
                      "Der Name dieses Verzeichnisses enthält einen Zeilenumbruch und kann nicht "
                      "gespeichert werden, bitte wählen Sie ein anderes Verzeichnis aus")});
        EXPECT_EQ(form->AODir, gameDir());
        EXPECT_EQ(entries(), (std::vector<std::string>{"Good", "Alle"}));
    }
    // The close must succeed and store the old game folder, since the refused names never reached
    // the settings.
    EXPECT_TRUE(form->close());
    EXPECT_TRUE(dialogs.errors.empty());
    EXPECT_NE(settingsText().find("Verzeichnis=" + gameDir() + "\n"), std::string::npos);
    EXPECT_NE(settingsText().find("Chars=Good,acc,"), std::string::npos);
}
#endif

// On Windows the top folder of a drive keeps its backslash, and one more is appended.
TEST_F(GameDirectory, PickInTheTopFolder) {
    writeLaterStart();
    open();
#ifdef _WIN32
    dialogs.picks.push_back(QStringLiteral("D:/Anarchy.exe"));
    // The escaped literal holds the drive letter, the colon and two backslashes: the top folder's
    // own one and the one appended to every folder.
    const std::string top = "D:\\\\";
#else
    dialogs.picks.push_back(QStringLiteral("/Anarchy.exe"));
    // Elsewhere the top folder is a lone "/", with no second separator appended.
    const std::string top = "/";
#endif
    form->AnarchyOnlineVerzeichnis1->trigger();
    EXPECT_EQ(form->AODir, top);
}

}  // namespace
}  // namespace lw::test
