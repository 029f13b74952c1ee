#include "core/log_lines.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace lw {

namespace {

// A line is marked when it is this many lines, or bytes, after the last marked line.
constexpr std::size_t kMarkLines = 64;
constexpr std::size_t kMarkBytes = 4096;
// How often, in lines, a file being appended looks whether it is to stop.
constexpr unsigned kStopCheckLines = 4096;
// The bounds of a new block's size, which is that of all blocks before it: small logs take
// little memory, and many logs a few big blocks.
constexpr std::size_t kFirstBlock = std::size_t{64} << 10;
constexpr std::size_t kLargestBlock = std::size_t{32} << 20;

}  // namespace

std::size_t LogLines::bufferOf(std::size_t line) const noexcept {
    const auto after =
        std::upper_bound(buffers_.begin(), buffers_.end(), line,
                         [](std::size_t l, const Buffer& buffer) { return l < buffer.firstLine; });
    return static_cast<std::size_t>(std::prev(after) - buffers_.begin());
}

std::size_t LogLines::lineCountOf(std::size_t buffer) const noexcept {
    const std::size_t end =
        buffer + 1 < buffers_.size() ? buffers_[buffer + 1].firstLine : lineCount_;
    return end - buffers_[buffer].firstLine;
}

std::size_t LogLines::markEnd(std::size_t buffer) const noexcept {
    return buffer + 1 < buffers_.size() ? buffers_[buffer + 1].firstMark : marks_.size();
}

LogLines::Span LogLines::locate(std::size_t line) const noexcept {
    const std::size_t b = bufferOf(line);
    const Buffer& buffer = buffers_[b];
    const auto marksEnd = marks_.begin() + static_cast<std::ptrdiff_t>(markEnd(b));
    const auto after =
        std::upper_bound(marks_.begin() + static_cast<std::ptrdiff_t>(buffer.firstMark), marksEnd,
                         line, [](std::size_t l, const Mark& mark) { return l < mark.line; });
    const Mark& mark = *std::prev(after);
    const std::string_view text = buffer.text();
    // Every line between a mark and the next starts within kMarkBytes of the mark, so these
    // scans stay short; only the last line before a mark can be long, and its end is known.
    std::size_t start = mark.offset;
    for (std::size_t n = line - mark.line; n > 0; --n) {
        start = text.find('\n', start) + 1;
    }
    std::size_t end = 0;
    if (line + 1 == buffer.firstLine + lineCountOf(b)) {
        end = text.size();
    } else if (after != marksEnd && after->line == line + 1) {
        end = after->offset - 1;
    } else {
        end = text.find('\n', start);
    }
    return {b, start, end};
}

std::string_view LogLines::operator[](std::size_t i) const noexcept {
    const Span span = locate(i);
    return buffers_[span.buffer].text().substr(span.start, span.end - span.start);
}

bool LogLines::isUtf8(std::size_t i) const noexcept {
    return buffers_[bufferOf(i)].utf8;
}

std::size_t LogLines::heldBytes() const noexcept {
    std::size_t bytes = marks_.capacity() * sizeof(Mark) + buffers_.capacity() * sizeof(Buffer);
    for (const Block& block : blocks_) {
        bytes += block.memory.size();
    }
    return bytes + blocks_.capacity() * sizeof(Block);
}

CreditSum LogLines::credits(LineRange range) const {
    CreditSum sum;
    const std::size_t end = range.first + range.count;
    for (std::size_t line = range.first; line < end;) {
        const std::size_t b = bufferOf(line);
        const std::size_t bufferEnd = buffers_[b].firstLine + lineCountOf(b);
        if (line == buffers_[b].firstLine && bufferEnd <= end) {
            sum.add(buffers_[b].credits);
            line = bufferEnd;
            continue;
        }
        for (; line < std::min(end, bufferEnd); ++line) {
            sum.add((*this)[line]);
        }
    }
    return sum;
}

