#pragma once

class QFileDialog;
class QWidget;

namespace lw {

// A file dialog borrowed for the life of a window. Qt's own file dialog writes its history and
// view settings to Qt's settings store (~/.config/QtProject.conf, the registry on Windows) when
// it is destroyed, even when it never opened; the program writes nothing but its own settings
// file, so its file dialogs are never destroyed. A lease takes a dialog given back earlier (else
// a new one) and gives it back, hidden and without a parent, when it ends; the dialogs given back
// wait for the next window until the process ends. The borrower sets up everything it needs.
// A dialog that finishes closes its completer's suggestion box, as a destroyed one would.
class FileDialogLease {
  public:
    // Borrows a dialog that shows over `window`.
    explicit FileDialogLease(QWidget* window);
    ~FileDialogLease();
    FileDialogLease(const FileDialogLease&) = delete;
    FileDialogLease& operator=(const FileDialogLease&) = delete;

    QFileDialog* dialog() const { return dialog_; }

  private:
    QFileDialog* dialog_;
};

}  // namespace lw
