#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include <QAbstractScrollArea>
#include <QBrush>
#include <QPainter>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QTextLayout>
#include <QTimer>

#include "app/log_layout.h"
#include "core/followed_logs.h"
#include "core/log_lines.h"

namespace lw {

// The read-only log view: shows the lines it is given, wrapped at its right edge, without
// scroll bars. It keeps no copy of the lines and lays out only the rows on screen, so a million
// lines show as fast as ten, and a line of many megabytes as fast as a short one (it is wrapped
// in pieces of a few kilobytes, see LogLayout). The wheel and the keys scroll it; the mouse
// selects text, and a drag past the top or bottom edge goes on scrolling while the button is
// held; Shift with the arrows, Home, End, PgUp, PgDn, Ctrl+Home and Ctrl+End moves the end of
// the selection; Ctrl+A selects all and Ctrl+C copies, as the context menu does. With the
// focus, a caret shows where the selection ends.
class LogView : public QAbstractScrollArea {
    Q_OBJECT

  public:
    explicit LogView(QWidget* parent = nullptr);

    // Shows these lines from the first one, with nothing selected. The view refers to `lines`:
    // they must stay alive and unchanged until the next setLines call or the end of the view.
    void setLines(const LogLines& lines);

    // Shows these lines in place of those shown, keeping the top line, the selection and a
    // view scrolled to its end as far as the new lines have them; nothing is marked added.
    void replaceLines(const LogLines& lines);

    // Tells the view that the ranges of lines went into the lines it shows (in order, each as
    // it lies once all went in): what was in sight and what was selected stay, and a view that
    // was scrolled to its end stays at the end.
    void linesInserted(const std::vector<LineRange>& ranges);

    // Marks these lines, in order, as added (a tinted background) until the next setLines.
    void setAddedLines(std::vector<LineRange> ranges);

    // A note shown in place of lines, in the grey of a placeholder, while the view shows none;
    // empty: none.
    void setNote(const QString& note);
    const QString& note() const { return note_; }

    // Whether the line is marked as added.
    bool isAdded(std::size_t line) const;

    // Whether the last row is in sight.
    bool atEnd() const { return atEnd_; }

    // All lines joined by "\n", without a final break.
    QString toPlainText() const;

    // The distance between rows, in pixels.
    int rowHeight() const { return layout_.rowHeight(); }

    // The line whose row is at the top of the view.
    int topLine() const { return static_cast<int>(top_.line); }

    // The selected text, lines joined by "\n"; empty when nothing is selected.
    QString selectedText() const;

    void selectAll();

    // Puts the selected text on the clipboard; does nothing when nothing is selected.
    void copy();

    // Places `bar` (which the view then owns) across the top inside the view's frame, the rows
    // below it, while the bar is not hidden; hidden, the rows take its room.
    void setTopBar(QWidget* bar);

  protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

  private:
    // Gives the top bar its room, or the rows all of it while the bar is hidden.
    void placeTopBar();

    // A place in the text: before character `offset` (UTF-16) of piece `piece` of line `line`.
    // The end of a piece that another follows is written as the start of that one.
    struct TextPos {
        std::size_t line = 0;
        std::size_t piece = 0;
        qsizetype offset = 0;
        auto operator<=>(const TextPos&) const = default;
    };

    bool hasSelection() const { return anchor_ != cursor_; }
    TextPos endOfText();
    void relayout();
    int pageRows() const;
    void scrollRows(long long rows);
    void scrollTo(RowPos top);
    TextPos positionAt(QPoint point);
    // The place in the lines' bytes that a text place stands for.
    LinePlace linePlace(const TextPos& pos) const;
    void extendSelection(QPoint point);
    // The place, kept within the lines shown now.
    TextPos clamped(TextPos pos);
    // Fills the rows of the piece `layout`, drawn from `y`, behind its characters from `first`
    // up to `stop`.
    void fillSelectedRows(QPainter& painter, const QTextLayout& layout, int y, qsizetype first,
                          qsizetype stop, const QBrush& brush) const;
    // The row that holds a text place.
    RowPos rowOf(const TextPos& pos);
    // A place as the view keeps it: the end of a piece that another follows is the start of it.
    TextPos normalized(TextPos pos);
    // Where a selection key moves the end of the selection to; nullopt for other keys.
    std::optional<TextPos> keyTarget(const QKeyEvent& event);
    TextPos rowsAway(const TextPos& from, long long rows);
    TextPos charAway(const TextPos& from, int direction);
    // Scrolls as little as needed to show the row of `pos`.
    void scrollToShow(const TextPos& pos);
    // Scrolls a row towards the mouse while a drag is held past the top or bottom edge.
    void dragScroll();

    LogLayout layout_;
    RowPos top_;
    TextPos anchor_;  // where the selection began; the selection runs to cursor_
    TextPos cursor_;
    bool dragging_ = false;
    QTimer* dragScrollTimer_;
    QPoint lastMouse_;
    int wheelRemainder_ = 0;  // eighths of a degree not yet turned into rows
    bool atEnd_ = true;
    std::vector<LineRange> added_;
    QString note_;
    QPointer<QWidget> topBar_;
};

}  // namespace lw
