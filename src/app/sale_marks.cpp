#include "app/sale_marks.h"

#include <algorithm>

#include <QAbstractItemView>
#include <QPainter>

namespace lw {

namespace {

constexpr int kGap = 4;      // between the text and the badge
constexpr int kPadding = 4;  // left and right of the badge's number

// The badge's font: the entry's, bold.
QFont markFont(const QFont& entryFont) {
    QFont font = entryFont;
    font.setBold(true);
    return font;
}

// The badge's size for its text in the entry's font.
QSize markSize(const QFont& entryFont, const QString& text) {
    const QFontMetrics metrics(markFont(entryFont));
    return {metrics.horizontalAdvance(text) + 2 * kPadding, metrics.height()};
}

}  // namespace

QString SaleMarkDelegate::markText(qint64 count) {
    if (count <= 0) {
        return {};
    }
    return count > 999 ? QStringLiteral("999+") : QString::number(count);
}

int SaleMarkDelegate::markWidth(const QFont& entryFont, qint64 count) {
    const QString text = markText(count);
    return text.isEmpty() ? 0 : kGap + markSize(entryFont, text).width();
}

QSize SaleMarkDelegate::sizeHint(const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    size.rwidth() += markWidth(option.font, index.data(kNewSalesRole).toLongLong());
    return size;
}

void SaleMarkDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
    const QString text = markText(index.data(kNewSalesRole).toLongLong());
    if (text.isEmpty()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    // The entry as the style draws it, in what the badge leaves; the badge right after it, or
    // at the view's right edge when the entry is wider than the view, so that it shows there
    // and the text is elided before it.
    int shownRight = option.rect.right();
    if (const auto* view = qobject_cast<const QAbstractItemView*>(option.widget)) {
        shownRight = std::min(shownRight, view->viewport()->width() - 1);
    }
    const QSize badge = markSize(option.font, text);
    const int textRight = option.rect.left() + QStyledItemDelegate::sizeHint(option, index).width();
    const int badgeLeft = std::min(textRight + kGap, shownRight + 1 - badge.width() - kGap / 2);
    QStyleOptionViewItem narrowed = option;
    narrowed.rect.setRight(badgeLeft - kGap);
    QStyledItemDelegate::paint(painter, narrowed, index);

    const QRect mark(badgeLeft, option.rect.top() + (option.rect.height() - badge.height()) / 2,
                     badge.width(), badge.height());
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    // A red of its own: it stands out on a selected entry's highlight as on the plain list.
    painter->setBrush(QColor(0xc8, 0x32, 0x28));
    const qreal radius = mark.height() / 2.0;
    painter->drawRoundedRect(mark, radius, radius);
    painter->setPen(Qt::white);
    painter->setFont(markFont(option.font));
    painter->drawText(mark, Qt::AlignCenter, text);
    painter->restore();
}

}  // namespace lw
