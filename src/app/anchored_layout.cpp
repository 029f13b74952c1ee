#include "app/anchored_layout.h"

#include <cmath>

#include <QEvent>
#include <QWidget>

namespace lw {

namespace {

// The smallest number of pixels that the scale factor turns into whole device pixels: 1 at
// whole factors, 2 at 1.5, 4 at 1.25 (1 when none up to 8 does).
int wholeStep(qreal scale) {
    for (int step = 1; step <= 8; ++step) {
        if (std::abs(step * scale - std::round(step * scale)) < 1e-6) {
            return step;
        }
    }
    return 1;
}

// The amount to take off a stretched control's size so that its last row or column, `last`
// (in the window's pixels), starts on a whole device pixel: at fractional scale factors a
// frame line there can otherwise be covered by the rounded edge of the area inside it.
int overWhole(int last, int step) {
    return ((last % step) + step) % step;
}

}  // namespace

AnchoredLayout::AnchoredLayout(QWidget* parent, QSize design)
    : QObject(parent), parent_(parent), design_(design) {
    parent->installEventFilter(this);
}

void AnchoredLayout::add(QWidget* widget, QRect designRect, Qt::Edges edges, Width width) {
    items_.push_back({widget, designRect, edges, width});
    apply();
}

void AnchoredLayout::apply() {
    const int dw = parent_->width() - design_.width();
    const int dh = parent_->height() - design_.height();
    for (const Item& item : items_) {
        if (!item.widget) {
            continue;
        }
        QRect r = item.design;
        const bool left = item.edges.testFlag(Qt::LeftEdge);
        const bool right = item.edges.testFlag(Qt::RightEdge);
        const bool top = item.edges.testFlag(Qt::TopEdge);
        const bool bottom = item.edges.testFlag(Qt::BottomEdge);
        if (left && right) {
            r.setWidth(r.width() + dw);
        } else if (right) {
            r.translate(dw, 0);
        }
        if (top && bottom) {
            r.setHeight(r.height() + dh);
        } else if (bottom) {
            r.translate(0, dh);
        }
        if (item.width == Width::kTextFromLeft) {
            r.setWidth(item.widget->sizeHint().width());
        } else if (item.width == Width::kTextFromRight) {
            r.setLeft(r.right() + 1 - item.widget->sizeHint().width());
        }
        if ((left && right) || (top && bottom)) {
            const int step = wholeStep(parent_->devicePixelRatioF());
            const QPoint last = parent_->mapTo(parent_->window(), r.bottomRight());
            if (left && right) {
                r.setWidth(r.width() - overWhole(last.x(), step));
            }
            if (top && bottom) {
                r.setHeight(r.height() - overWhole(last.y(), step));
            }
        }
        item.widget->setGeometry(r);
    }
}

bool AnchoredLayout::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parent_ && event->type() == QEvent::Resize) {
        apply();
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace lw
