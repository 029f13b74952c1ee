// The window as designed: controls, menus, fonts and how they follow a resize.
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFontInfo>
#include <QFrame>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

#include "app/log_view.h"
#include "app/spin_edit.h"
#include "app/window_fixture.h"

namespace lw::test {
namespace {

// Every test starts from an opened, active window whose stored org tax is 3.
class Layout : public WindowTest {
  protected:
    void SetUp() override {
        // The stored rate makes the window recompute the amounts when it opens, which gives the
        // long padded texts checked below.
        writeLaterStart("Orgsteuer=3\n");
        open();
        showActive();
    }
    // Geometries are measured inside the central widget, leaving out the menu bar and the frame.
    QWidget* client() const { return form->centralWidget(); }
};

TEST_F(Layout, ControlsFollowTheirAnchorsOnResize) {
    // The client size as designed. Every expected rectangle below is relative to it.
    ASSERT_EQ(client()->size(), QSize(576, 498));
    struct Case {
        const char* name;
        QWidget* widget;
        QRect atDesign;
        QRect grown;  // client area 100 wider and 50 higher
    };
    // Growing the client by 100 by 50 shows each control's anchors. The list only grows taller;
    // the view grows in both directions; spin, edit and button move down only; the bevel moves
    // right and down.
    const Case cases[] = {
        {"list", form->ListChars, {8, 24, 161, 409}, {8, 24, 161, 459}},
        {"view", form->MemoPlayershoplog, {184, 24, 381, 409}, {184, 24, 481, 459}},
        {"spin", form->SpinOrgsteuer, {24, 461, 41, 22}, {24, 511, 41, 22}},
        {"edit", form->edCharname, {104, 462, 89, 21}, {104, 512, 89, 21}},
        {"button", form->btnCharname, {200, 462, 33, 25}, {200, 512, 33, 25}},
        {"bevel", form->Bevel1, {328, 470, 233, 1}, {428, 520, 233, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.widget->geometry(), c.atDesign);
    }
    form->resize(form->width() + 100, form->height() + 50);
    // The client grows by exactly the 100 and 50 added to the window, so the expected rectangles
    // can be derived from the design ones.
    ASSERT_EQ(client()->size(), QSize(676, 548));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.widget->geometry(), c.grown);
    }
    // Label3 lands at the bevel's new x of 428, so that label moves right with the bevel.
    EXPECT_EQ(form->Label3->x(), 428);
    EXPECT_EQ(form->Label1->y(), 496);
}

TEST_F(Layout, AmountsEndAtTheRightEdgeWhateverTheirLength) {
    // The stored rate recomputed the amounts: padded texts of over 100 characters.
    ASSERT_GT(form->LEinnahmen->text().size(), 100);
    for (QLabel* l : {form->LEinnahmen, form->LAndieorg, form->LGewinn}) {
        // geometry().right() is inclusive, hence the +1. 561 is the bevel's right edge, 328 plus
        // 233.
        EXPECT_EQ(l->geometry().right() + 1, 561) << l->objectName().toStdString();
        // The label is at least as wide as its size hint, so none of the long text is cut off.
        EXPECT_GE(l->width(), l->sizeHint().width());
    }
    form->resize(form->width() + 40, form->height());
    for (QLabel* l : {form->LEinnahmen, form->LAndieorg, form->LGewinn}) {
        // With the window 40 wider, the right edge moves from 561 to 601, keeping the amounts at
        // the right.
        EXPECT_EQ(l->geometry().right() + 1, 601);
    }
}

TEST_F(Layout, WindowCannotShrinkBelowItsSmallestSize) {
    // A resize below the minimum size is clamped, so the client stays at least 487 by 368.
    form->resize(200, 200);
    EXPECT_GE(client()->width(), 495 - 8);
    EXPECT_GE(client()->height(), 414 - 46);
}

TEST_F(Layout, CaptionsMenusAndTabOrder) {
    EXPECT_EQ(form->windowTitle(), "Ledgerwick");
    // The menu bar's actions are the menus' own actions, in the order they appear.
    const auto menus = form->MainMenu1->actions();
    // "Ansicht" follows the two menus of the window as designed, and "Hilfe" comes last, at the
    // right; "Exportieren…" comes before "&Beenden".
    ASSERT_EQ(menus.size(), 4);
    EXPECT_EQ(menus[0]->text(), "&Datei");
    EXPECT_EQ(menus[1]->text(), "&Optionen");
    EXPECT_EQ(menus[2]->text(), "&Ansicht");
    EXPECT_EQ(menus[3]->text(), "&Hilfe");
    EXPECT_EQ(form->Hilfe1->actions(), QList<QAction*>{form->UeberLedgerwick1});
    EXPECT_EQ(form->UeberLedgerwick1->text(), QString::fromUtf8("&Über Ledgerwick…"));
    // Exportieren1 comes before Beenden1 in the file menu.
    EXPECT_EQ(form->D1->actions(), (QList<QAction*>{form->Exportieren1, form->Beenden1}));
    EXPECT_EQ(form->Exportieren1->text(), QString::fromUtf8("&Exportieren…"));
    EXPECT_EQ(form->Ansicht1->actions(), (QList<QAction*>{form->Uebersicht1, form->Verlauf1}));
    EXPECT_EQ(form->Uebersicht1->text(), QString::fromUtf8("&Übersicht…"));
    EXPECT_EQ(form->Verlauf1->text(), QString::fromUtf8("&Verlauf…"));
    EXPECT_EQ(form->Beenden1->text(), "&Beenden");
    // The language submenu is listed through its menuAction, since a submenu sits in its parent
    // menu as an action.
    EXPECT_EQ(
        form->Optionen1->actions(),
        (QList<QAction*>{form->AnarchyOnlineVerzeichnis1, form->AutomatischAktualisieren1,
                         form->VerlaufFuehren1, form->VerlaufLoeschen1, form->Benachrichtigen1,
                         form->Infobereich1, form->Sprache1->menuAction()}));
    EXPECT_EQ(form->VerlaufFuehren1->text(), QString::fromUtf8("Verlauf &führen"));
    EXPECT_TRUE(form->VerlaufFuehren1->isCheckable());
    EXPECT_EQ(form->VerlaufLoeschen1->text(), QString::fromUtf8("Verlauf &löschen…"));
    EXPECT_EQ(form->Benachrichtigen1->text(), "Bei Verkauf &benachrichtigen");
    EXPECT_TRUE(form->Benachrichtigen1->isCheckable());
    EXPECT_TRUE(form->Benachrichtigen1->isChecked());
    EXPECT_EQ(form->Infobereich1->text(), "Beim Minimieren in den &Infobereich");
    EXPECT_TRUE(form->Infobereich1->isCheckable());
    EXPECT_FALSE(form->Infobereich1->isChecked());
    EXPECT_EQ(form->AutomatischAktualisieren1->text(), "&Automatisch aktualisieren");
    EXPECT_TRUE(form->AutomatischAktualisieren1->isCheckable());
    EXPECT_EQ(form->AnarchyOnlineVerzeichnis1->text(), "Anarchy Online &Verzeichnis");

    // Every item has an Alt letter, each once in its menu; the platform's keys for quitting
    // and opening, none that the log view, the filter or the list use.
    for (QAction* menu : menus) {
        SCOPED_TRACE(menu->text().toStdString());
        QList<QChar> letters;
        for (const QAction* item : menu->menu()->actions()) {
            const QString text = item->text();
            // The first ampersand marks the Alt letter. An item without one fails the ASSERT,
            // which ends the test there.
            const qsizetype amp = text.indexOf(QLatin1Char('&'));
            ASSERT_GE(amp, 0) << text.toStdString();
            // Letters are compared in lower case, so "&A" and "&a" in one menu count as a clash.
            const QChar letter = text.at(amp + 1).toLower();
            EXPECT_FALSE(letters.contains(letter)) << text.toStdString();
            letters.append(letter);
        }
    }
    // The quit and open keys are whatever the platform binds to these standard keys, not fixed key
    // sequences.
    EXPECT_EQ(form->Beenden1->shortcuts(), QKeySequence::keyBindings(QKeySequence::Quit));
    EXPECT_EQ(form->AnarchyOnlineVerzeichnis1->shortcuts(),
              QKeySequence::keyBindings(QKeySequence::Open));
    // Keys used by the log view, the filter and the list. No action in the whole window may claim
    // one of them, except Umbenennen1, which is exempt.
    const QList<QKeySequence> taken = {QKeySequence::Copy,           QKeySequence::SelectAll,
                                       QKeySequence::Find,           QKeySequence(Qt::Key_F2),
                                       QKeySequence(Qt::Key_Escape), QKeySequence(Qt::Key_Return)};
    for (const QAction* item : form->findChildren<QAction*>()) {
        for (const QKeySequence& key : item->shortcuts()) {
            if (item->objectName() != QStringLiteral("Umbenennen1")) {
                EXPECT_FALSE(taken.contains(key)) << item->text().toStdString();
            }
        }
    }
    EXPECT_EQ(form->Label1->text(), "Orgsteuer:");
    EXPECT_EQ(form->Label2->text(), "%");
    EXPECT_EQ(form->LCharname->text(), "Charname:");
    EXPECT_EQ(form->Label3->text(), "Einnahmen:");
    EXPECT_EQ(form->Label4->text(), "An die Org gehen:");
    EXPECT_EQ(form->Label5->text(), "Gewinn:");
    EXPECT_EQ(form->btnCharname->text(), "Ok");
    // The name label is hidden until a rename starts.
    EXPECT_FALSE(form->LCharname->isVisible());

    // Tab goes from the list to the view, the spin edit, the button and then the edit box.
    form->btnCharname->setVisible(true);
    form->btnCharname->setEnabled(true);
    form->edCharname->setVisible(true);
    form->ListChars->setFocus();
    std::vector<QWidget*> order;
    // Four Tab presses from the list. Each records the widget that ends up with focus.
    for (int i = 0; i < 4; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        order.push_back(QApplication::focusWidget());
    }
    EXPECT_EQ(order, (std::vector<QWidget*>{form->MemoPlayershoplog, form->SpinOrgsteuer,
                                            form->btnCharname, form->edCharname}));
}

TEST_F(Layout, FontsAndColours) {
    EXPECT_EQ(form->font().pixelSize(), 11);
    // The Tahoma check runs only where that font file exists, so the test does not fail on
    // machines without it.
    if (QFile::exists("/usr/share/wine/fonts/tahoma.ttf")) {
        EXPECT_EQ(QFontInfo(form->Label3->font()).family(), "Tahoma");
    }
    form->LAndieorg->ensurePolished();
    // The palette is read only after ensurePolished, so that the style has applied the red text of
    // the "to the org" amount.
    EXPECT_EQ(form->LAndieorg->palette().color(QPalette::WindowText), QColor(Qt::red));
}

// Qt's own texts follow the program's language, whatever the system's is.
TEST_F(Layout, StandardDialogsSpeakGerman) {
    // The button box's texts come from Qt's own German translation, which the program installs
    // whatever the system language is.
    const QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text().toStdString(), "Abbrechen");
    EXPECT_EQ(buttons.button(QDialogButtonBox::Ok)->text().toStdString(), "OK");
    const QFileDialog* d = form->OpenDialog1;
    EXPECT_EQ(d->windowTitle().toStdString(), "\u00D6ffnen");
    EXPECT_EQ(d->labelText(QFileDialog::LookIn).toStdString(), "Suchen in:");
    EXPECT_EQ(d->labelText(QFileDialog::FileName).toStdString(), "Datei&name:");
    EXPECT_EQ(d->labelText(QFileDialog::FileType).toStdString(), "Dateien des Typs:");
    EXPECT_EQ(d->labelText(QFileDialog::Accept).toStdString(), "&\u00D6ffnen");
    EXPECT_EQ(d->labelText(QFileDialog::Reject).toStdString(), "Abbrechen");
}

TEST_F(Layout, FileDialogIsSetUpForTheGameExecutable) {
    QFileDialog* d = form->OpenDialog1;
    // The only filter offered is the game's executable, with "exe" added when a name is typed
    // without a suffix.
    EXPECT_EQ(d->nameFilters(), QStringList{"Anarchy Online (Anarchy.Exe)"});
    EXPECT_EQ(d->defaultSuffix(), "exe");
    EXPECT_EQ(d->fileMode(), QFileDialog::AnyFile);
    EXPECT_EQ(d->acceptMode(), QFileDialog::AcceptOpen);
    // The non-native dialog is a Qt widget, so its labels are Qt's translated texts and
    // findChildren can reach it.
    EXPECT_TRUE(d->testOption(QFileDialog::DontUseNativeDialog));
    EXPECT_TRUE(d->isSizeGripEnabled());
}

}  // namespace
}  // namespace lw::test
