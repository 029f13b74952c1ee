/*
 * Draws the lines of a LogLines, wrapped by a LogLayout, and lets the user scroll them by rows of
 * wrapped text and select and copy them. top_ is the first row shown, and the selection runs
 * between anchor_ and cursor_, both kept as UTF-16 offsets within one piece of a line; copying
 * turns these back into byte places through linePlace so that only the selected bytes are decoded.
 * Painting walks the pieces from top_ until the viewport is full, then lets the layout drop the
 * kept layouts outside that span. atEnd_ records whether the last page is shown, so that replaced
 * or inserted lines keep the end in view. An optional top bar sits above the viewport through the
 * viewport margins.
 */
#include "app/log_view.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QList>
#include <QMenu>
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
// How often a drag held past the top or bottom edge scrolls a row.
constexpr int kDragScrollMs = 50;

}  // namespace

// Both scroll bars are off: scrolling is by rows through keys, the wheel and drags. relayout()
// gives the layout its font and width before any lines come.
LogView::LogView(QWidget* parent)
    : QAbstractScrollArea(parent), dragScrollTimer_(new QTimer(this)) {
    dragScrollTimer_->setInterval(kDragScrollMs);
    connect(dragScrollTimer_, &QTimer::timeout, this, &LogView::dragScroll);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setCursor(Qt::IBeamCursor);
    relayout();
}

// Starts afresh at the top with no selection, drag, wheel remainder or added lines. atEnd_ is
// computed rather than set to false, because a log that fits on one page has its first row as its
// last top.
void LogView::setLines(const LogLines& lines) {
    layout_.setLines(&lines);
    top_ = {};
    anchor_ = cursor_ = {};
    dragging_ = false;
    dragScrollTimer_->stop();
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
    // Read before anything changes: scrollTo() below rewrites atEnd_, and this flag decides
    // whether the view keeps following the end.
    const bool atEnd = atEnd_;
    layout_.setLines(&lines);
    added_.clear();
    anchor_ = clamped(anchor_);
    cursor_ = clamped(cursor_);
    // Only the line and piece of the top are kept; its row starts again at 0, since the new text
    // of that piece can wrap into fewer rows.
    const TextPos top = clamped({top_.line, top_.piece, 0});
    top_ = {top.line, top.piece, 0};
    scrollTo(atEnd ? layout_.lastTop(pageRows()) : top_);
    viewport()->update();
}

void LogView::linesInserted(const std::vector<LineRange>& ranges) {
    const bool atEnd = atEnd_;
    top_.line = movedLine(top_.line, ranges);
    anchor_.line = movedLine(anchor_.line, ranges);
    cursor_.line = movedLine(cursor_.line, ranges);
    layout_.linesInserted(ranges);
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

// Turns a piece's UTF-16 offset into a byte offset in its line: the piece's first byte plus the
// bytes that decode to the first `offset` units of the piece.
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

// The end of the last piece of the last line, counted in UTF-16 units.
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

// The width leaves the margin on both sides; setGeometry() makes it at least 1 pixel.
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

// The rows that fit below the top margin, never fewer than one.
int LogView::pageRows() const {
    return std::max((viewport()->height() - kMargin) / layout_.rowHeight(), 1);
}

void LogView::scrollRows(long long rows) {
    scrollTo(layout_.advance(top_, rows));
}

// The top never goes past the last top, so the last page stays full. The update is skipped when
// the top stays the same.
void LogView::scrollTo(RowPos top) {
    const RowPos last = layout_.lastTop(pageRows());
    top = std::min(top, last);
    atEnd_ = top == last;
    if (top != top_) {
        top_ = top;
        viewport()->update();
    }
}

// A point above the margin counts as row 0. When advance() moves fewer rows than asked, the point
// lies below the last row and maps to the end of the text.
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
    // The end of a piece that is not the line's last is the same place as the start of the next
    // piece, so it is given as that start, as normalized() does.
    if (offset == piece.text().size() && at.piece + 1 < layout_.pieceCount(at.line)) {
        return {at.line, at.piece + 1, 0};
    }
    return {at.line, at.piece, offset};
}

void LogView::extendSelection(QPoint point) {
    // y is clamped into the viewport, so a drag above or below it selects up to the edge row.
    point.setY(std::clamp(point.y(), 0, std::max(viewport()->height() - 1, 0)));
    const TextPos to = positionAt(point);
    if (to != cursor_) {
        cursor_ = to;
        viewport()->update();
    }
}

