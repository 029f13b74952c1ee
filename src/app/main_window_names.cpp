#include "app/main_window.h"

#include <utility>

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "app/qt_text.h"

// The name editor: a name for the character shown, given in the box below the list, or a new
// one by renaming the entry (F2, a double-click, "Umbenennen").

namespace lw {

bool TForm1::nameEditorShown() const {
    return btnCharname->isVisibleTo(this);
}

void TForm1::showNameEditor() {
    // A name left from an earlier entry would go to this one with the next Enter.
    edCharname->clear();
    edCharname->setVisible(true);
    btnCharname->setEnabled(true);
    btnCharname->setVisible(true);
    LCharname->setVisible(true);
}

void TForm1::hideNameEditor() {
    edCharname->setVisible(false);
    btnCharname->setEnabled(false);
    btnCharname->setVisible(false);
    LCharname->setVisible(false);
}

void TForm1::applyNameEditorRule(const std::string& entry) {
    if (renaming_) {
        return;  // the user opened the editor for this entry while its log was being read
    }
    if (entry == Characters[static_cast<std::size_t>(SelIndex)].CharDir) {
        showNameEditor();
    } else {
        hideNameEditor();
    }
}

void TForm1::btnCharnameClick() {
    if (SelIndex < 0 || SelIndex >= CharCount) {
        return;  // the editor is only offered for a roster entry
    }
    const std::string name = keptBytes(edCharname->text());
    // An empty box names nothing: Enter from anywhere presses Ok, and an empty entry could not
    // be told from the others. In the rename editor it gives the entry its folder name back.
    if (!name.empty() || renaming_) {
        TCharacter& character = Characters[static_cast<std::size_t>(SelIndex)];
        character.Name = name;
        setEntryText(SelIndex, name.empty() ? character.CharDir : name);
        updateHistoryWindow();
    }
    // The editor's box or button goes: the focus goes back to the list, not on along the tab
    // order to the filter field.
    const bool editing = edCharname->hasFocus() || btnCharname->hasFocus();
    hideNameEditor();
    if (std::exchange(renaming_, false) || editing) {
        ListChars->setFocus();
    }
}

void TForm1::renameEntry(int row) {
    if (row < 0 || row >= CharCount) {
        return;  // "Alle" names no character
    }
    if (!ListChars->item(row)->isSelected()) {
        ListChars->setCurrentRow(row);  // a click on the entry, which runs its handler
    }
    if (SelIndex != row) {
        return;
    }
    showNameEditor();
    edCharname->setText(displayText(entryText(row)));
    renaming_ = true;
    edCharname->selectAll();
    edCharname->setFocus();
}

void TForm1::cancelRename() {
    if (std::exchange(renaming_, false)) {
        hideNameEditor();
        ListChars->setFocus();
    }
}

}  // namespace lw
