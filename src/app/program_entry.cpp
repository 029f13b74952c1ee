#include "app/program_entry.h"

#include <QApplication>
#include <QDir>
#include <QIcon>

#include "app/fonts.h"
#include "app/main_window.h"
#include "app/program_language.h"
#include "app/qt_dialog_service.h"
#include "app/qt_text.h"
#include "app/tray_notifier.h"
#include "core/settings_location.h"
#include "core/translatable.h"

namespace lw {

namespace {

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
    // German, the program's own language, with Qt's texts (file dialog, standard buttons) in
    // German too, whatever the system's language, until the settings name another.
    setUiLanguage(UiLanguage::German);
    // The texts that the core makes deep in its readers follow the language too.
    setTextLookup(translatedText);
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
