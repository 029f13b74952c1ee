#pragma once

#include "app/dialog_service.h"

namespace lw {

// The dialogs a user sees: QMessageBox and Qt's own file dialog.
class QtDialogService final : public DialogService {
  public:
    void showMessage(const QString& text) override;
    void showError(const QString& text) override;
    bool ask(const QString& text) override;
    std::optional<QString> pickFile(QFileDialog& dialog) override;
    void showAbout(QWidget* parent, const QString& title, const QString& text) override;
};

}  // namespace lw
