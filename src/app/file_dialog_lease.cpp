#include "app/file_dialog_lease.h"

#include <vector>

#include <QAbstractItemView>
#include <QCompleter>
#include <QFileDialog>

namespace lw {

namespace {

// Never destroyed either, so that the dialogs stay reachable until the process ends.
std::vector<QFileDialog*>& returned() {
    static auto* dialogs = new std::vector<QFileDialog*>;
    return *dialogs;
}

// The suggestion box of a typed name is a window of its own that a dialog closing leaves open
// (a dialog destroyed takes it along); it would float over the window and take its next click.
void closeSuggestions(const QFileDialog* dialog) {
    for (const QCompleter* completer : dialog->findChildren<QCompleter*>()) {
        if (QAbstractItemView* popup = completer->popup()) {
            popup->hide();
        }
    }
}

}  // namespace

FileDialogLease::FileDialogLease(QWidget* window) {
    std::vector<QFileDialog*>& free = returned();
    if (free.empty()) {
        dialog_ = new QFileDialog(window);
        QObject::connect(dialog_, &QDialog::finished, dialog_,
                         [dialog = dialog_] { closeSuggestions(dialog); });
    } else {
        dialog_ = free.back();
        free.pop_back();
        dialog_->setParent(window, dialog_->windowFlags());
    }
}

FileDialogLease::~FileDialogLease() {
    dialog_->hide();
    closeSuggestions(dialog_);
    dialog_->setParent(nullptr, dialog_->windowFlags());
    returned().push_back(dialog_);
}

}  // namespace lw
