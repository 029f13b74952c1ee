#include "app/qt_dialog_service.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>

namespace lw {

namespace {

// The button the user chose.
QMessageBox::StandardButton showBox(QMessageBox::Icon icon, const QString& text,
                                    QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                    QMessageBox::StandardButton defaultButton = QMessageBox::Ok) {
    // The main window may not be shown yet (start-up), so the box has no parent and is
    // centred on the screen.
    QMessageBox box(icon, QApplication::applicationDisplayName(), text, buttons);
    box.setDefaultButton(defaultButton);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

}  // namespace

void QtDialogService::showMessage(const QString& text) {
    showBox(QMessageBox::NoIcon, text);
}

void QtDialogService::showError(const QString& text) {
    showBox(QMessageBox::Critical, text);
}

bool QtDialogService::ask(const QString& text) {
    // "Nein" keeps things as they are, also when the box is closed.
    return showBox(QMessageBox::Warning, text, QMessageBox::Yes | QMessageBox::No,
                   QMessageBox::No) == QMessageBox::Yes;
}

std::optional<QString> QtDialogService::pickFile(QFileDialog& dialog) {
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return dialog.selectedFiles().constFirst();
}

void QtDialogService::showAbout(QWidget* parent, const QString& title, const QString& text) {
    QMessageBox::about(parent, title, text);
}

}  // namespace lw
