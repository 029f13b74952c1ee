#include "app/file_dialog_lease.h"

#include <vector>

#include <QFileDialog>

namespace lw {

namespace {

// Never destroyed either, so that the dialogs stay reachable until the process ends.
std::vector<QFileDialog*>& returned() {
    static auto* dialogs = new std::vector<QFileDialog*>;
    return *dialogs;
}

}  // namespace

FileDialogLease::FileDialogLease(QWidget* window) {
    std::vector<QFileDialog*>& free = returned();
    if (free.empty()) {
        dialog_ = new QFileDialog(window);
    } else {
        dialog_ = free.back();
        free.pop_back();
        dialog_->setParent(window, dialog_->windowFlags());
    }
}

FileDialogLease::~FileDialogLease() {
    dialog_->hide();
    dialog_->setParent(nullptr, dialog_->windowFlags());
    returned().push_back(dialog_);
}

}  // namespace lw
