#include "app/program_entry.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QTranslator>

#include "app/main_window.h"
#include "app/qt_dialog_service.h"
#include "core/settings_location.h"

namespace lw {

namespace {

// The classic Windows dialog font; the Wine package ships a compatible one outside the folders
// fontconfig scans.
void registerTahoma() {
    for (const char* file :
         {"/usr/share/wine/fonts/tahoma.ttf", "/usr/share/fonts/truetype/wine/tahoma.ttf"}) {
        if (QFile::exists(QString::fromLatin1(file))) {
            QFontDatabase::addApplicationFont(QString::fromLatin1(file));
        }
    }
}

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

}  // namespace

void configureApplication() {
    QApplication::setApplicationName(QStringLiteral("Ledgerwick"));
    // The display name is the caption of every box; windows titled with it get no suffix.
    QApplication::setApplicationDisplayName(QStringLiteral("Ledgerwick"));
    registerTahoma();
    installGermanQtTexts();
}

int runProgram(int argc, char** argv) {
    QApplication app(argc, argv);
    configureApplication();
    QtDialogService dialogs;
    const QString exeFolder = QDir::toNativeSeparators(QCoreApplication::applicationDirPath());
    const std::string folder = settingsFolder(exeFolder.toStdString(), userSettingsFolder());
    TForm1 form(dialogs, QString::fromStdString(folder));
    form.show();
    return app.exec();
}

}  // namespace lw