void LogView::setNote(const QString& note) {
    if (note != note_) {
        note_ = note;
        viewport()->update();
    }
}

void LogView::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    const std::size_t count = layout_.lineCount();
    if (count == 0) {
        // With no lines only the note is drawn, in the placeholder colour.
        if (!note_.isEmpty()) {
            painter.setPen(palette().color(QPalette::PlaceholderText));
            painter.drawText(viewport()->rect().adjusted(kMargin, kMargin, -kMargin, -kMargin),
                             Qt::AlignLeft | Qt::AlignTop | Qt::TextWrapAnywhere, note_);
        }
        return;
    }
    const int rowHeight = layout_.rowHeight();
    const int height = viewport()->height();
    // Rows above the top row must not show in the margin.
    const QRect textArea = viewport()->rect().adjusted(0, kMargin, 0, 0);
    painter.setClipRect(textArea);
    painter.setPen(palette().color(QPalette::Text));
    // The highlight fills whole rows, which can be taller than the glyphs' own line.
    const QBrush highlight = palette().brush(QPalette::Highlight);
    QTextCharFormat selected;
    selected.setForeground(palette().brush(QPalette::HighlightedText));
    const int breakWidth = fontMetrics().horizontalAdvance(QLatin1Char(' '));
    // Lines added since the click: the highlight's hue, faint, so the text reads as before.
    QColor addedTint = palette().color(QPalette::Highlight);
    addedTint.setAlpha(48);
    const auto [from, to] = std::minmax(anchor_, cursor_);

    // y starts above the top margin by the top row's number of rows, so that the top row lands at
    // the margin; the rows above it are clipped away.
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
        // The selected span within this piece is the selection cut down to the piece's offsets.
        // The rows are filled first, and then the text is drawn over them in the highlighted-text
        // colour.
        if (hasSelection() && from < end && to > start) {
            const qsizetype first = std::max(from, start).offset;
            const qsizetype stop = std::min(to, end).offset;
            selections.append({static_cast<int>(first), static_cast<int>(stop - first), selected});
            fillSelectedRows(painter, layout, y, first, stop, highlight);
        }
        if (isAdded(at.line)) {
            painter.fillRect(QRectF(0, y, viewport()->width(), layout.lineCount() * rowHeight),
                             addedTint);
        }
        layout.draw(&painter, QPointF(kMargin, y), selections, textArea);
        if (hasFocus() && cursor_.line == at.line && cursor_.piece == at.piece) {
            layout.drawCursor(&painter, QPointF(kMargin, y), static_cast<int>(cursor_.offset));
        }
        const QTextLine lastRow = layout.lineAt(layout.lineCount() - 1);
        if (selectedPast && at.piece + 1 == pieces) {
            // A selected line break shows as a blank, as in Qt's own text boxes.
            painter.fillRect(QRectF(kMargin + lastRow.naturalTextWidth(), y + lastRow.y(),
                                    breakWidth, rowHeight),
                             highlight);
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
    // Keeps the layouts of the pieces from the top one to the last one drawn, so the next paint
    // finds them again.
    layout_.trim(top_, last);
}

// Each row is filled from the x of the span's start to the x of its end, over the whole row
// height. Rows that hold none of [first, stop) are skipped.
void LogView::fillSelectedRows(QPainter& painter, const QTextLayout& layout, int y, qsizetype first,
                               qsizetype stop, const QBrush& brush) const {
    const int rowHeight = layout_.rowHeight();
    for (int r = 0; r < layout.lineCount(); ++r) {
        const QTextLine row = layout.lineAt(r);
        const qsizetype start = std::max<qsizetype>(first, row.textStart());
        const qsizetype end = std::min<qsizetype>(stop, row.textStart() + row.textLength());
        if (start < end) {
            const qreal left = row.cursorToX(static_cast<int>(start));
            const qreal right = row.cursorToX(static_cast<int>(end));
            painter.fillRect(QRectF(kMargin + left, y + r * rowHeight, right - left, rowHeight),
                             brush);
        }
    }
}

// The bar becomes a child of the view, and the event filter learns when it is shown or hidden so
// that the viewport margin follows.
void LogView::setTopBar(QWidget* bar) {
    topBar_ = bar;
    bar->setParent(this);
    bar->installEventFilter(this);
    placeTopBar();
}

