/*
 * Adds renaming, Escape and per-entry tooltips to the character list. Each way of renaming ends in
 * renameRequested with a row, and Escape in the name box ends in cancelRequested. Tooltip events
 * reaching the list's viewport are caught by an event filter, which asks the ToolTip callback for
 * the entry under the pointer.
 */
#include "app/roster_actions.h"

#include <utility>

#include <QAction>
#include <QHelpEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QShortcut>
#include <QToolTip>

namespace lw {

RosterActions::RosterActions(QListWidget* list, QLineEdit* nameBox, ToolTip toolTip,
                             QObject* parent)
    : QObject(parent),
      list_(list),
      rename_(new QAction(list)),
      viewport_(list->viewport()),
      toolTip_(std::move(toolTip)) {
    rename_->setObjectName(QStringLiteral("Umbenennen1"));
    retranslate();
    rename_->setShortcut(QKeySequence(Qt::Key_F2));
    // F2 fires only while the list itself has the focus.
    rename_->setShortcutContext(Qt::WidgetShortcut);
    list->addAction(rename_);
    // The list's context menu then shows its actions, so "Umbenennen" appears there.
    list->setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(rename_, &QAction::triggered, this,
            [this] { emit renameRequested(list_->currentRow()); });
    connect(list, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { emit renameRequested(list_->row(item)); });
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), nameBox);
    // Escape acts only while the name box has the focus.
    escape->setContext(Qt::WidgetShortcut);
    connect(escape, &QShortcut::activated, this, &RosterActions::cancelRequested);
    // Tooltip events go to the viewport, not to the list.
    viewport_->installEventFilter(this);
}

void RosterActions::retranslate() {
    rename_->setText(tr("&Umbenennen"));
}

bool RosterActions::eventFilter(QObject* watched, QEvent* event) {
    // Asked of the viewport only, which may be going with the list while it still sends.
    if (event->type() == QEvent::ToolTip && watched == viewport_) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const QListWidgetItem* item = list_->itemAt(help->pos());
        const QString text = item ? toolTip_(list_->row(item)) : QString();
        // With no entry under the pointer or no text for it, the shown tooltip is hidden and the
        // event is swallowed.
        if (text.isEmpty()) {
            QToolTip::hideText();
            event->ignore();
        } else {
            QToolTip::showText(help->globalPos(), text, list_->viewport());
        }
        return true;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace lw