void LogLines::noteLine(std::size_t line, std::size_t offset) {
    const Buffer& buffer = buffers_.back();
    if (line == buffer.firstLine || line - marks_.back().line >= kMarkLines ||
        offset - marks_.back().offset >= kMarkBytes) {
        marks_.push_back({line, offset});
    }
}

void LogLines::append(std::string_view line) {
    // A line goes on the last buffer when that was appended and nothing follows it in its block.
    const bool onLast = !buffers_.empty() && buffers_.back().appended &&
                        buffers_.back().data + buffers_.back().size ==
                            blocks_.back().memory.data() + blocks_.back().used &&
                        blocks_.back().memory.size() - blocks_.back().used > line.size();
    const std::size_t offset = onLast ? buffers_.back().size + 1 : 0;
    char* to = nullptr;
    if (onLast) {
        to = buffers_.back().data + buffers_.back().size;
        *to++ = '\n';
    } else {
        to = room(0, line.size()).data();
        buffers_.push_back({to, 0, lineCount_, marks_.size(), true, true, {}});
    }
    try {
        noteLine(lineCount_, offset);
    } catch (...) {
        if (!onLast) {
            buffers_.pop_back();
        }
        throw;
    }
    Buffer& buffer = buffers_.back();
    if (!line.empty()) {
        std::memcpy(to, line.data(), line.size());
    }
    buffer.size = offset + line.size();
    blocks_.back().used =
        static_cast<std::size_t>(buffer.data + buffer.size - blocks_.back().memory.data());
    buffer.credits.add(line);
    credits_.add(line);
    ++lineCount_;
}

// Takes a file's bytes as a reader writes them, a piece of at most kPiece bytes at a time,
// right behind the file's cleaned text in the last block: each time the reader asks for more
// room, the whole lines among the bytes so far are cleaned where they are (LogScanner), while
// they are in the cache, noted and summed; the cleaned text then ends the file's text, and the
// part of a line that follows moves down behind it for the next time. Nothing counts until
// finish: drop leaves the lines as they were.
class LogLines::FileFeed final : public ReadBuffer {
  public:
    FileFeed(LogLines& lines, bool utf8, std::stop_token stop,
             const std::function<void(std::string_view)>* pieces)
        : lines_(lines),
          stop_(std::move(stop)),
          pieces_(pieces),
          firstLine_(lines.lineCount_),
          line_(lines.lineCount_),
          firstMark_(lines.marks_.size()),
          utf8_(utf8) {}

    // Thrown by room when the load is to stop: the reader ends there, within one piece.
    struct Stopped {};
    // Thrown by room when the file's text has ended: the reader ends there, and what it gave
    // so far counts.
    struct Ended {};

    std::span<char> room(std::size_t filled, std::size_t more) override {
        if (stopped_ || stop_.stop_requested()) {
            stopped_ = true;
            throw Stopped{};
        }
        if (taken_ == 0 && filled == 0) {
            // The first call tells the file's size: room for all of it comes at once, so the
            // text never has to move to a bigger block.
            expected_ = more;
            lines_.room(0, more);
        }
        take(filled - taken_);
        // Nothing after a NUL is text, so nothing after it is read. A file that reads on past
        // the size it told by more than a piece (one of a pseudo file system that reads without
        // end) is read no further either.
        if (ended_ || (filled >= expected_ && filled - expected_ >= kPiece)) {
            throw Ended{};
        }
        const std::size_t held = textHeld() + pending_;
        const std::size_t want = filled < expected_ ? std::min(kPiece, expected_ - filled)
                                                    : kPiece - (filled - expected_);
        const std::span<char> free = lines_.room(held, want);
        if (started_) {
            lines_.buffers_.back().data = free.data() - held;
        }
        return free.first(std::min(free.size(), filled < expected_ ? kPiece : want));
    }

