#include "app/log_view.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QList>
#include <QMouseEvent>
#include <QPainter>
#include <QTextCharFormat>
#include <QWheelEvent>

#include "app/log_text.h"

namespace lw {

namespace {

// Room between the frame and the text, as a QPlainTextEdit leaves it.
constexpr int kMargin = 4;
// One notch of a mouse wheel, in eighths of a degree.
constexpr int kWheelNotch = 120;

}  // namespace

LogView::LogView(QWidget* parent) : QAbstractScrollArea(parent) {
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setCursor(Qt::IBeamCursor);
    relayout();
}

void LogView::setLines(const LogLines& lines) {
    layout_.setLines(&lines);
    top_ = {};
    anchor_ = cursor_ = {};
    dragging_ = false;
    wheelRemainder_ = 0;
    added_.clear();
    atEnd_ = layout_.lastTop(pageRows()) == top_;
    viewport()->update();
}

LogView::TextPos LogView::clamped(TextPos pos) {
    const std::size_t count = layout_.lineCount();
    if (count == 0) {
        return {};
    }
    if (pos.line >= count) {
        return endOfText();
    }
    const std::size_t pieces = layout_.pieceCount(pos.line);
    if (pos.piece >= pieces) {
        pos.piece = pieces - 1;
        pos.offset = layout_.text(pos.line, pos.piece).size();
    }
    pos.offset = std::min(pos.offset, layout_.text(pos.line, pos.piece).size());
    return pos;
}

void LogView::replaceLines(const LogLines& lines) {
    const bool atEnd = atEnd_;
    layout_.setLines(&lines);
    added_.clear();
    anchor_ = clamped(anchor_);
    cursor_ = clamped(cursor_);
    const TextPos top = clamped({top_.line, top_.piece, 0});
    top_ = {top.line, top.piece, 0};
    scrollTo(atEnd ? layout_.lastTop(pageRows()) : top_);
    viewport()->update();
}

void LogView::linesInserted(const std::vector<LineRange>& ranges) {
    const bool atEnd = atEnd_;
    // A line moves down by the lines that went in before it.
    const auto moved = [&](std::size_t line) {
        for (const LineRange& range : ranges) {
            if (range.first > line) {
                break;
            }
            line += range.count;
        }
        return line;
    };
    top_.line = moved(top_.line);
    anchor_.line = moved(anchor_.line);
    cursor_.line = moved(cursor_.line);
    layout_.setLines(layout_.lines());  // the kept layouts are of the lines where they were
    scrollTo(atEnd ? layout_.lastTop(pageRows()) : top_);
    viewport()->update();
}

void LogView::setAddedLines(std::vector<LineRange> ranges) {
    added_ = std::move(ranges);
    viewport()->update();
}

bool LogView::isAdded(std::size_t line) const {
    const auto after =
        std::upper_bound(added_.begin(), added_.end(), line,
                         [](std::size_t l, const LineRange& range) { return l < range.first; });
    return after != added_.begin() && line < std::prev(after)->first + std::prev(after)->count;
}

QString LogView::toPlainText() const {
    const std::size_t count = layout_.lineCount();
    if (count == 0) {
        return {};
    }
    const LogLines& lines = *layout_.lines();
    return textBetween(lines, {0, 0}, {count - 1, lines[count - 1].size()});
}

LinePlace LogView::linePlace(const TextPos& pos) const {
    const LogLines& lines = *layout_.lines();
    const std::size_t start = layout_.pieceStart(pos.line, pos.piece);
    const std::size_t end = layout_.pieceStart(pos.line, pos.piece + 1);
    const std::string_view piece = lines[pos.line].substr(start, end - start);
    return {pos.line, start + bytesOfUnits(piece, lines.isUtf8(pos.line), pos.offset)};
}

QString LogView::selectedText() const {
    if (!hasSelection()) {
        return {};
    }
    // Only the selected bytes are decoded, however long the lines at its ends.
    const auto [from, to] = std::minmax(anchor_, cursor_);
    return textBetween(*layout_.lines(), linePlace(from), linePlace(to));
}

LogView::TextPos LogView::endOfText() {
    const std::size_t count = layout_.lineCount();
    if (count == 0) {
        return {};
    }
    const std::size_t piece = layout_.pieceCount(count - 1) - 1;
    return {count - 1, piece, layout_.text(count - 1, piece).size()};
}

void LogView::selectAll() {
    anchor_ = {};
    cursor_ = endOfText();
    viewport()->update();
}

void LogView::copy() {
    if (hasSelection()) {
        QGuiApplication::clipboard()->setText(selectedText());
    }
}

void LogView::relayout() {
    const int width = viewport()->width() - 2 * kMargin;
    if (layout_.lineCount() == 0) {
        layout_.setGeometry(font(), width);
        return;
    }
    // The text at the top stays at the top when the rows wrap anew.
    const int topChar = layout_.layout(top_.line, top_.piece).lineAt(top_.row).textStart();
    layout_.setGeometry(font(), width);
    top_.row = layout_.layout(top_.line, top_.piece).lineForTextPosition(topChar).lineNumber();
    scrollTo(top_);
}

int LogView::pageRows() const {
    return std::max((viewport()->height() - kMargin) / layout_.rowHeight(), 1);
}

void LogView::scrollRows(long long rows) {
    scrollTo(layout_.advance(top_, rows));
}

void LogView::scrollTo(RowPos top) {
    const RowPos last = layout_.lastTop(pageRows());
    top = std::min(top, last);
    atEnd_ = top == last;
    if (top != top_) {
        top_ = top;
        viewport()->update();
    }
}

LogView::TextPos LogView::positionAt(QPoint point) {
    if (layout_.lineCount() == 0) {
        return {};
    }
    const long long row = std::max(point.y() - kMargin, 0) / layout_.rowHeight();
    long long moved = 0;
    const RowPos at = layout_.advance(top_, row, &moved);
    if (moved < row) {
        return endOfText();  // below the last row
    }
    const QTextLayout& piece = layout_.layout(at.line, at.piece);
    const int offset = piece.lineAt(at.row).xToCursor(point.x() - kMargin);
    if (offset == piece.text().size() && at.piece + 1 < layout_.pieceCount(at.line)) {
        return {at.line, at.piece + 1, 0};
    }
    return {at.line, at.piece, offset};
}

void LogView::extendSelection(QPoint point) {
    point.setY(std::clamp(point.y(), 0, std::max(viewport()->height() - 1, 0)));
    const TextPos to = positionAt(point);
    if (to != cursor_) {
        cursor_ = to;
        viewport()->update();
    }
}

void LogView::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    const std::size_t count = layout_.lineCount();
    if (count == 0) {
        return;
    }
    const int rowHeight = layout_.rowHeight();
    const int height = viewport()->height();
    // Rows above the top row must not show in the margin.
    const QRect textArea = viewport()->rect().adjusted(0, kMargin, 0, 0);
    painter.setClipRect(textArea);
    painter.setPen(palette().color(QPalette::Text));
    QTextCharFormat selected;
    selected.setBackground(palette().brush(QPalette::Highlight));
    selected.setForeground(palette().brush(QPalette::HighlightedText));
    const int breakWidth = fontMetrics().horizontalAdvance(QLatin1Char(' '));
    // Lines added since the click: the highlight's hue, faint, so the text reads as before.
    QColor addedTint = palette().color(QPalette::Highlight);
    addedTint.setAlpha(48);
    const auto [from, to] = std::minmax(anchor_, cursor_);

