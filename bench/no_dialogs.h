#pragma once

#include <optional>
#include <vector>

#include <QString>

#include "app/dialog_service.h"

namespace lw::bench {

// A box or dialog means the run did not go as a user's would: each one is kept and fails it.
class NoDialogs : public DialogService {
  public:
    std::vector<QString> shown;
    void showMessage(const QString& text) override { shown.push_back(text); }
    void showError(const QString& text) override { shown.push_back(text); }
    bool ask(const QString& text) override {
        shown.push_back(text);
        return false;
    }
    std::optional<QString> pickFile(QFileDialog&) override {
        shown.push_back(QStringLiteral("file dialog"));
        return std::nullopt;
    }
    void showAbout(QWidget*, const QString& title, const QString&) override {
        shown.push_back(title);
    }
};

}  // namespace lw::bench
