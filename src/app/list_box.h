#pragma once

#include <QListWidget>

class QMouseEvent;

namespace lw {

// A list that keeps its one selected entry, as a classic single-selection list box does: a
// click below the last entry is a click on the last entry, and Ctrl with a click or with Space
// on the selected entry leaves it selected, so the highlight always shows the entry that the
// last click chose.
class TListBox : public QListWidget {
    Q_OBJECT

  public:
    explicit TListBox(QWidget* parent = nullptr);

    // Whether the list's width cuts off the text of entry `row`, or a scroll hides part of it;
    // the badge of its new sales (SaleMarkDelegate) takes its share of the width.
    bool cutOff(int row) const;

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event) const override;

  private:
    // Passes the event to `handler`, moved onto the last entry when it lies below it.
    template <class Handler>
    void onAnEntry(QMouseEvent* event, Handler handler);
};

}  // namespace lw
