// The character list: filled from the roster after the scan, and the name editor.
#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "app/log_view.h"
#include "app/spin_edit.h"
#include "app/window_fixture.h"

namespace lw::test {
namespace {

class RosterList : public WindowTest {
  protected:
    // A later start over a game folder with three characters, the second of them named.
    void openThree() {
        for (const char* c : {"Char1", "Char2", "Char3"}) {
            addCharacter("acc", c);
        }
        writeLaterStart(
            "[Charcount]\nChars=3\n[Char1]\nChars=Char1,acc,\n[Char2]\nChars=Char2,acc,Trader\n"
            "[Char3]\nChars=Char3,acc,\n");
        open();
        showActive();
    }
    void rename(const QString& name) {
        form->edCharname->setText(name);
        form->btnCharname->click();
    }
};

TEST_F(RosterList, ShowsNamesOrFolderNamesThenAlleWithNothingSelected) {
    openThree();
    EXPECT_EQ(entries(), (std::vector<std::string>{"Char1", "Trader", "Char3", "Alle"}));
    EXPECT_TRUE(form->ListChars->selectedItems().isEmpty());
}

TEST_F(RosterList, StoredCharactersComeFirstThenNewOnesInSearchOrder) {
    addCharacter("accB", "Zed");
    addCharacter("accA", "Young");
    addCharacter("accA", "Old");
    writeLaterStart("[Charcount]\nChars=1\n[Char1]\nChars=Zed,accB,Boss\n");
    open();
    EXPECT_EQ(entries(), (std::vector<std::string>{"Boss", "Old", "Young", "Alle"}));
    form->Beenden1->trigger();
    EXPECT_NE(settingsText().find("[Char3]\nChars=Young,accA,\n"), std::string::npos);
}

TEST_F(RosterList, EmptyGameFolderListsOnlyAlle) {
    writeLaterStart();
    open();
    EXPECT_EQ(entries(), std::vector<std::string>{"Alle"});
}

TEST_F(RosterList, NamingAnUnnamedCharacterRenamesItInPlace) {
    openThree();
    click(0);
    ASSERT_TRUE(form->nameEditorShown());
    EXPECT_TRUE(form->btnCharname->isEnabled());
    form->edCharname->setFocus();
    form->edCharname->setText("Crafter");
    QTest::keyClick(form->edCharname, Qt::Key_Return);  // Enter presses "Ok"
    EXPECT_EQ(entries()[0], "Crafter");
    EXPECT_EQ(form->Characters[0].Name, "Crafter");
    EXPECT_TRUE(form->ListChars->item(0)->isSelected());
    EXPECT_FALSE(form->nameEditorShown());
    EXPECT_FALSE(form->btnCharname->isEnabled());
    click(0);
    EXPECT_FALSE(form->nameEditorShown());
    EXPECT_EQ(form->edCharname->text(), "Crafter");  // the box keeps what was typed
}

TEST_F(RosterList, EditorRuleFollowsTheEntryText) {
    struct Case {
        const char* name;
        QString newName;
        bool offeredAgain;
        const char* entry;
    };
    const Case cases[] = {
        {"name equal to the folder", "Char3", true, "Char3"},
        {"name differing in case", "char3", false, "char3"},
        {"empty name", "", true, "Char3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openThree();
        click(2);
        ASSERT_TRUE(form->nameEditorShown());
        rename(c.newName);
        EXPECT_EQ(entries()[2], c.entry);
        click(2);
        EXPECT_EQ(form->nameEditorShown(), c.offeredAgain);
        form.reset();
    }
}

TEST_F(RosterList, EditorShownForAnotherEntryStartsEmpty) {
    // Enter presses "Ok" from anywhere in the window, so a name left in the box would go to
    // the next character shown with the editor.
    struct Case {
        const char* name;
        void (*pressOk)(TForm1&);
    };
    const Case cases[] = {
        {"Ok clicked", [](TForm1& f) { f.btnCharname->click(); }},
        {"Enter in the tax field",
         [](TForm1& f) {
             f.SpinOrgsteuer->setFocus();
             QTest::keyClick(f.SpinOrgsteuer, Qt::Key_Return);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openThree();
        click(0);
        rename("Twin");
        click(2);
        ASSERT_TRUE(form->nameEditorShown());
        EXPECT_EQ(form->edCharname->text(), "");
        c.pressOk(*form);
        EXPECT_EQ(form->Characters[2].Name, "");
        EXPECT_EQ(entries()[0], "Twin");
        EXPECT_EQ(entries()[2], "Char3");
        form.reset();
    }
}

// "Ok", or Enter from anywhere, with the name box empty names nothing: the entry keeps its
// text (its folder name), the roster and the settings file keep the name as it was, and the
// editor closes. The user typed a tax rate and pressed Enter.
TEST_F(RosterList, EmptyNameBoxLeavesTheEntryAsItWasAndClosesTheEditor) {
    struct Case {
        const char* name;
        const char* storedName;  // of Char3, which the editor is shown for
        void (*pressOk)(TForm1&);
    };
    const auto okClicked = [](TForm1& f) { f.btnCharname->click(); };
    const auto enterInBox = [](TForm1& f) {
        f.edCharname->setFocus();
        QTest::keyClick(f.edCharname, Qt::Key_Return);
    };
    const auto taxRateThenEnter = [](TForm1& f) {
        f.SpinOrgsteuer->setFocus();
        QTest::keyClicks(f.SpinOrgsteuer, "5");
        QTest::keyClick(f.SpinOrgsteuer, Qt::Key_Return);
    };
    const Case cases[] = {
        {"Ok clicked", "", okClicked},
        {"Enter in the name box", "", enterInBox},
        {"a tax rate typed, then Enter", "", taxRateThenEnter},
        {"a name equal to the folder kept", "Char3", okClicked},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* folder : {"Char1", "Char2", "Char3"}) {
            addCharacter("acc", folder);
        }
        const std::string line = std::string("Chars=Char3,acc,") + c.storedName + "\n";
        writeLaterStart(
            "[Charcount]\nChars=3\n[Char1]\nChars=Char1,acc,\n[Char2]\n"
            "Chars=Char2,acc,Trader\n[Char3]\n" +
            line);
        open();
        showActive();
        click(2);
        ASSERT_TRUE(form->nameEditorShown());
        ASSERT_EQ(form->edCharname->text(), "");
        c.pressOk(*form);
        EXPECT_EQ(entries(), (std::vector<std::string>{"Char1", "Trader", "Char3", "Alle"}));
        EXPECT_EQ(form->Characters[2].Name, c.storedName);
        EXPECT_FALSE(form->nameEditorShown());
        EXPECT_TRUE(form->ListChars->item(2)->isSelected());
        form->Beenden1->trigger();
        EXPECT_NE(settingsText().find("[Char3]\n" + line), std::string::npos);
        form.reset();
    }
}

TEST_F(RosterList, NamedCharactersAndAlleHideTheEditor) {
    openThree();
    click(0);
    ASSERT_TRUE(form->nameEditorShown());
    click(1);  // "Trader" differs from its folder name
    EXPECT_FALSE(form->nameEditorShown());
    click(0);
    click(3);  // "Alle"
    EXPECT_FALSE(form->nameEditorShown());
}

TEST_F(RosterList, WindowsNamesAreShownDecodedAndSavedAsTheyWere) {
    addCharacter("acc", "Char1");
    writeLaterStart("[Charcount]\nChars=1\n[Char1]\nChars=Char1,acc,M\xfcller\n");
    open();
    EXPECT_EQ(form->ListChars->item(0)->text(), QString::fromUtf8("Müller"));
    click(0);
    EXPECT_EQ(form->MemoPlayershoplog->toPlainText(),
              QString::fromUtf8("Der Char Müller hat nichts verkauft"));
    form->Beenden1->trigger();
    EXPECT_NE(settingsText().find("Chars=Char1,acc,M\xfcller\n"), std::string::npos);
}

// Text that arrives holding a line break is kept up to that break, as in a single-line box,
// so no name can carry lines of its own into the settings file.
TEST_F(RosterList, NameBoxTakesTextUpToItsFirstLineBreak) {
    openThree();
    click(0);
    QLineEdit* box = form->edCharname;
    struct Case {
        const char* before;
        int from;  // the cursor, or where the selection starts
        int selected;
        const char* pasted;
        const char* after;
    };
    const Case cases[] = {
        {"", 0, 0, "Bob\r\n[Charcount]\r\nChars=0", "Bob"},
        {"", 0, 0, "\nBob", ""},
        {"abcd", 2, 0, "X\nY\nZ", "abXcd"},
        {"abcd", 1, 2, "X\rY", "aXd"},
        {"bb", 1, 0, "X\rb", "bXb"},
        {"Al", 2, 0, "le\n", "Alle"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pasted);
        box->setText(c.before);
        box->setSelection(c.from, c.selected);
        QGuiApplication::clipboard()->setText(c.pasted);
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(box->text().toStdString(), c.after);
    }

    box->clear();
    QInputMethodEvent composed;
    composed.setCommitString(QStringLiteral("Ann\nX"));
    QApplication::sendEvent(box, &composed);
    EXPECT_EQ(box->text(), "Ann");

    box->clear();
    QGuiApplication::clipboard()->setText("Bob\r\n[Charcount]\r\nChars=0");
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    form->btnCharname->click();
    EXPECT_EQ(entries()[0], "Bob");
    form->Beenden1->trigger();
    EXPECT_EQ(settingsText(),
              "[ProgrammIntern]\nFirstrun=0\n[AnarchyOnline]\nVerzeichnis=" + gameDir() +
                  "\nOrgsteuer=0\n[Charcount]\nChars=3\n[Char1]\nChars=Char1,acc,Bob\n"
                  "[Char2]\nChars=Char2,acc,Trader\n[Char3]\nChars=Char3,acc,\n"
                  "[Ledgerwick]\nAuswahl=Char1\n");  // the entry shown comes back
}

TEST_F(RosterList, EnterDoesNothingWhileTheEditorIsHidden) {
    openThree();
    click(1);
    form->edCharname->setText("Nope");
    QTest::keyClick(form->ListChars, Qt::Key_Return);
    EXPECT_EQ(entries()[1], "Trader");
}

}  // namespace
}  // namespace lw::test