    int y = kMargin - top_.row * rowHeight;
    RowPos at{top_.line, top_.piece, 0};
    RowPos last = at;
    while (y < height) {
        const QTextLayout& layout = layout_.layout(at.line, at.piece);
        const std::size_t pieces = layout_.pieceCount(at.line);
        const TextPos start{at.line, at.piece, 0};
        const TextPos end{at.line, at.piece, layout.text().size()};
        QList<QTextLayout::FormatRange> selections;
        // Whether the selection goes on past the end of this piece.
        const bool selectedPast = hasSelection() && from <= end && to > end;
        if (hasSelection() && from < end && to > start) {
            const qsizetype first = std::max(from, start).offset;
            const qsizetype stop = std::min(to, end).offset;
            selections.append({static_cast<int>(first), static_cast<int>(stop - first), selected});
        }
        if (isAdded(at.line)) {
            painter.fillRect(QRectF(0, y, viewport()->width(), layout.lineCount() * rowHeight),
                             addedTint);
        }
        layout.draw(&painter, QPointF(kMargin, y), selections, textArea);
        const QTextLine lastRow = layout.lineAt(layout.lineCount() - 1);
        if (selectedPast && at.piece + 1 == pieces) {
            // A selected line break shows as a blank, as in Qt's own text boxes.
            painter.fillRect(QRectF(kMargin + lastRow.naturalTextWidth(), y + lastRow.y(),
                                    breakWidth, rowHeight),
                             selected.background());
        }
        y += layout.lineCount() * rowHeight;
        last = at;
        if (at.piece + 1 < pieces) {
            ++at.piece;
        } else if (at.line + 1 < count) {
            at = {at.line + 1, 0, 0};
        } else {
            break;
        }
    }
    layout_.trim(top_, last);
}

