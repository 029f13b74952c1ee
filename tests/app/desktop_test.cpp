// How the window fits the desktop: what it writes besides its settings file, the font, its size
// on the screen, the mouse wheel on the tax field.
#include <filesystem>

#include <QApplication>
#include <QFileDialog>
#include <QFontInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QSettings>
#include <QStandardPaths>
#include <QTimer>
#include <QWheelEvent>

#include "app/fonts.h"
#include "app/log_view.h"
#include "app/spin_edit.h"
#include "app/window_fixture.h"

namespace lw::test {
namespace {

using Desktop = WindowTest;

// Qt's file dialog writes its history to Qt's settings store when it goes; on Windows that is
// the registry, elsewhere a file whose folder a test can choose.
#ifndef _WIN32
TEST_F(Desktop, NothingIsWrittenBesideTheSettingsFile_OnPosix) {
    const QString store = QString::fromStdString((dir.path() / "qt-store").string());
    for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat}) {
        QSettings::setPath(format, QSettings::UserScope, store);
    }
    addCharacter("acc", "Char1");
    dialogs.picks.push_back(QString::fromStdString(gameDir() + "Anarchy.exe"));
    open();
    // The dialog opened for real as well, and was closed.
    QTimer::singleShot(0, form->OpenDialog1, &QDialog::reject);
    form->OpenDialog1->exec();
    form->close();
    form.reset();
    QCoreApplication::processEvents();
    const QString standard =
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat}) {
        QSettings::setPath(format, QSettings::UserScope, standard);
    }
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "qt-store"));
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "exe" / "LedgerwickCfg.ini"));
}
#endif

TEST_F(Desktop, TahomaEverywhereAndRowsAtItsOwnLineHeight) {
    if (QFontInfo(programFont()).family() != "Tahoma") {
        GTEST_SKIP() << "Tahoma is not installed";
    }
    // Menus, boxes and dialogs take the program's font as the window does.
    for (const QFont& font : {QApplication::font(), QMenu().font(), QMessageBox().font(),
                              QApplication::font("QMenu"), QApplication::font("QMessageBox")}) {
        EXPECT_EQ(QFontInfo(font).family(), "Tahoma");
        EXPECT_EQ(QFontInfo(font).pixelSize(), 11);
    }
    // Tahoma's own metrics put 11-pixel rows 13 pixels apart; Qt's would put them 11 apart.
    EXPECT_EQ(fontRowHeight(programFont()), 13);
    writeLaterStart();
    open();
    EXPECT_EQ(form->MemoPlayershoplog->rowHeight(), 13);
}

TEST_F(Desktop, WheelOverTheTaxFieldStepsWithinTheRange) {
    struct Case {
        const char* text;
        int notches;  // up when positive
        const char* after;
    };
    const Case cases[] = {
        {"41", 1, "42"}, {"41", -3, "38"}, {"100", 1, "100"}, {"0", -1, "0"}, {"99", 5, "100"},
    };
    addCharacter("acc", "Char1");
    addShopLog("acc", "Char1", "sold 1000\n");
    writeLaterStart();
    open();
    showActive();
    click(0);
    TSpinEdit* spin = form->SpinOrgsteuer;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        spin->lineEdit()->setText(QString::fromLatin1(c.text));
        spin->settle();
        const QPointF at = QRectF(spin->rect()).center();
        QWheelEvent wheel(at, spin->mapToGlobal(at), QPoint(), QPoint(0, 120 * c.notches),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(spin, &wheel);
        EXPECT_EQ(spin->text(), QString::fromLatin1(c.after));
        EXPECT_EQ(form->OrgTaxPercent, QString::fromLatin1(c.after).toInt());
    }
}

}  // namespace
}  // namespace lw::test
