#include "app/list_box.h"

#include <algorithm>

#include <QMouseEvent>

#include "app/sale_marks.h"

namespace lw {

TListBox::TListBox(QWidget* parent) : QListWidget(parent) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSortingEnabled(false);
}

void TListBox::mousePressEvent(QMouseEvent* event) {
    onAnEntry(event, [this](QMouseEvent* e) { QListWidget::mousePressEvent(e); });
}

void TListBox::mouseMoveEvent(QMouseEvent* event) {
    onAnEntry(event, [this](QMouseEvent* e) { QListWidget::mouseMoveEvent(e); });
}

void TListBox::mouseReleaseEvent(QMouseEvent* event) {
    onAnEntry(event, [this](QMouseEvent* e) { QListWidget::mouseReleaseEvent(e); });
}

void TListBox::mouseDoubleClickEvent(QMouseEvent* event) {
    onAnEntry(event, [this](QMouseEvent* e) { QListWidget::mouseDoubleClickEvent(e); });
}

bool TListBox::cutOff(int row) const {
    const QListWidgetItem* entry = item(row);
    if (entry == nullptr) {
        return false;
    }
    // The room the text takes: the item's rect is as wide as its text with the style's
    // margins and the badge of its new sales, and the view elides or clips what lies past the
    // viewport's edges; the badge keeps its place at the right edge and the text is elided
    // before it.
    const QRect shown = visualItemRect(entry);
    const int mark = SaleMarkDelegate::markWidth(font(), entry->data(kNewSalesRole).toLongLong());
    const int textWidth = fontMetrics().horizontalAdvance(entry->text());
    return shown.left() < 0 || shown.right() >= viewport()->width() ||
           textWidth > shown.width() - mark;
}

QItemSelectionModel::SelectionFlags TListBox::selectionCommand(const QModelIndex& index,
                                                               const QEvent* event) const {
    const auto command = QListWidget::selectionCommand(index, event);
    // Qt lets Ctrl take the selection off the selected entry; the entry stays selected instead.
    if (command.testFlag(QItemSelectionModel::Deselect)) {
        return (command & ~QItemSelectionModel::SelectionFlags(QItemSelectionModel::Deselect)) |
               QItemSelectionModel::ClearAndSelect;
    }
    return command;
}

template <class Handler>
void TListBox::onAnEntry(QMouseEvent* event, Handler handler) {
    const QPointF at = event->position();
    const QRect last = count() > 0 ? visualItemRect(item(count() - 1)) : QRect();
    if (!last.isValid() || at.y() <= last.bottom() || indexAt(at.toPoint()).isValid()) {
        handler(event);
        return;
    }
    const QPointF onLast(std::clamp<qreal>(at.x(), last.left(), last.right()), last.center().y());
    const QPointF shift = onLast - at;
    QMouseEvent moved(event->type(), onLast, event->scenePosition() + shift,
                      event->globalPosition() + shift, event->button(), event->buttons(),
                      event->modifiers(), event->pointingDevice());
    moved.setTimestamp(event->timestamp());
    handler(&moved);
    event->setAccepted(moved.isAccepted());
}

}  // namespace lw
