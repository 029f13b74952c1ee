#pragma once

#include <functional>

#include <QObject>
#include <QString>

class QAction;
class QEvent;
class QLineEdit;
class QListWidget;

namespace lw {

// What the character list offers beyond a click: renaming any entry (F2, a double-click, or
// "Umbenennen" in the entry's context menu), Escape in the name box to close it unchanged, and
// a tooltip for each entry, whose text is asked for when it is to show.
class RosterActions : public QObject {
    Q_OBJECT

  public:
    using ToolTip = std::function<QString(int row)>;

    // Acts on `list` and `nameBox`; `toolTip` gives the tooltip of an entry (empty: none).
    RosterActions(QListWidget* list, QLineEdit* nameBox, ToolTip toolTip, QObject* parent);

    // "Umbenennen", with F2 while the list has the focus: renames the current entry.
    QAction* renameAction() const { return rename_; }

    // Sets the action's text in the language in use.
    void retranslate();

  signals:
    // The user asked to rename the entry at `row`.
    void renameRequested(int row);
    // The user pressed Escape in the name box.
    void cancelRequested();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QListWidget* list_;
    QAction* rename_;
    QObject* viewport_;
    ToolTip toolTip_;
};

}  // namespace lw
