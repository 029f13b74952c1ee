#pragma once

#include <functional>
#include <string>

#include <QString>

#include "app/dialog_service.h"
#include "app/file_dialog_lease.h"
#include "core/file_system.h"

class QFileDialog;
class QWidget;

namespace lw {

// Writes an export where the user wants it: a save dialog for CSV files, answered through the
// dialog interface, then one atomic replace of the file, as the settings file is written. The
// main window's export and the overview's use it.
class CsvExport {
  public:
    // The save dialog shows over `window`.
    CsvExport(DialogService& dialogs, const FileSystem& fs, QWidget* window);

    QFileDialog& dialog() const { return *dialog_; }

    // The folder of the last export (bytes as the program keeps paths), where the next one
    // starts; empty until one was made. setFolder sets it from the settings at a start.
    const std::string& folder() const { return folder_; }
    void setFolder(const std::string& folder);

    // Asks for the file, offering `suggestedName`, and writes what `bytes` makes there, after
    // removing what an earlier export to it left when its process ended midway. False when the
    // user cancelled. Throws Error "Unable to write to <path>" when the file cannot be written;
    // it is then as it was.
    bool save(const QString& suggestedName, const std::function<std::string()>& bytes);

    // Sets the dialog's title and filter in the language in use.
    void retranslate();

  private:
    DialogService& dialogs_;
    const FileSystem& fs_;
    FileDialogLease lease_;  // never destroyed: Qt would write its settings then
    QFileDialog* dialog_;
    std::string folder_;
};

}  // namespace lw
