#include "app/log_layout.h"

#include <algorithm>

#include <QTextOption>

#include "app/fonts.h"
#include "app/qt_text.h"

namespace lw {

namespace {

// Piece k of a line starts at byte k * kPieceBytes, or up to kBlankSearch bytes before it, after
// a blank or at the start of a character; so no piece is longer than their sum.
constexpr std::size_t kPieceBytes = 4096;
constexpr std::size_t kBlankSearch = 256;
// More than a screenful of pieces, so that scrolling back and forth lays out nothing twice;
// fewer characters than that when the pieces are long, so that the kept glyphs stay small.
constexpr std::size_t kKeptLayouts = 256;
constexpr qsizetype kKeptChars = 256 * 1024;

}  // namespace

void LogLayout::setLines(const LogLines* lines) {
    lines_ = lines;
    dropLayouts();
}

std::size_t movedLine(std::size_t line, const std::vector<LineRange>& ranges) {
    for (const LineRange& range : ranges) {
        if (range.first > line) {
            break;
        }
        line += range.count;
    }
    return line;
}

void LogLayout::linesInserted(const std::vector<LineRange>& ranges) {
    decltype(layouts_) moved;
    moved.reserve(layouts_.size());
    for (auto& [key, layout] : layouts_) {
        moved.emplace(PieceKey{movedLine(key.line, ranges), key.piece}, std::move(layout));
    }
    layouts_ = std::move(moved);
    lastTop_.reset();
}

void LogLayout::setGeometry(const QFont& font, int width) {
    width = std::max(width, 1);
    if (width == width_ && font == font_) {
        return;
    }
    font_ = font;
    width_ = width;
    rowHeight_ = std::max(fontRowHeight(font_), 1);
    dropLayouts();
}

void LogLayout::dropLayouts() {
    layouts_.clear();
    keptChars_ = 0;
    lastTop_.reset();
}

std::size_t LogLayout::pieceCount(std::size_t line) const {
    const std::size_t size = (*lines_)[line].size();
    return std::max<std::size_t>((size + kPieceBytes - 1) / kPieceBytes, 1);
}

std::size_t LogLayout::pieceStart(std::size_t line, std::size_t piece) const {
    const std::string_view text = (*lines_)[line];
    if (piece == 0) {
        return 0;
    }
    std::size_t at = piece * kPieceBytes;
    if (at >= text.size()) {
        return text.size();
    }
    // After a blank, the break between pieces is one between words, as wrapping makes it.
    for (std::size_t i = at; i > at - kBlankSearch; --i) {
        if (text[i - 1] == ' ') {
            return i;
        }
    }
    // Never inside a character: a UTF-8 continuation byte starts none.
    if (lines_->isUtf8(line)) {
        while ((static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) {
            --at;
        }
    }
    return at;
}

std::string_view LogLayout::bytes(std::size_t line, std::size_t piece) const {
    const std::size_t start = pieceStart(line, piece);
    return (*lines_)[line].substr(start, pieceStart(line, piece + 1) - start);
}

const QTextLayout& LogLayout::layout(std::size_t line, std::size_t piece) {
    if (const auto kept = layouts_.find({line, piece}); kept != layouts_.end()) {
        return *kept->second;
    }
    auto layout = std::make_unique<QTextLayout>(text(line, piece), font_);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout->setTextOption(option);
    layout->setCacheEnabled(true);  // keeps the glyphs for the next paints
    layout->beginLayout();
    int row = 0;
    // An empty line still gets one row.
    for (QTextLine l = layout->createLine(); l.isValid(); l = layout->createLine()) {
        l.setLineWidth(width_);
        l.setPosition(QPointF(0, row * rowHeight_));
        ++row;
    }
    layout->endLayout();
    keptChars_ += layout->text().size();
    return *layouts_.emplace(PieceKey{line, piece}, std::move(layout)).first->second;
}

QString LogLayout::text(std::size_t line, std::size_t piece) {
    const auto kept = layouts_.find({line, piece});
    return kept != layouts_.end() ? kept->second->text()
                                  : decodedText(bytes(line, piece), lines_->isUtf8(line));
}

RowPos LogLayout::advance(RowPos from, long long rows, long long* moved) {
    long long done = 0;
    RowPos p = from;
    if (lineCount() == 0) {
        rows = 0;
    }
    while (rows > 0) {
        const int below = rowCount(p.line, p.piece) - 1 - p.row;  // rows after p in its piece
        if (rows <= below) {
            p.row += static_cast<int>(rows);
            done += rows;
            break;
        }
        RowPos next{p.line, p.piece + 1, 0};
        if (next.piece == pieceCount(p.line)) {
            if (p.line + 1 == lineCount()) {
                p.row += below;
                done += below;
                break;
            }
            next = {p.line + 1, 0, 0};
        }
        done += below + 1;
        rows -= below + 1;
        p = next;
    }
    while (rows < 0) {
        if (-rows <= p.row) {
            p.row += static_cast<int>(rows);
            done += rows;
            break;
        }
        if (p.piece == 0 && p.line == 0) {
            done -= p.row;
            p.row = 0;
            break;
        }
        done -= p.row + 1;
        rows += p.row + 1;
        p = p.piece > 0 ? RowPos{p.line, p.piece - 1, 0}
                        : RowPos{p.line - 1, pieceCount(p.line - 1) - 1, 0};
        p.row = rowCount(p.line, p.piece) - 1;
    }
    if (moved) {
        *moved = done;
    }
    return p;
}

RowPos LogLayout::lastTop(int pageRows) {
    if (lineCount() == 0) {
        return {};
    }
    if (!lastTop_ || lastTop_->first != pageRows) {
        const std::size_t line = lineCount() - 1;
        const std::size_t piece = pieceCount(line) - 1;
        const RowPos end{line, piece, rowCount(line, piece) - 1};
        lastTop_.emplace(pageRows, advance(end, -(std::max(pageRows, 1) - 1)));
    }
    return lastTop_->second;
}

void LogLayout::trim(RowPos first, RowPos last) {
    if (layouts_.size() <= kKeptLayouts && keptChars_ <= kKeptChars) {
        return;
    }
    const PieceKey from{first.line, first.piece};
    const PieceKey to{last.line, last.piece};
    const auto before = [](const PieceKey& a, const PieceKey& b) {
        return a.line != b.line ? a.line < b.line : a.piece < b.piece;
    };
    std::erase_if(layouts_, [&](const auto& kept) {
        return before(kept.first, from) || before(to, kept.first);
    });
    keptChars_ = 0;
    for (const auto& kept : layouts_) {
        keptChars_ += kept.second->text().size();
    }
}

}  // namespace lw
