// "Hilfe" / "Über Ledgerwick…": the standard about box with the version, what the program does
// and its licence.
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include "app/about_text.h"
#include "app/qt_dialog_service.h"
#include "app/window_fixture.h"

namespace lw::test {
namespace {

using About = WindowTest;

TEST_F(About, MenuItemShowsTheAboutBoxAndChangesNothing) {
    writeLaterStart();
    open();
    const std::string settings = settingsText();
    form->UeberLedgerwick1->trigger();
    ASSERT_EQ(dialogs.abouts.size(), 1u);
    EXPECT_EQ(dialogs.abouts[0].first, QString::fromUtf8("Über Ledgerwick"));
    const QString text = dialogs.abouts[0].second;
    for (const char* part : {"Ledgerwick " LEDGERWICK_VERSION "<", "Spielershops", "Gewinn",
                             "MIT-Lizenz", "Qt ", "LGPL-3.0", "Boost", "SQLite"}) {
        EXPECT_TRUE(text.contains(QString::fromUtf8(part))) << part;
    }
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_TRUE(dialogs.errors.empty());
    EXPECT_EQ(settingsText(), settings);
}

// The box a user sees is Qt's own about box: the title, the text as rich text, the program's
// icon, one button.
TEST(AboutBox, IsQtsAboutBoxWithTheTextTheIconAndOneButton) {
    QWidget parent;
    QString title;
    QString shown;
    Qt::TextFormat format = Qt::PlainText;
    QSize icon;
    int buttons = 0;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        title = box->windowTitle();
        shown = box->text();
        format = box->textFormat();
        icon = box->iconPixmap().size();
        buttons = static_cast<int>(box->buttons().size());
        box->accept();
    });
    QtDialogService().showAbout(&parent, QString::fromUtf8("Über Ledgerwick"), aboutText());
    EXPECT_EQ(title, QString::fromUtf8("Über Ledgerwick"));
    EXPECT_EQ(shown, aboutText());
    EXPECT_NE(format, Qt::PlainText);
    EXPECT_EQ(icon, QSize(64, 64));
    EXPECT_EQ(buttons, 1);
}

}  // namespace
}  // namespace lw::test
