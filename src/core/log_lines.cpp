#include "core/log_lines.h"

#include <algorithm>
#include <iterator>

namespace lw {

namespace {

// A line is marked when it is this many lines, or bytes, after the last marked line.
constexpr std::size_t kMarkLines = 64;
constexpr std::size_t kMarkBytes = 4096;
// How often, in lines, a file being appended looks whether it is to stop.
constexpr unsigned kStopCheckLines = 4096;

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
    const std::string_view text = buffer.text;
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
    return std::string_view(buffers_[span.buffer].text).substr(span.start, span.end - span.start);
}

bool LogLines::isUtf8(std::size_t i) const noexcept {
    return buffers_[bufferOf(i)].utf8;
}

std::size_t LogLines::heldBytes() const noexcept {
    std::size_t bytes = marks_.capacity() * sizeof(Mark) + buffers_.capacity() * sizeof(Buffer);
    for (const Buffer& buffer : buffers_) {
        bytes += buffer.text.capacity();
    }
    return bytes;
}

void LogLines::noteLine(std::size_t line, std::size_t offset) {
    const Buffer& buffer = buffers_.back();
    if (line == buffer.firstLine || line - marks_.back().line >= kMarkLines ||
        offset - marks_.back().offset >= kMarkBytes) {
        marks_.push_back({line, offset});
    }
}

void LogLines::append(std::string_view line) {
    const bool newBuffer = buffers_.empty() || !buffers_.back().appended;
    if (newBuffer) {
        buffers_.push_back({{}, lineCount_, marks_.size(), true, true, {}});
    }
    std::string& text = buffers_.back().text;
    const std::size_t oldSize = text.size();
    const std::size_t offset = newBuffer ? 0 : oldSize + 1;
    try {
        text.reserve(offset + line.size());  // grows geometrically, so appends stay cheap
        noteLine(lineCount_, offset);
    } catch (...) {
        if (newBuffer) {
            buffers_.pop_back();
        }
        throw;
    }
    if (!newBuffer) {
        text += '\n';
    }
    text += line;
    buffers_.back().credits.add(line);
    credits_.add(line);
    ++lineCount_;
}

bool LogLines::appendFile(std::string fileBytes, std::stop_token stop, std::size_t* textSize) {
    return addBuffer(std::move(fileBytes), true, stop, textSize);
}

std::size_t LogLines::insertLines(std::size_t at, std::string bytes, bool utf8) {
    const std::size_t linesBefore = lineCount_;
    const std::size_t marksBefore = marks_.size();
    addBuffer(std::move(bytes), utf8, {});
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

bool LogLines::addBuffer(std::string fileBytes, bool utf8, std::stop_token stop,
                         std::size_t* textSize) {
    if (fileBytes.empty() || fileBytes.front() == '\0') {
        if (textSize) {
            *textSize = 0;
        }
        return true;  // no lines
    }
    const std::size_t firstMark = marks_.size();
    buffers_.push_back({std::move(fileBytes), lineCount_, firstMark, utf8, false, {}});
    Buffer& buffer = buffers_.back();
    const auto dropFile = [&] {
        marks_.resize(firstMark);
        buffers_.pop_back();
    };
    std::size_t line = lineCount_;
    CreditSum credits;
    unsigned stopCheck = kStopCheckLines;
    try {
        LogScanner scanner(buffer.text.data(), buffer.text.size());
        while (const auto cleaned = scanner.next()) {
            noteLine(line, static_cast<std::size_t>(cleaned->text.data() - buffer.text.data()));
            credits.addRun(cleaned->digits);
            if (credits.failed()) {
                scanner.skipDigits();
            }
            ++line;
            if (--stopCheck == 0) {
                stopCheck = kStopCheckLines;
                if (stop.stop_requested()) {
                    dropFile();
                    return false;
                }
            }
        }
        if (textSize) {
            *textSize = scanner.textSize();
        }
        buffer.text.resize(scanner.cleanedSize());
        buffer.utf8 = utf8 && scanner.utf8();
    } catch (...) {
        dropFile();
        throw;
    }
    lineCount_ = line;
    credits_.add(credits);
    buffer.credits = std::move(credits);
    return true;
}

void LogLines::clear() noexcept {
    // Swapped with empty ones, so that the memory goes back as well.
    std::vector<Buffer>().swap(buffers_);
    std::vector<Mark, BigBufferAllocator<Mark>>().swap(marks_);
    lineCount_ = 0;
    credits_ = CreditSum();
}

}  // namespace lw
