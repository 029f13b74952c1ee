/*
 * Drives one save dialog, borrowed through FileDialogLease, and writes the picked file through the
 * FileSystem. The constructor sets the dialog up once as a non-native save dialog for .csv files.
 * save fills in the suggested name and lets DialogService answer the dialog. Only after a pick
 * does it build the content, clear leftovers, replace the file and remember the folder.
 */
#include "app/csv_export.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

#include "app/qt_text.h"
#include "core/error.h"
#include "core/ini_document.h"

namespace lw {

CsvExport::CsvExport(DialogService& dialogs, const FileSystem& fs, QWidget* window)
    : dialogs_(dialogs), fs_(fs), lease_(window), dialog_(lease_.dialog()) {
    dialog_->setObjectName(QStringLiteral("SaveDialog1"));
    dialog_->setOption(QFileDialog::DontUseNativeDialog);
    dialog_->setAcceptMode(QFileDialog::AcceptSave);
    dialog_->setFileMode(QFileDialog::AnyFile);
    dialog_->setDefaultSuffix(QStringLiteral("csv"));
    retranslate();
}

void CsvExport::retranslate() {
    dialog_->setNameFilter(QCoreApplication::translate("lw::CsvExport", "CSV-Dateien (*.csv)"));
    dialog_->setWindowTitle(QCoreApplication::translate("lw::CsvExport", "Exportieren"));
}

bool CsvExport::save(const QString& suggestedName, const std::function<std::string()>& bytes) {
    dialog_->selectFile(suggestedName);
    // A cancelled dialog returns before `bytes` is called, so no content is built for nothing.
    const std::optional<QString> pick = dialogs_.pickFile(*dialog_);
    if (!pick) {
        return false;
    }
    // The next export starts in the folder of this one.
    const QString folder = QFileInfo(*pick).absolutePath();
    dialog_->setDirectory(folder);
    // The program's byte form of the native path, as FileSystem takes it.
    const std::string path = keptBytes(QDir::toNativeSeparators(*pick));
    const std::string content = bytes();
    // An export that the process did not live through may have left its temporary file there.
    fs_.removeReplaceLeftovers(path);
    if (!fs_.replaceFile(path, content)) {
        throw Error("Unable to write to " + path);
    }
    std::string kept = keptBytes(QDir::toNativeSeparators(folder));
    if (!holdsLineBreak(kept)) {  // the settings file could not keep it
        folder_ = std::move(kept);
    }
    return true;
}

void CsvExport::setFolder(const std::string& folder) {
    folder_ = folder;
    if (!folder.empty()) {
        // An empty folder leaves the dialog in whatever folder it already shows.
        dialog_->setDirectory(displayText(folder));
    }
}

}  // namespace lw
