// The start-up sequence, the close sequence and what they leave in the settings file.
#include <functional>
#include <set>

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include "app/spin_edit.h"
#include "app/window_fixture.h"
#include "core/settings_location.h"
#include "core/text_encoding.h"
#include "support/faulty_file_system.h"

#ifndef _WIN32
#include "support/immutable.h"
#endif

namespace lw::test {
namespace {

const QString kNoDirYet = QString::fromUtf8(
    "Sie haben noch kein Anarchy Online Verzeichnis ausgewählt, bitte holen Sie das nach");

std::string paddedZero() {
    return std::string(99, ' ') + "0 Credits";
}

std::string caption(const QLabel* label) {
    return label->text().toStdString();
}

using StartUp = WindowTest;

TEST_F(StartUp, NoSettingsFileIsAFirstRunAndACancelLeavesEverythingEmpty) {
    dialogs.picks.push_back(QString());
    open();
    ASSERT_EQ(dialogs.messages.size(), 2u);
    EXPECT_EQ(dialogs.messages[0],
              QString::fromUtf8("Bitte wählen Sie das Anarchy Online Verzeichnis aus"));
    EXPECT_EQ(dialogs.messages[1],
              QString::fromUtf8("Sie haben kein Verzeichnis angegeben, bitte wählen sie über "
                                "den Punkt Optionen ein Verzeichnis aus"));
    EXPECT_EQ(form->ListChars->count(), 0);
    EXPECT_EQ(form->SpinOrgsteuer->text(), "0");
    for (const QLabel* l : {form->LEinnahmen, form->LAndieorg, form->LGewinn}) {
        EXPECT_EQ(caption(l), "0 Credits");
    }
    EXPECT_EQ(settingsText(), "<missing>");  // a cancelled pick writes nothing

    form->Beenden1->trigger();
    EXPECT_EQ(settingsText(),
              createdText("[ProgrammIntern]\nFirstrun=0\n[Charcount]\nChars=0\n[AnarchyOnline]\n"
                          "Orgsteuer=0\nVerzeichnis=\n"));

    form.reset();
    dialogs.messages.clear();
    open();
    EXPECT_EQ(dialogs.messages, std::vector<QString>{kNoDirYet});
    EXPECT_EQ(dialogs.dialogOpenings, 1);
    EXPECT_EQ(form->ListChars->count(), 0);
}

TEST_F(StartUp, LaterStartReadsRosterNamesAndRateAndWritesThemBackInOrder) {
    addCharacter("acc1", "Char11111111");
    writeLaterStart(
        "Orgsteuer=25\n[Charcount]\nChars=2\n[Char1]\nChars=Char11111111,acc1,\n"
        "[Char2]\nChars=Gone,acc2,Bob, the seller\n");
    open();
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_TRUE(dialogs.errors.empty());
    EXPECT_EQ(entries(), (std::vector<std::string>{"Char11111111", "Bob, the seller", "Alle"}));
    EXPECT_EQ(form->OrgTaxPercent, 25);
    EXPECT_EQ(form->SpinOrgsteuer->text(), "25");
    // The rate changed the field's text, so the amounts were computed for the empty view.
    for (const QLabel* l : {form->LEinnahmen, form->LAndieorg, form->LGewinn}) {
        EXPECT_EQ(caption(l), paddedZero());
    }

    form->Beenden1->trigger();
    EXPECT_EQ(settingsText(),
              "[ProgrammIntern]\nFirstrun=0\n[AnarchyOnline]\nVerzeichnis=" + gameDir() +
                  "\nOrgsteuer=25\n[Charcount]\nChars=2\n[Char1]\nChars=Char11111111,acc1,\n"
                  "[Char2]\nChars=Gone,acc2,Bob, the seller\n");
}

TEST_F(StartUp, StoredRatesOutsideTheRangeUseWhatTheFieldShows) {
    struct Case {
        const char* stored;
        const char* shown;
        int rate;
        bool recomputed;
    };
    const Case cases[] = {
        {"0", "0", 0, false},
        {"20", "20", 20, true},
        {"150", "100", 100, true},
        {"-5", "0", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        writeLaterStart(std::string("Orgsteuer=") + c.stored + "\n");
        open();
        EXPECT_EQ(form->SpinOrgsteuer->text().toStdString(), c.shown);
        EXPECT_EQ(form->OrgTaxPercent, c.rate);
        EXPECT_EQ(caption(form->LGewinn), c.recomputed ? paddedZero() : "0 Credits");
        EXPECT_TRUE(dialogs.errors.empty());
        form.reset();
    }
}

TEST_F(StartUp, StoredRateWithoutGameDirectoryGivesZeroAmountsWithoutError) {
    writeSettings("[ProgrammIntern]\nFirstrun=0\n[AnarchyOnline]\nVerzeichnis=\nOrgsteuer=20\n");
    open();
    EXPECT_EQ(dialogs.messages, std::vector<QString>{kNoDirYet});
    EXPECT_TRUE(dialogs.errors.empty());
    EXPECT_EQ(form->OrgTaxPercent, 20);
    EXPECT_EQ(caption(form->LEinnahmen), paddedZero());
}

TEST_F(StartUp, ErrorsEndTheSequenceAndTheWindowStillOpens) {
    struct Case {
        const char* name;
        const char* extra;
        const char* error;
        std::size_t listCount;
        const char* spin;
    };
    const Case cases[] = {
        {"bad count", "Orgsteuer=30\n[Charcount]\nChars=abc\n",
         "'abc' is not a valid integer value.", 0, "0"},
        {"bad rate", "Orgsteuer=1.5\n", "'1.5' is not a valid integer value.", 1, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeLaterStart(c.extra);
        open();
        EXPECT_EQ(dialogs.errors, std::vector<QString>{QString::fromUtf8(c.error)});
        EXPECT_EQ(static_cast<std::size_t>(form->ListChars->count()), c.listCount);
        EXPECT_EQ(form->SpinOrgsteuer->text().toStdString(), c.spin);
        EXPECT_EQ(form->OrgTaxPercent, 0);
        form.reset();
        dialogs.errors.clear();
    }
}

TEST_F(StartUp, DamagedCharacterLinesAreReadAsFarAsTheyGo) {
    writeLaterStart(
        "Orgsteuer=5\n[Charcount]\nChars=4\n[Char1]\nChars=Alpha\n[Char2]\nChars=,acc,Nobody\n"
        "[Char4]\nChars=Delta,acc2\n");
    open();
    EXPECT_TRUE(dialogs.errors.empty());
    EXPECT_EQ(entries(), (std::vector<std::string>{"Alpha", "Delta", "Alle"}));
    EXPECT_EQ(form->CharCount, 2);
    EXPECT_EQ(form->OrgTaxPercent, 5);
}

TEST_F(StartUp, FirstRunPickIsWrittenAndTheStoredRateStillRead) {
    addCharacter("acc1", "Char1");
    writeSettings("[ProgrammIntern]\nFirstrun=1\n[AnarchyOnline]\nOrgsteuer=20\n");
    dialogs.picks.push_back(QString::fromStdString(gameDir() + "Anarchy.exe"));
    open();
    EXPECT_EQ(settingsText(),
              "[ProgrammIntern]\nFirstrun=1\n[AnarchyOnline]\nOrgsteuer=20\n"
              "Verzeichnis=" +
                  gameDir() + "\n");
    EXPECT_EQ(entries(), (std::vector<std::string>{"Char1", "Alle"}));
    EXPECT_EQ(form->OrgTaxPercent, 20);
}

// A settings file saved as "Unicode" (UTF-16 with its byte order mark) is read whole and
// written back in UTF-16: no key is lost, no line is added in another encoding.
TEST_F(StartUp, UnicodeSettingsFileIsReadAndWrittenBackInUtf16) {
    addCharacter("acc1", "Char1");
    addCharacter("acc1", "Char2");
    const auto unicode = [](std::string_view utf8) {
        return "\xFF\xFE" + utf8ToUtf16(utf8, ByteOrder::kLittleEndian);
    };
    const std::string stored =
        "[ProgrammIntern]\r\nFirstrun=0\r\n[AnarchyOnline]\r\nVerzeichnis=" + gameDir() +
        "\r\nOrgsteuer=25\r\n[Charcount]\r\nChars=1\r\n[Char1]\r\n"
        "Chars=Char1,acc1,J\xC3\xB6rg\r\n";
    writeSettings(unicode(stored));
    open();
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_TRUE(dialogs.errors.empty());
    EXPECT_EQ(entries(), (std::vector<std::string>{"J\xC3\xB6rg", "Char2", "Alle"}));
    EXPECT_EQ(form->OrgTaxPercent, 25);

    form->Beenden1->trigger();
    std::string saved = stored;
    saved.replace(saved.find("Chars=1"), 7, "Chars=2");
    saved += "[Char2]\r\nChars=Char2,acc1,\r\n";
    EXPECT_EQ(settingsText(), unicode(saved));
}

TEST_F(StartUp, StartRemovesTheTemporaryFileOfAKilledClose) {
    writeLaterStart(kNoHistory);  // the folder's files are the settings' alone
    dir.write("exe/LedgerwickCfg.ini.x7Yz01.tmp", "[ProgrammIntern]\nFirst");
    dir.write("exe/LedgerwickCfg.ini.bak", "mine");
    open();
    EXPECT_EQ(namesIn(dir.path() / "exe"),
              (std::set<std::string>{"LedgerwickCfg.ini", "LedgerwickCfg.ini.bak"}));
}

class Close : public WindowTest {
  protected:
    // A later start with a new character found and a rate of 9 set since, on a disk that takes
    // no write (`fs`); the settings file as it was.
    std::string openOnFullDisk(FaultyFileSystem& fs) {
        addCharacter("acc", "Newbie");
        writeLaterStart("Orgsteuer=7\n");
        const std::string before = settingsText();
        open(fs);
        form->show();
        form->SpinOrgsteuer->setValue(9);
        fs.writesLeft = 0;
        return before;
    }
};

TEST_F(Close, CloseBoxAndMenuWriteTheSameFile) {
    writeLaterStart("Orgsteuer=7\n");
    open();
    form->Beenden1->trigger();
    const std::string byMenu = settingsText();
    form.reset();

    writeLaterStart("Orgsteuer=7\n");
    open();
    form->show();
    EXPECT_TRUE(form->close());
    EXPECT_EQ(settingsText(), byMenu);
}

// A rate typed outside the range and not yet left is saved as the field shows it once left,
// whichever way the window is closed. The close box and Alt+F4 reach the window as the
// system's close request, with the focus still in the field; the menu takes the focus.
TEST_F(Close, EveryWayToCloseSavesTheTypedRateAsTheFieldShowsIt) {
    const auto closeRequest = [](TForm1& window) {
        QCloseEvent request;
        QApplication::sendEvent(window.windowHandle(), &request);
    };
    const struct {
        const char* way;
        std::function<void(TForm1&)> close;
    } ways[] = {
        {"close box", closeRequest},
        {"Alt+F4",
         [&](TForm1& window) {
             QTest::keyClick(window.SpinOrgsteuer->lineEdit(), Qt::Key_F4, Qt::AltModifier);
             closeRequest(window);
         }},
        {"&Datei, &Beenden",
         [](TForm1& window) {
             QTest::keyClick(window.SpinOrgsteuer->lineEdit(), Qt::Key_D, Qt::AltModifier);
             ASSERT_EQ(QApplication::activePopupWidget(), window.D1);
             QTest::keyClick(window.D1, Qt::Key_B);
         }},
    };
    for (const auto& w : ways) {
        SCOPED_TRACE(w.way);
        writeLaterStart("Orgsteuer=10\n");
        open();
        showActive();
        form->SpinOrgsteuer->lineEdit()->setFocus();
        form->SpinOrgsteuer->lineEdit()->selectAll();
        QTest::keyClicks(form->SpinOrgsteuer->lineEdit(), "250");
        ASSERT_EQ(form->OrgTaxPercent, 250);
        w.close(*form);
        EXPECT_FALSE(form->isVisible());
        EXPECT_EQ(form->SpinOrgsteuer->text(), "100");
        EXPECT_EQ(form->OrgTaxPercent, 100);
        EXPECT_EQ(settingsText(), "[ProgrammIntern]\nFirstrun=0\n[AnarchyOnline]\nVerzeichnis=" +
                                      gameDir() + "\nOrgsteuer=100\n[Charcount]\nChars=0\n");
        form.reset();
    }
}

// The close is one replace of the file: when it fails, the file stays as it was, whole, and
// the window stays open; the next close saves everything.
TEST_F(Close, AFailingSaveKeepsTheWindowOpenAndTheFileWhole) {
    FaultyFileSystem fs;
    const WindowGoesFirst windowFirst{form};
    const std::string before = openOnFullDisk(fs);
    EXPECT_FALSE(form->close());
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(dialogs.errors, std::vector<QString>{QString::fromStdString("Unable to write to " +
                                                                          settingsPath() + ".")});
    EXPECT_EQ(settingsText(), before);

    fs.writesLeft = -1;  // the user closes again once the disk is back
    fs.writesTried = 0;
    EXPECT_TRUE(form->close());
    EXPECT_EQ(fs.writesTried, 1);
    EXPECT_EQ(settingsText(),
              "[ProgrammIntern]\nFirstrun=0\n[AnarchyOnline]\nVerzeichnis=" + gameDir() +
                  "\nOrgsteuer=9\n[Charcount]\nChars=1\n[Char1]\n"
                  "Chars=Newbie,acc,\n");
}

const QString kCloseUnsaved = QString::fromUtf8(
    "Die Einstellungen lassen sich nicht speichern. Ohne Speichern beenden?\n\n"
    "Dann geht verloren, was in dieser Sitzung geändert wurde: die vergebenen Namen, neu "
    "gefundene Charaktere, die Orgsteuer, das Anarchy Online Verzeichnis und „Automatisch "
    "aktualisieren“.");

// A file that can be written nowhere must not keep the window open for good: from the second
// failed close on, after its error box, the user is asked whether to end without saving. "Nein"
// keeps the window, "Ja" closes it, and the file stays as it was.
TEST_F(Close, ASecondFailedCloseOffersToEndWithoutSaving) {
    FaultyFileSystem fs;
    const WindowGoesFirst windowFirst{form};
    const std::string before = openOnFullDisk(fs);
    const QString error = QString::fromStdString("Unable to write to " + settingsPath() + ".");
    EXPECT_FALSE(form->close());
    EXPECT_TRUE(dialogs.questions.empty()) << "the first failed close asks nothing";

    dialogs.answers = {false, true};
    EXPECT_FALSE(form->close());
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(dialogs.questions, std::vector<QString>{kCloseUnsaved});
    EXPECT_TRUE(form->close());
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(dialogs.questions.size(), 2u);
    EXPECT_EQ(dialogs.errors, std::vector<QString>(3, error));
    EXPECT_EQ(fs.writesTried, 3);
    EXPECT_EQ(settingsText(), before);
}

#ifndef _WIN32
// The program in a folder nobody may write, beside its settings, run by a user whose per-user
// folder cannot be made: the settings beside it are read (no first start), every close fails
// as it says, and the second one offers to end without saving.
TEST_F(Close, SettingsThatCanBeReadButNotWrittenDoNotTrapTheUser_OnPosix) {
    addCharacter("acc", "Newbie");
    writeLaterStart("Orgsteuer=7\n[Charcount]\nChars=1\n[Char1]\nChars=Newbie,acc,Anna\n");
    const std::string before = settingsText();
    dir.write("config-file", "not a folder");
    const Immutable locked(dir.path() / "exe");
    if (!locked.set()) {
        GTEST_SKIP() << "the file system here has no immutable flag";
    }
    const std::string folder =
        settingsFolder(exeFolder(), (dir.path() / "config-file" / "Ledgerwick").string());
    ASSERT_EQ(folder, exeFolder());
    form = std::make_unique<TForm1>(dialogs, QString::fromStdString(folder));
    EXPECT_TRUE(dialogs.messages.empty()) << "no first start";
    EXPECT_EQ(entries(), (std::vector<std::string>{"Anna", "Alle"}));
    EXPECT_EQ(form->OrgTaxPercent, 7);
    form->show();
    form->SpinOrgsteuer->setValue(9);

    EXPECT_FALSE(form->close());
    dialogs.answers = {true};
    EXPECT_TRUE(form->close());
    EXPECT_EQ(dialogs.errors,
              std::vector<QString>(
                  2, QString::fromStdString("Unable to write to " + settingsPath() + ".")));
    EXPECT_EQ(dialogs.questions, std::vector<QString>{kCloseUnsaved});
    EXPECT_EQ(settingsText(), before);
}
#endif

// A line break in a name would add lines of its own to the file; the close refuses the whole
// save, says why, and keeps the window open.
TEST_F(Close, ANameWithALineBreakIsNotWritten) {
    addCharacter("acc", "Char1");
    writeLaterStart("Orgsteuer=7\n");
    const std::string before = settingsText();
    open();
    form->show();
    ASSERT_EQ(form->CharCount, 1);
    form->Characters[0].Name = "Bob\r\n[Charcount]\r\nChars=0";
    EXPECT_FALSE(form->close());
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(dialogs.errors,
              std::vector<QString>{QString::fromStdString("Unable to write to " + settingsPath() +
                                                          ": the value of Chars in [Char1] holds a "
                                                          "line break.")});
    EXPECT_EQ(settingsText(), before);

    form->Characters[0].Name = "Bob";
    EXPECT_TRUE(form->close());
    EXPECT_NE(settingsText().find("Chars=Char1,acc,Bob\n"), std::string::npos);
}

// The start-up reads the settings file once, also with a roster of many characters, and the
// close replaces it once.
TEST_F(Close, StartReadsTheFileOnceAndCloseReplacesItOnce) {
    std::string roster = "Orgsteuer=3\n[Charcount]\nChars=50\n";
    for (int n = 1; n <= 50; ++n) {
        roster += "[Char" + std::to_string(n) + "]\nChars=Char" + std::to_string(n) + ",acc,\n";
    }
    writeLaterStart(roster);
    FaultyFileSystem fs;
    const WindowGoesFirst windowFirst{form};
    open(fs);
    EXPECT_EQ(fs.tryReads, 1);
    EXPECT_EQ(form->CharCount, 50);
    form->SpinOrgsteuer->setValue(4);
    fs.tryReads = 0;
    EXPECT_TRUE(form->close());
    EXPECT_EQ(fs.tryReads, 1);
    EXPECT_EQ(fs.writesTried, 1);
}

TEST_F(Close, SessionEndSavesWhatThisRunGathered) {
    addCharacter("acc", "Newbie");
    writeLaterStart();
    open();
    form->SpinOrgsteuer->setValue(12);
    form->saveAtSessionEnd();
    EXPECT_NE(settingsText().find("Chars=Newbie,acc,\n"), std::string::npos);
    EXPECT_NE(settingsText().find("Orgsteuer=12\n"), std::string::npos);
    EXPECT_NE(settingsText().find("Firstrun=0\n"), std::string::npos);
}

}  // namespace
}  // namespace lw::test
