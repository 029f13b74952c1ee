// Renaming any character from the list (F2, a double-click, the context menu), Escape, and the
// tooltips of the entries.
#include <functional>

#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "app/log_filter.h"
#include "app/window_fixture.h"

namespace lw::test {
namespace {

using Entries = std::vector<std::string>;

class Renaming : public WindowTest {
  protected:
    // "Anna" is named, "Char2" is not and has a shop log; "Alle" is entry 2.
    void openTwo() {
        addCharacter("acc1", "Char1");
        addCharacter("acc2", "Char2");
        addShopLog("acc2", "Char2", "sold 5\n");
        writeLaterStart("[Charcount]\nChars=2\n[Char1]\nChars=Char1,acc1,Anna\n");
        open();
        showActive();
        ASSERT_EQ(entries(), (Entries{"Anna", "Char2", "Alle"}));
    }
    QAction* renameAction() const {
        return form->ListChars->findChild<QAction*>(QStringLiteral("Umbenennen1"));
    }
    QPoint centerOf(int row) const {
        return form->ListChars->visualItemRect(form->ListChars->item(row)).center();
    }
};

// Each way opens the editor on a named entry with its name in the box, selected.
TEST_F(Renaming, EveryWayOpensTheEditorWithTheNameSelected) {
    const struct Case {
        const char* name;
        std::function<void()> open;
    } cases[] = {
        {"F2",
         [this] {
             click(0);
             form->ListChars->setFocus();
             QTest::keyClick(form->ListChars, Qt::Key_F2);
         }},
        {"double-click",
         [this] {
             // As the system sends one: a click, then the second press as a double-click.
             QWidget* viewport = form->ListChars->viewport();
             click(0);
             QTest::mouseDClick(viewport, Qt::LeftButton, Qt::NoModifier, centerOf(0));
             QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, centerOf(0));
         }},
        {"context menu item",
         [this] {
             click(0);
             renameAction()->trigger();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        form.reset();
        openTwo();
        ASSERT_NE(renameAction(), nullptr);
        EXPECT_EQ(renameAction()->text(), "&Umbenennen");
        c.open();
        ASSERT_TRUE(form->nameEditorShown());
        EXPECT_TRUE(form->btnCharname->isEnabled());
        EXPECT_EQ(form->edCharname->text(), "Anna");
        EXPECT_EQ(form->edCharname->selectedText(), "Anna");
        EXPECT_TRUE(form->edCharname->hasFocus());
        EXPECT_EQ(form->SelIndex, 0);
        QTest::keyClicks(form->edCharname, "Berta");  // typing replaces the selected name
        QTest::keyClick(form->edCharname, Qt::Key_Return);
        EXPECT_EQ(entries(), (Entries{"Berta", "Char2", "Alle"}));
        EXPECT_EQ(form->Characters[0].Name, "Berta");
        EXPECT_FALSE(form->nameEditorShown());
        EXPECT_TRUE(form->ListChars->item(0)->isSelected());
    }
}

TEST_F(Renaming, EscapeClosesTheEditorAndChangesNothing) {
    openTwo();
    click(0);
    form->ListChars->setFocus();
    QTest::keyClick(form->ListChars, Qt::Key_F2);
    ASSERT_TRUE(form->nameEditorShown());
    QTest::keyClicks(form->edCharname, "Xaver");
    QTest::keyClick(form->edCharname, Qt::Key_Escape);
    EXPECT_FALSE(form->nameEditorShown());
    EXPECT_FALSE(form->btnCharname->isEnabled());
    EXPECT_EQ(entries(), (Entries{"Anna", "Char2", "Alle"}));
    EXPECT_EQ(form->Characters[0].Name, "Anna");
    EXPECT_TRUE(form->ListChars->hasFocus());
    form->close();
    EXPECT_NE(settingsText().find("Chars=Char1,acc1,Anna"), std::string::npos);
}

TEST_F(Renaming, AnEmptyNameGivesTheFolderNameBack) {
    openTwo();
    click(0);
    renameAction()->trigger();
    form->edCharname->clear();
    form->btnCharname->click();
    EXPECT_EQ(entries(), (Entries{"Char1", "Char2", "Alle"}));
    EXPECT_EQ(form->Characters[0].Name, "");
    // The entry shows its folder name again, so a click offers the editor as for any such one.
    click(0);
    EXPECT_TRUE(form->nameEditorShown());
}

TEST_F(Renaming, AlleIsNoCharacterToRename) {
    openTwo();
    click(2);
    renameAction()->trigger();
    EXPECT_FALSE(form->nameEditorShown());
    EXPECT_EQ(entries(), (Entries{"Anna", "Char2", "Alle"}));
}

TEST_F(Renaming, TooltipsTellTheFolderTheAccountAndWhetherThereIsAShopLog) {
    openTwo();
    EXPECT_EQ(form->entryToolTip(0), QString::fromUtf8("Char1 · Konto: acc1 · kein Shoplog"));
    EXPECT_EQ(form->entryToolTip(1), QString::fromUtf8("Char2 · Konto: acc2 · Shoplog vorhanden"));
    EXPECT_EQ(form->entryToolTip(2), QString());
    addShopLog("acc1", "Char1", "sold 1\n");
    EXPECT_EQ(form->entryToolTip(0), QString::fromUtf8("Char1 · Konto: acc1 · Shoplog vorhanden"));

    // A name that the list's width cuts off shows whole, above the rest.
    const std::string longName(120, 'W');
    click(0);
    form->ListChars->setFocus();
    QTest::keyClick(form->ListChars, Qt::Key_F2);
    form->edCharname->setText(QString::fromStdString(longName));
    form->btnCharname->click();
    ASSERT_EQ(entries()[0], longName);
    EXPECT_EQ(form->entryToolTip(0),
              QString::fromStdString(longName) +
                  QString::fromUtf8("\nChar1 · Konto: acc1 · Shoplog vorhanden"));
}

// After "Ok" of the name editor the focus is in the list again, whichever way Ok was pressed,
// so arrow keys go on through the characters.
TEST_F(Renaming, OkGivesTheFocusBackToTheList) {
    const struct Case {
        const char* name;
        std::function<void()> pressOk;
    } cases[] = {
        {"Enter in the name box", [this] { QTest::keyClick(form->edCharname, Qt::Key_Return); }},
        {"Ok clicked",
         [this] {
             form->btnCharname->setFocus();
             QTest::keyClick(form->btnCharname, Qt::Key_Space);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        form.reset();
        openTwo();
        click(1);  // "Char2" has no name: the editor is offered
        ASSERT_TRUE(form->nameEditorShown());
        form->edCharname->setFocus();
        QTest::keyClicks(form->edCharname, "Bert");
        c.pressOk();
        EXPECT_EQ(entries()[1], "Bert");
        EXPECT_TRUE(form->ListChars->hasFocus());
        EXPECT_FALSE(form->logFilter().field()->hasFocus());
    }
}

}  // namespace
}  // namespace lw::test