void LogView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    relayout();
}

void LogView::changeEvent(QEvent* event) {
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        relayout();
        viewport()->update();
    }
}

void LogView::keyPressEvent(QKeyEvent* event) {
    const int page = std::max(pageRows() - 1, 1);  // a page keeps one row in sight
    if (event->matches(QKeySequence::Copy)) {
        copy();
    } else if (event->matches(QKeySequence::SelectAll)) {
        selectAll();
    } else if (event->matches(QKeySequence::MoveToNextLine)) {
        scrollRows(1);
    } else if (event->matches(QKeySequence::MoveToPreviousLine)) {
        scrollRows(-1);
    } else if (event->matches(QKeySequence::MoveToNextPage)) {
        scrollRows(page);
    } else if (event->matches(QKeySequence::MoveToPreviousPage)) {
        scrollRows(-page);
    } else if (event->matches(QKeySequence::MoveToStartOfDocument)) {
        scrollTo({});
    } else if (event->matches(QKeySequence::MoveToEndOfDocument)) {
        scrollTo(layout_.lastTop(pageRows()));
    } else {
        event->ignore();
        return;
    }
    event->accept();
}

void LogView::wheelEvent(QWheelEvent* event) {
    // Touchpads send fractions of a notch; they add up to whole rows.
    wheelRemainder_ += event->angleDelta().y() * QApplication::wheelScrollLines();
    const int rows = wheelRemainder_ / kWheelNotch;
    wheelRemainder_ -= rows * kWheelNotch;
    scrollRows(-rows);
    if (dragging_) {
        extendSelection(lastMouse_);
    }
    event->accept();
}

void LogView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    lastMouse_ = event->position().toPoint();
    cursor_ = positionAt(lastMouse_);
    if (!(event->modifiers() & Qt::ShiftModifier)) {
        anchor_ = cursor_;
    }
    dragging_ = true;
    viewport()->update();
}

void LogView::mouseMoveEvent(QMouseEvent* event) {
    if (!dragging_) {
        return;
    }
    lastMouse_ = event->position().toPoint();
    // Dragging past the top or bottom edge brings the next rows into view.
    if (lastMouse_.y() < 0) {
        scrollRows(-1);
    } else if (lastMouse_.y() >= viewport()->height()) {
        scrollRows(1);
    }
    extendSelection(lastMouse_);
}

void LogView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !dragging_) {
        event->ignore();
        return;
    }
    dragging_ = false;
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (hasSelection() && clipboard->supportsSelection()) {
        clipboard->setText(selectedText(), QClipboard::Selection);
    }
}

void LogView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || layout_.lineCount() == 0) {
        event->ignore();
        return;
    }
    const TextPos at = positionAt(event->position().toPoint());
    const QString text = layout_.text(at.line, at.piece);
    const auto inWord = [&](qsizetype i) { return text.at(i).isLetterOrNumber(); };
    qsizetype start = at.offset;
    qsizetype end = at.offset;
    while (start > 0 && inWord(start - 1)) {
        --start;
    }
    while (end < text.size() && inWord(end)) {
        ++end;
    }
    anchor_ = {at.line, at.piece, start};
    cursor_ = {at.line, at.piece, end};
    dragging_ = false;
    viewport()->update();
}

}  // namespace lw
