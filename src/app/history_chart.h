#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <QString>
#include <QWidget>

namespace lw {

// The step between the lines of an axis that reaches `top` with about `lines` lines: 1, 2 or 5
// times a power of ten, the smallest such step that `lines` steps reach `top` with (1 for a top
// of 0 or below).
std::int64_t axisStep(std::int64_t top, int lines);

// The sales history's bar chart, painted with QPainter: one bar per period, left to right, the
// credits on the vertical axis with lines at round steps. The bar of the sales whose time is not
// known ("früher") stands first, hatched and set apart by a gap. Bars keep a least width, so a
// long range makes the widget wider than its view (a scroll area holds it); edges lie on whole
// device pixels at scale factors 1 and 2. Hovering a bar shows its period and exact amount.
class HistoryChart : public QWidget {
    Q_OBJECT

  public:
    struct Bar {
        QString label;
        std::int64_t credits = 0;
        bool earlier = false;  // the sales of unknown time
    };

    explicit HistoryChart(QWidget* parent = nullptr);

    // Shows these bars; amounts are written with `separator` between groups of three digits.
    void setBars(std::vector<Bar> bars, std::string separator);
    const std::vector<Bar>& bars() const { return bars_; }

    // The bar at a point of the widget, -1 where there is none.
    int barAt(QPoint point) const;
    // The tooltip of bar `index`: its period and its exact amount in credits.
    QString barToolTip(int index) const;
    // The place of bar `index` in the widget.
    QRect barRect(int index) const;
    // The value of the axis's top line and the step between its lines.
    std::int64_t axisTop() const { return top_; }
    std::int64_t step() const { return step_; }

    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

  private:
    QString amount(std::int64_t credits) const;
    // The left edge of the bars' area, right of the axis's labels, and the bars' bottom.
    int plotLeft() const;
    int plotBottom() const;
    int slotWidth() const;

    std::vector<Bar> bars_;
    std::string separator_;
    std::int64_t top_ = 0;
    std::int64_t step_ = 1;
};

}  // namespace lw