    // After the last bytes (`filled` in all): cleans the last line and adds the file's lines;
    // false when it stopped, with the lines as they were.
    bool finish(std::size_t filled, std::size_t* textSize) {
        take(filled - taken_);
        if (!ended_ && !stopped_ && pending_ != 0) {
            clean(pending_);
        }
        if (textSize) {
            *textSize = textSize_;
        }
        if (stopped_) {
            drop();
            return false;
        }
        if (started_) {
            Buffer& buffer = lines_.buffers_.back();
            buffer.utf8 = utf8_;
            buffer.credits = credits_;
            Block& block = lines_.blocks_.back();
            block.used = static_cast<std::size_t>(buffer.data + buffer.size - block.memory.data());
            lines_.lineCount_ = line_;
            lines_.credits_.add(credits_);
        }
        return true;
    }

    // The bytes the reader gave so far.
    std::size_t taken() const noexcept { return taken_; }

    // Takes the file's lines out again.
    void drop() noexcept {
        lines_.marks_.resize(firstMark_);
        if (started_) {
            lines_.buffers_.pop_back();
            started_ = false;
        }
    }

  private:
    // The most a reader writes at once: what was written is still in the cache when it is
    // cleaned.
    static constexpr std::size_t kPiece = std::size_t{128} << 10;

    // The bytes of the file's text so far and, once there is text, the byte that will join it
    // to the next line.
    std::size_t textHeld() const { return started_ ? lines_.buffers_.back().size + 1 : 0; }

    // Where the bytes not yet cleaned start: behind the text and its joining byte.
    char* raw() const {
        const Block& block = lines_.blocks_.back();
        return block.memory.data() + block.used + textHeld();
    }

    // Takes the `count` bytes the reader wrote after those pending and cleans the whole lines
    // among them.
    void take(std::size_t count) {
        if (count == 0) {
            return;
        }
        char* const bytes = raw();
        if (pieces_ && *pieces_) {
            (*pieces_)(std::string_view(bytes + pending_, count));
        }
        taken_ += count;
        if (ended_ || stopped_) {
            return;  // after a NUL nothing is text; after a stop nothing counts
        }
        const std::size_t before = pending_;
        pending_ += count;
        // The new bytes end the pending lines at their last line break; a CR at their very end
        // may be the first half of a CR LF and waits for the next byte.
        std::size_t cut = pending_;
        if (bytes[cut - 1] == '\r') {
            --cut;
        }
        while (cut > before && bytes[cut - 1] != '\n' && bytes[cut - 1] != '\r') {
            --cut;
        }
        if (cut == before && !(before != 0 && isBreak(bytes[before - 1]))) {
            // No line ends among the new bytes; a NUL among them ends the text all the same, so
            // that a file of zeros is not read to its end.
            if (std::memchr(bytes + before, '\0', count) != nullptr) {
                clean(pending_);
            }
            return;
        }
        if (cut != 0) {
            clean(cut);
        }
        // The start of a line left pending: a NUL in it ends the text there.
        if (!ended_ && !stopped_ && pending_ != 0 &&
            std::memchr(raw(), '\0', pending_) != nullptr) {
            clean(pending_);
        }
    }

    static bool isBreak(char c) { return c == '\n' || c == '\r'; }

    // Cleans the first `size` pending bytes, whole lines but the file's last, where they are;
    // their text joins the file's text, and the rest of the pending bytes move down behind it.
    void clean(std::size_t size) {
        char* const bytes = raw();
        LogScanner scanner(bytes, size);
        if (credits_.failed()) {
            scanner.skipDigits();
        }
        const std::size_t base = textHeld();  // where the bytes lie in the file's text
        const std::size_t firstLine = line_;
        while (const auto cleaned = scanner.next()) {
            if (!started_) {
                lines_.buffers_.push_back({bytes, 0, firstLine_, firstMark_, utf8_, false, {}});
                started_ = true;
            }
            lines_.noteLine(line_, base + static_cast<std::size_t>(cleaned->text.data() - bytes));
            credits_.addRun(cleaned->digits);
            if (credits_.failed()) {
                scanner.skipDigits();
            }
            ++line_;
            if (--stopCheck_ == 0) {
                stopCheck_ = kStopCheckLines;
                if (stop_.stop_requested()) {
                    stopped_ = true;
                    return;
                }
            }
        }
        textSize_ += scanner.textSize();
        utf8_ = utf8_ && scanner.utf8();
        ended_ = scanner.textSize() < size;
        pending_ = ended_ ? 0 : pending_ - size;
        if (line_ == firstLine) {
            return;  // a NUL first: no text, and nothing after it counts
        }
        if (base != 0) {
            bytes[-1] = '\n';
        }
        lines_.buffers_.back().size = base + scanner.cleanedSize();
        std::memmove(raw(), bytes + size, pending_);
    }

