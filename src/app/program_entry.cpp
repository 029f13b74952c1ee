#include "app/program_entry.h"

#include <QApplication>
#include <QDir>

#include "app/main_window.h"
#include "app/qt_dialog_service.h"
#include "core/settings_location.h"

namespace lw {

int runProgram(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Ledgerwick"));
    // The display name is the caption of every box; windows titled with it get no suffix.
    QApplication::setApplicationDisplayName(QStringLiteral("Ledgerwick"));
    QtDialogService dialogs;
    const QString exeFolder = QDir::toNativeSeparators(QCoreApplication::applicationDirPath());
    const std::string folder = settingsFolder(exeFolder.toStdString(), userSettingsFolder());
    TForm1 form(dialogs, QString::fromStdString(folder));
    form.show();
    return app.exec();
}

}  // namespace lw
