#include "app/program_entry.h"

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QTranslator>

#include "app/fonts.h"
#include "app/main_window.h"
#include "app/qt_dialog_service.h"
#include "app/tray_notifier.h"
#include "core/settings_location.h"

namespace lw {

namespace {

// The program's own texts are German, so Qt's texts (file dialog, standard buttons) are too,
// whatever the system's language.
void installGermanQtTexts() {
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (translator->load(QStringLiteral(":/translations/qtbase_de.qm"))) {
        QCoreApplication::installTranslator(translator);
    } else {
        delete translator;
    }
}

QIcon programIcon() {
    QIcon icon;
    for (const int size : {16, 24, 32, 48, 64, 128, 256}) {
        icon.addFile(QStringLiteral(":/icons/ledgerwick-%1.png").arg(size), QSize(size, size));
    }
    return icon;
}

}  // namespace

void configureApplication() {
    QApplication::setApplicationName(QStringLiteral("Ledgerwick"));
    // The display name is the caption of every box; windows titled with it get no suffix.
    QApplication::setApplicationDisplayName(QStringLiteral("Ledgerwick"));
    // The icon of every window, and the one the about box shows.
    QApplication::setWindowIcon(programIcon());
    registerTahoma();
    // Menus, message boxes and the file dialog as well as the window.
    QApplication::setFont(programFont());
    installGermanQtTexts();
}

int runProgram(int argc, char** argv) {
    QApplication app(argc, argv);
    configureApplication();
    QtDialogService dialogs;
    const QString exeFolder = QDir::toNativeSeparators(QCoreApplication::applicationDirPath());
    const std::string folder = settingsFolder(exeFolder.toStdString(), userSettingsFolder());
    TForm1 form(dialogs, QString::fromStdString(folder));
    TrayNotifier notifier(form);
    form.setNotifier(&notifier);
    form.show();
    const int code = app.exec();
    form.setNotifier(nullptr);  // the notifier goes first
    return code;
}

}  // namespace lw