    LogLines& lines_;
    std::stop_token stop_;
    const std::function<void(std::string_view)>* pieces_;
    const std::size_t firstLine_;
    std::size_t line_;
    const std::size_t firstMark_;
    std::size_t expected_ = 0;  // bytes the reader expected at first
    std::size_t taken_ = 0;     // bytes the reader gave
    std::size_t pending_ = 0;   // bytes read behind the text and not yet cleaned
    std::size_t textSize_ = 0;
    unsigned stopCheck_ = kStopCheckLines;
    CreditSum credits_;
    bool utf8_;
    bool started_ = false;  // the file's buffer is there
    bool ended_ = false;    // a NUL was met
    bool stopped_ = false;
};

std::span<char> LogLines::room(std::size_t filled, std::size_t more) {
    if (!blocks_.empty()) {
        Block& last = blocks_.back();
        const std::size_t free = last.memory.size() - last.used;
        if (free - filled >= more) {
            return {last.memory.data() + last.used + filled, free - filled};
        }
    }
    std::size_t held = 0;
    for (const Block& block : blocks_) {
        held += block.memory.size();
    }
    const std::size_t size = std::max(filled + more, std::clamp(held, kFirstBlock, kLargestBlock));
    blocks_.reserve(blocks_.size() + 1);
    Block block{TextBlock(size), 0};
    if (filled != 0) {
        const Block& last = blocks_.back();
        std::memcpy(block.memory.data(), last.memory.data() + last.used, filled);
    }
    blocks_.push_back(std::move(block));
    return {blocks_.back().memory.data() + filled, blocks_.back().memory.size() - filled};
}

bool LogLines::appendFile(std::string_view fileBytes, std::stop_token stop, std::size_t* textSize) {
    return addFile(true, std::move(stop), textSize, nullptr,
                   [&](ReadBuffer& into) { return copyInto(fileBytes, into); });
}

bool LogLines::appendFile(const FileSystem& fs, std::string_view path, std::stop_token stop,
                          std::size_t* textSize,
                          const std::function<void(std::string_view)>& read) {
    return addFile(true, std::move(stop), textSize, &read,
                   [&](ReadBuffer& into) { return fs.readFileInto(path, into); });
}

std::size_t LogLines::insertLines(std::size_t at, std::string_view bytes, bool utf8) {
    const std::size_t linesBefore = lineCount_;
    const std::size_t marksBefore = marks_.size();
    addFile(utf8, {}, nullptr, nullptr, [&](ReadBuffer& into) { return copyInto(bytes, into); });
    const std::size_t added = lineCount_ - linesBefore;
    if (added == 0 || at >= linesBefore) {
        return added;
    }
    // The new buffer and its marks move in before the buffer that starts at `at`; the lines
    // after them move down.
    const std::size_t b = bufferOf(at);
    const std::size_t markAt = buffers_[b].firstMark;
    const std::size_t addedMarks = marks_.size() - marksBefore;
    for (std::size_t m = markAt; m < marks_.size(); ++m) {
        marks_[m].line =
            m < marksBefore ? marks_[m].line + added : marks_[m].line - linesBefore + at;
    }
    std::rotate(marks_.begin() + static_cast<std::ptrdiff_t>(markAt),
                marks_.begin() + static_cast<std::ptrdiff_t>(marksBefore), marks_.end());
    for (std::size_t i = b; i + 1 < buffers_.size(); ++i) {
        buffers_[i].firstLine += added;
        buffers_[i].firstMark += addedMarks;
    }
    buffers_.back().firstLine = at;
    buffers_.back().firstMark = markAt;
    std::rotate(buffers_.begin() + static_cast<std::ptrdiff_t>(b), buffers_.end() - 1,
                buffers_.end());
    // The first line that does not convert may now be one of the new ones.
    credits_ = CreditSum();
    for (const Buffer& buffer : buffers_) {
        credits_.add(buffer.credits);
    }
    return added;
}

