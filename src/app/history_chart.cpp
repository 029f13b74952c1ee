/*
 * Paints a bar chart of credits per period and shows tooltips on hover. setBars stores the bars,
 * derives the axis step and top from the largest bar, and resizes. plotLeft, plotBottom, slotWidth
 * and barRect all work from the current size, font and top_, so paintEvent, barAt and the tooltip
 * agree on where each bar is. Amounts are formatted with the stored separator.
 */
#include "app/history_chart.h"

#include <algorithm>
#include <limits>

#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

#include "app/qt_text.h"
#include "core/amount_text.h"
#include "core/earnings.h"

namespace lw {

namespace {

constexpr int kAxisLines = 5;
constexpr int kBarWidth = 14;      // the least width of a bar and its gap
constexpr int kMostBarWidth = 72;  // and the most: a few periods stay bars, not blocks
constexpr int kGap = 4;
constexpr int kEarlierGap = 12;  // between the earlier sales' bar and the periods
constexpr int kMargin = 8;
constexpr int kLabelRoom = 2;  // lines of text below the bars

}  // namespace

// Example: top 1234 with 5 lines gives least 247; 1, 2, 5, 10, 20, 50, 100 and 200 fall short, so
// 500 is returned.
std::int64_t axisStep(std::int64_t top, int lines) {
    if (top <= 0 || lines <= 0) {
        return 1;
    }
    // Ceiling division: the smallest step with which `lines` steps reach `top`.
    const std::int64_t least = (top + lines - 1) / lines;
    for (std::int64_t power = 1;; power *= 10) {
        for (const std::int64_t factor : {1, 2, 5}) {
            if (factor * power >= least) {
                return factor * power;
            }
        }
        // Stops before the next power's multiples could overflow std::int64_t, and returns the
        // unrounded least step instead.
        if (power > std::numeric_limits<std::int64_t>::max() / 100) {
            return least;
        }
    }
}

HistoryChart::HistoryChart(QWidget* parent) : QWidget(parent) {
    setMouseTracking(true);
    setMinimumHeight(160);
    // Until the totals come, the axis of a chart without sales: the window may paint first.
    setBars({}, {});
}

void HistoryChart::setBars(std::vector<Bar> bars, std::string separator) {
    bars_ = std::move(bars);
    separator_ = std::move(separator);
    std::int64_t most = 0;
    for (const Bar& bar : bars_) {
        most = std::max(most, bar.credits);
    }
    step_ = axisStep(most, kAxisLines);
    // Without sales the axis runs 0 to 5 in steps of 1. Otherwise the top is the largest bar
    // rounded up to a whole step, e.g. 1234 becomes 1500. Either way top_ is at least 1, so
    // barRect and paintEvent can divide by it.
    top_ = most <= 0 ? step_ * kAxisLines : (most + step_ - 1) / step_ * step_;
    updateGeometry();
    // The minimum width follows the hint of kBarWidth per bar, so a long range widens the widget
    // rather than squeezing its slots.
    setMinimumWidth(sizeHint().width());
    update();
}

QString HistoryChart::amount(std::int64_t credits) const {
    return displayText(plainAmountText(Extended(credits), separator_));
}

int HistoryChart::plotLeft() const {
    // The labels' column is as wide as the text of top_, the largest value on the axis.
    return kMargin + fontMetrics().horizontalAdvance(amount(top_)) + kMargin;
}

int HistoryChart::plotBottom() const {
    // Leaves kLabelRoom lines of text under the bars for their labels.
    return height() - kMargin - kLabelRoom * fontMetrics().height();
}

int HistoryChart::slotWidth() const {
    // The earlier gap is always kept free, whether or not an earlier bar exists. Example: width
    // 400 with plotLeft 50 leaves 330. Ten bars then get 33 each, two get 72, and forty get 14,
    // which overruns the room.
    const int room = width() - plotLeft() - kMargin - kEarlierGap;
    // An empty chart counts as one slot, so the division never divides by zero.
    const int count = std::max<int>(1, static_cast<int>(bars_.size()));
    return std::clamp(room / count, kBarWidth, kMostBarWidth);
}

QSize HistoryChart::sizeHint() const {
    const int bars = static_cast<int>(bars_.size());
    return {plotLeft() + bars * kBarWidth + kEarlierGap + kMargin, 240};
}

QRect HistoryChart::barRect(int index) const {
    if (index < 0 || index >= static_cast<int>(bars_.size())) {
        return {};
    }
    // Half a text line below the margin, so that the top axis label, centred on its line, is not
    // cut off.
    const int top = kMargin + fontMetrics().height() / 2;
    const int bottom = plotBottom();
    const int slot = slotWidth();
    const bool earlierFirst = !bars_.empty() && bars_.front().earlier;
    // The earlier gap falls only after the first bar, and only when that bar is the earlier one.
    // kGap/2 on each side centres the bar in its slot.
    const int left =
        plotLeft() + index * slot + (earlierFirst && index > 0 ? kEarlierGap : 0) + kGap / 2;
    const Bar& bar = bars_[static_cast<std::size_t>(index)];
    // Whole pixels, so that the edges stay sharp; a bar of a sale is at least one pixel high.
    const auto height =
        static_cast<int>(static_cast<long double>(bottom - top) *
                         static_cast<long double>(bar.credits) / static_cast<long double>(top_));
    // Example: a 200-pixel plot, 3 credits and a top of 1500 give 0.4, truncated to 0 and shown as
    // 1. A bar of 0 credits is an empty rect at the bottom.
    const int shown = bar.credits > 0 ? std::max(1, height) : 0;
    return {left, bottom - shown, slot - kGap, shown};
}

int HistoryChart::barAt(QPoint point) const {
    const int top = kMargin;
    for (int i = 0; i < static_cast<int>(bars_.size()); ++i) {
        const QRect bar = barRect(i);
        // The whole column counts, so that a low bar is easy to point at.
        if (point.x() >= bar.left() && point.x() <= bar.right() && point.y() >= top &&
            point.y() <= plotBottom()) {
            return i;
        }
    }
    return -1;
}

QString HistoryChart::barToolTip(int index) const {
    if (index < 0 || index >= static_cast<int>(bars_.size())) {
        return {};
    }
    const Bar& bar = bars_[static_cast<std::size_t>(index)];
    return bar.label + QStringLiteral(": ") + amount(bar.credits) + QStringLiteral(" Credits");
}

bool HistoryChart::event(QEvent* event) {
    // Every tooltip event is taken here, so QWidget never shows a tooltip of its own. Where no bar
    // is hit, barAt's -1 makes the tip empty, and any open tip is hidden.
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QString tip = barToolTip(barAt(help->pos()));
        if (tip.isEmpty()) {
            QToolTip::hideText();
            event->ignore();
        } else {
            QToolTip::showText(help->globalPos(), tip, this);
        }
        return true;
    }
    return QWidget::event(event);
}

