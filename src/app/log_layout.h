#pragma once

#include <compare>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include <QFont>
#include <QString>
#include <QTextLayout>

#include "core/followed_logs.h"
#include "core/log_lines.h"

namespace lw {

// Where line `line` lies once the ranges of lines went in (in order, each as it lies once all
// went in): it moves down by the lines that went in before it.
std::size_t movedLine(std::size_t line, const std::vector<LineRange>& ranges);

// A row of the wrapped text: row `row` of piece `piece` of line `line`.
struct RowPos {
    std::size_t line = 0;
    std::size_t piece = 0;
    int row = 0;
    auto operator<=>(const RowPos&) const = default;
};

// The lines of a LogLines wrapped at one width in one font. A line is laid out in pieces of
// about 4 KiB, each wrapped on its own (a piece of a longer line ends after a blank where one
// lies near its end), so that a line of any length costs only the pieces on screen. Only the
// pieces asked for are decoded and laid out, and the layouts of recently asked ones are kept,
// so that the cost of a question grows neither with the number of lines nor with their length.
// Every row has the same height.
class LogLayout {
  public:
    // Shows `lines` (null for none), which must stay alive and unchanged while they are shown.
    void setLines(const LogLines* lines);

    // The lines shown gained the ranges of lines (in order, each as it lies once all went in):
    // the kept layouts move with their lines.
    void linesInserted(const std::vector<LineRange>& ranges);

    // Wraps at `width` pixels in `font`; a change drops the kept layouts.
    void setGeometry(const QFont& font, int width);

    const LogLines* lines() const { return lines_; }
    std::size_t lineCount() const { return lines_ ? lines_->size() : 0; }
    int rowHeight() const { return rowHeight_; }

    // The number of pieces of line `line` (< lineCount()); every line has at least one.
    std::size_t pieceCount(std::size_t line) const;

    // Where piece `piece` (<= pieceCount(line)) of line `line` starts in the line's bytes; for
    // pieceCount(line), the line's end.
    std::size_t pieceStart(std::size_t line, std::size_t piece) const;

    // The layout of a piece of a line: its rows are its QTextLines, row r placed at
    // y = r * rowHeight(). Valid until the next setLines, setGeometry or trim.
    const QTextLayout& layout(std::size_t line, std::size_t piece);

    int rowCount(std::size_t line, std::size_t piece) { return layout(line, piece).lineCount(); }

    // The text of a piece of a line, decoded as it is shown.
    QString text(std::size_t line, std::size_t piece);

    // `from` moved by `rows` rows (back when negative), stopping at the first row and at the
    // last row. `moved` gets the number of rows actually moved (negative when back).
    RowPos advance(RowPos from, long long rows, long long* moved = nullptr);

    // The last top row from which `pageRows` rows reach the end: the top row at which the last
    // row is at the bottom of a page, or the first row when all rows fit on one page.
    RowPos lastTop(int pageRows);

    // Drops the kept layouts when they are many or long, except those of the pieces from the
    // one of `first` to the one of `last`.
    void trim(RowPos first, RowPos last);

  private:
    struct PieceKey {
        std::size_t line;
        std::size_t piece;
        bool operator==(const PieceKey&) const = default;
    };
    struct PieceKeyHash {
        std::size_t operator()(const PieceKey& key) const noexcept {
            return std::hash<std::size_t>()(key.line * 31 + key.piece);
        }
    };

    void dropLayouts();
    std::string_view bytes(std::size_t line, std::size_t piece) const;

    const LogLines* lines_ = nullptr;
    QFont font_;
    int width_ = 0;
    int rowHeight_ = 1;
    std::unordered_map<PieceKey, std::unique_ptr<QTextLayout>, PieceKeyHash> layouts_;
    qsizetype keptChars_ = 0;                        // of the kept layouts' texts
    std::optional<std::pair<int, RowPos>> lastTop_;  // page rows and the answer for them
};

}  // namespace lw
