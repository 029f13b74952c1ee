#pragma once

#include <QStyledItemDelegate>

namespace lw {

// The item data role that holds the number of new sales of a list entry (0 or none: no mark).
inline constexpr int kNewSalesRole = Qt::UserRole + 1;

// Paints a list entry as the style does, followed by a small badge with the number of its new
// sales when it has some. The entry's text stays as it is: the mark is only painted.
class SaleMarkDelegate : public QStyledItemDelegate {
    Q_OBJECT

  public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The badge's text for `count` new sales: the number, "999+" past 999; empty for none.
    static QString markText(qint64 count);
    // The room the badge of `count` new sales takes right of an entry's text in `entryFont`,
    // the gap before it included; 0 for none.
    static int markWidth(const QFont& entryFont, qint64 count);
};

}  // namespace lw