void HistoryChart::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().base());
    const QFontMetrics metrics = fontMetrics();
    const int left = plotLeft();
    const int bottom = plotBottom();
    const int top = kMargin + metrics.height() / 2;
    const int right = width() - kMargin;
    // The axis's lines and their values.
    QColor grid = palette().color(QPalette::Mid);
    grid.setAlpha(90);
    for (std::int64_t value = 0; value <= top_; value += step_) {
        const auto y = bottom - static_cast<int>(static_cast<long double>(bottom - top) *
                                                 static_cast<long double>(value) /
                                                 static_cast<long double>(top_));
        // The zero line is drawn in the text colour as the base line; the others use the faint
        // grid colour.
        painter.setPen(value == 0 ? palette().color(QPalette::Text) : grid);
        painter.drawLine(left, y, right, y);
        painter.setPen(palette().color(QPalette::Text));
        const QString text = amount(value);
        painter.drawText(
            QRect(kMargin, y - metrics.height() / 2, left - 2 * kMargin, metrics.height()),
            Qt::AlignRight | Qt::AlignVCenter, text);
    }
    // The bars, and below them as many of their labels as fit.
    const QColor barColor(60, 120, 200);
    const QColor earlierColor(150, 150, 150);
    // Starts far left, so the first label is always drawn.
    int labelEnd = std::numeric_limits<int>::min();
    for (int i = 0; i < static_cast<int>(bars_.size()); ++i) {
        const Bar& bar = bars_[static_cast<std::size_t>(i)];
        const QRect place = barRect(i);
        if (bar.earlier) {
            painter.fillRect(place, earlierColor);
            // Base-coloured hatching over the grey sets the earlier bar apart.
            painter.fillRect(place, QBrush(palette().color(QPalette::Base), Qt::BDiagPattern));
        } else {
            painter.fillRect(place, barColor);
        }
        const int textWidth = metrics.horizontalAdvance(bar.label);
        const int center = place.center().x();
        // A label is drawn only if it starts more than kGap right of the last drawn label; the
        // others are skipped so that texts never overlap. The earlier bar's label is always drawn.
        if (bar.earlier || center - textWidth / 2 > labelEnd + kGap) {
            painter.setPen(palette().color(QPalette::Text));
            painter.drawText(
                QRect(center - textWidth / 2, bottom + kMargin / 2, textWidth, metrics.height()),
                Qt::AlignCenter, bar.label);
            labelEnd = center + textWidth / 2;
        }
    }
}

}  // namespace lw