void LogView::placeTopBar() {
    const bool shown = topBar_ && !topBar_->isHidden();
    // A hidden bar takes no room. A shown one takes its size hint's height above the viewport,
    // across the contents rect.
    const int height = shown ? topBar_->sizeHint().height() : 0;
    setViewportMargins(0, height, 0, 0);
    if (shown) {
        const QRect inside = contentsRect();
        topBar_->setGeometry(inside.left(), inside.top(), inside.width(), height);
    }
}

bool LogView::event(QEvent* event) {
    const bool handled = QAbstractScrollArea::event(event);
    // Placed after the base handling, so that contentsRect() is the new one.
    if (event->type() == QEvent::Resize) {
        placeTopBar();
    }
    return handled;
}

bool LogView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == topBar_ &&
        (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent)) {
        placeTopBar();
    }
    return QAbstractScrollArea::eventFilter(watched, event);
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
    // Paging keeps one row of the last page in sight.
    const int page = std::max(pageRows() - 1, 1);  // a page keeps one row in sight
    if (event->matches(QKeySequence::Copy)) {
        copy();
    } else if (event->matches(QKeySequence::SelectAll)) {
        selectAll();
    } else if (const std::optional<TextPos> to = keyTarget(*event)) {
        cursor_ = *to;
        scrollToShow(cursor_);
        viewport()->update();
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
    // While dragging, the selection follows the content that scrolled under the still mouse.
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
    // With Shift the anchor stays, so the click extends the selection.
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
    // Dragging past the top or bottom edge brings the next rows into view, and goes on doing
    // so while the mouse is held still there.
    if (lastMouse_.y() < 0 || lastMouse_.y() >= viewport()->height()) {
        dragScroll();
        dragScrollTimer_->start();
    } else {
        dragScrollTimer_->stop();
        extendSelection(lastMouse_);
    }
}

void LogView::dragScroll() {
    // A timeout that arrives after the drag ended only stops the timer.
    if (!dragging_) {
        dragScrollTimer_->stop();
        return;
    }
    scrollRows(lastMouse_.y() < 0 ? -1 : 1);
    extendSelection(lastMouse_);
}

void LogView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !dragging_) {
        event->ignore();
        return;
    }
    dragging_ = false;
    dragScrollTimer_->stop();
    QClipboard* clipboard = QGuiApplication::clipboard();
    // Only where the platform has a selection clipboard is the selected text put there on release.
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
    // A word is a run of letters and digits around the offset, within one piece, so a word that
    // crosses a piece boundary is cut there. dragging_ goes false so that a following move does
    // not change the word's selection.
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

void LogView::contextMenuEvent(QContextMenuEvent* event) {
    // The menu deletes itself once closed. The shortcuts are shown as hints, and each action is
    // enabled only when it has something to act on.
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QAction* copyAction = menu->addAction(tr("&Kopieren"), this, &LogView::copy);
    copyAction->setShortcut(QKeySequence::Copy);
    copyAction->setEnabled(hasSelection());
    QAction* allAction = menu->addAction(tr("Alles &markieren"), this, &LogView::selectAll);
    allAction->setShortcut(QKeySequence::SelectAll);
    allAction->setEnabled(layout_.lineCount() > 0);
    menu->popup(event->globalPos());
}

void LogView::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    viewport()->update();  // the caret shows
}

void LogView::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}

// Gives the end of a piece that is not its line's last as the start of the next piece, so that one
// place in a line has one TextPos.
LogView::TextPos LogView::normalized(TextPos pos) {
    if (pos.offset == layout_.layout(pos.line, pos.piece).text().size() &&
        pos.piece + 1 < layout_.pieceCount(pos.line)) {
        return {pos.line, pos.piece + 1, 0};
    }
    return pos;
}

RowPos LogView::rowOf(const TextPos& pos) {
    const QTextLayout& piece = layout_.layout(pos.line, pos.piece);
    const QTextLine row = piece.lineForTextPosition(static_cast<int>(pos.offset));
    // When no row holds the offset, the piece's last row is taken.
    return {pos.line, pos.piece, row.isValid() ? row.lineNumber() : piece.lineCount() - 1};
}