void LogLines::replaceLines(const std::vector<LineRange>& here, LogLines from,
                            const std::vector<LineRange>& there) {
    std::vector<Buffer> buffers;
    std::vector<Mark, BigBufferAllocator<Mark>> marks;
    buffers.reserve(buffers_.size() + from.buffers_.size());
    marks.reserve(marks_.size() + from.marks_.size());
    blocks_.reserve(blocks_.size() + from.blocks_.size());
    // Nothing throws from here on. Takes buffer b of `lines` over, its first line as line
    // `firstLine` of the new lines.
    const auto take = [&](LogLines& lines, std::size_t b, std::size_t firstLine) {
        Buffer& buffer = lines.buffers_[b];
        const std::size_t shift = firstLine - buffer.firstLine;  // modulo: it may go down
        const std::size_t markEnd = lines.markEnd(b);
        const std::size_t firstMark = marks.size();
        for (std::size_t m = buffer.firstMark; m < markEnd; ++m) {
            marks.push_back({lines.marks_[m].line + shift, lines.marks_[m].offset});
        }
        buffer.firstLine = firstLine;
        buffer.firstMark = firstMark;
        buffers.push_back(std::move(buffer));
    };
    std::size_t moved = 0;  // how far the lines after the last range moved (modulo)
    std::size_t b = 0;      // the next buffer of these lines
    std::size_t f = 0;      // and of `from`
    for (std::size_t k = 0; k < here.size(); ++k) {
        for (; b < buffers_.size() && buffers_[b].firstLine < here[k].first; ++b) {
            take(*this, b, buffers_[b].firstLine + moved);
        }
        while (b < buffers_.size() && buffers_[b].firstLine < here[k].first + here[k].count) {
            ++b;  // gives way
        }
        while (f < from.buffers_.size() && from.buffers_[f].firstLine < there[k].first) {
            ++f;
        }
        for (; f < from.buffers_.size() &&
               from.buffers_[f].firstLine < there[k].first + there[k].count;
             ++f) {
            take(from, f, from.buffers_[f].firstLine - there[k].first + here[k].first + moved);
        }
        moved += there[k].count - here[k].count;
    }
    for (; b < buffers_.size(); ++b) {
        take(*this, b, buffers_[b].firstLine + moved);
    }
    // The block that lines are added to stays the last.
    blocks_.insert(blocks_.empty() ? blocks_.end() : std::prev(blocks_.end()),
                   std::make_move_iterator(from.blocks_.begin()),
                   std::make_move_iterator(from.blocks_.end()));
    buffers_ = std::move(buffers);
    marks_ = std::move(marks);
    lineCount_ += moved;
    credits_ = CreditSum();
    for (const Buffer& buffer : buffers_) {
        credits_.add(buffer.credits);
    }
}

bool LogLines::addFile(bool utf8, std::stop_token stop, std::size_t* textSize,
                       const std::function<void(std::string_view)>* pieces,
                       const std::function<std::size_t(ReadBuffer&)>& read) {
    FileFeed feed(*this, utf8, std::move(stop), pieces);
    try {
        return feed.finish(read(feed), textSize);
    } catch (const FileFeed::Ended&) {
        return feed.finish(feed.taken(), textSize);
    } catch (const FileFeed::Stopped&) {
        feed.drop();
        return false;
    } catch (...) {
        feed.drop();
        throw;
    }
}

void LogLines::clear() noexcept {
    // Swapped with empty ones, so that the memory goes back as well.
    std::vector<Buffer>().swap(buffers_);
    std::vector<Block>().swap(blocks_);
    std::vector<Mark, BigBufferAllocator<Mark>>().swap(marks_);
    lineCount_ = 0;
    credits_ = CreditSum();
}

}  // namespace lw