// The cursor keeps its x while it moves by rows. When advance() cannot move the whole count, the
// cursor goes to the first or the last position of the text.
LogView::TextPos LogView::rowsAway(const TextPos& from, long long rows) {
    const RowPos row = rowOf(from);
    const qreal x = layout_.layout(row.line, row.piece)
                        .lineAt(row.row)
                        .cursorToX(static_cast<int>(from.offset));
    long long moved = 0;
    const RowPos to = layout_.advance(row, rows, &moved);
    if (moved != rows) {
        return rows > 0 ? endOfText() : TextPos{};  // past the last or the first row
    }
    const int offset = layout_.layout(to.line, to.piece).lineAt(to.row).xToCursor(x);
    return normalized({to.line, to.piece, offset});
}

LogView::TextPos LogView::charAway(const TextPos& from, int direction) {
    const QTextLayout& piece = layout_.layout(from.line, from.piece);
    if (direction > 0) {
        if (from.offset < piece.text().size()) {
            // nextCursorPosition() steps over a whole character.
            const int next = piece.nextCursorPosition(static_cast<int>(from.offset));
            return normalized({from.line, from.piece, next});
        }
        return from.line + 1 < layout_.lineCount() ? TextPos{from.line + 1, 0, 0} : from;
    }
    if (from.offset > 0) {
        return {from.line, from.piece, piece.previousCursorPosition(static_cast<int>(from.offset))};
    }
    // At the start of a later piece, this place is also the end of the piece before, so the step
    // back lands one character before that end.
    if (from.piece > 0) {
        const QTextLayout& before = layout_.layout(from.line, from.piece - 1);
        return {from.line, from.piece - 1,
                before.previousCursorPosition(static_cast<int>(before.text().size()))};
    }
    if (from.line == 0) {
        return from;
    }
    const std::size_t last = layout_.pieceCount(from.line - 1) - 1;
    // At the start of a line, the step back goes to the end of the line before.
    return {from.line - 1, last, layout_.layout(from.line - 1, last).text().size()};
}

std::optional<LogView::TextPos> LogView::keyTarget(const QKeyEvent& event) {
    // With no lines there is nothing for a key to move to.
    if (layout_.lineCount() == 0) {
        return std::nullopt;
    }
    const long long page = std::max(pageRows() - 1, 1);
    using Key = QKeySequence;
    if (event.matches(Key::SelectNextLine)) {
        return rowsAway(cursor_, 1);
    }
    if (event.matches(Key::SelectPreviousLine)) {
        return rowsAway(cursor_, -1);
    }
    if (event.matches(Key::SelectNextPage)) {
        return rowsAway(cursor_, page);
    }
    if (event.matches(Key::SelectPreviousPage)) {
        return rowsAway(cursor_, -page);
    }
    if (event.matches(Key::SelectNextChar)) {
        return charAway(cursor_, 1);
    }
    if (event.matches(Key::SelectPreviousChar)) {
        return charAway(cursor_, -1);
    }
    if (event.matches(Key::SelectStartOfDocument)) {
        return TextPos{};
    }
    if (event.matches(Key::SelectEndOfDocument)) {
        return endOfText();
    }
    const bool toStart = event.matches(Key::SelectStartOfLine);
    if (!toStart && !event.matches(Key::SelectEndOfLine)) {
        return std::nullopt;
    }
    // The start or the end of the row that holds the end of the selection.
    const RowPos at = rowOf(cursor_);
    const QTextLayout& piece = layout_.layout(at.line, at.piece);
    const QTextLine row = piece.lineAt(at.row);
    if (toStart) {
        return TextPos{at.line, at.piece, row.textStart()};
    }
    // In a row wrapped "abc " the end falls before the blank, at offset 3 rather than 4, so End
    // stays on the row. A piece's last row keeps its full length.
    int end = row.textStart() + row.textLength();
    // A wrapped row ends before the blank it was broken at.
    if (at.row + 1 < piece.lineCount() && end > row.textStart() &&
        piece.text().at(end - 1).isSpace()) {
        --end;
    }
    return normalized({at.line, at.piece, end});
}

void LogView::scrollToShow(const TextPos& pos) {
    const RowPos row = rowOf(pos);
    // A position above the top becomes the top row. One below the page's last row is brought to
    // the bottom row by counting back pageRows() - 1 rows.
    if (row < top_) {
        scrollTo(row);
    } else if (layout_.advance(top_, pageRows() - 1) < row) {
        scrollTo(layout_.advance(row, -(pageRows() - 1)));
    }
}

}  // namespace lw
