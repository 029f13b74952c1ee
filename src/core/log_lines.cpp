#include "core/log_lines.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "core/text_encoding.h"

namespace lw {

namespace {

constexpr char kOpenTag[] = "<div indent=wrapped>";
constexpr char kCloseTag[] = "</div>";

// A line is marked when it is this many lines, or bytes, after the last marked line.
constexpr std::size_t kMarkLines = 64;
constexpr std::size_t kMarkBytes = 4096;
// How often, in lines, a file being appended looks whether it is to stop.
constexpr unsigned kStopCheckLines = 4096;

// The first `c` in [first, last), or last. Short stretches, such as the tail after a closing
// tag, are cheaper to walk than a call to memchr.
const char* findByte(const char* first, const char* last, char c) {
    if (last - first < 16) {
        return std::find(first, last, c);
    }
    const void* hit = std::memchr(first, c, static_cast<std::size_t>(last - first));
    return hit != nullptr ? static_cast<const char*>(hit) : last;
}

template <std::size_t N>
bool startsWith(const char* first, const char* last, const char (&tag)[N]) {
    return static_cast<std::size_t>(last - first) >= N - 1 && std::memcmp(first, tag, N - 1) == 0;
}

// Moves [in, in + n) down to `out` (out <= in), when it is not there already.
char* moveDown(char* out, const char* in, std::size_t n) {
    if (out != in) {
        std::memmove(out, in, n);
    }
    return out + n;
}

// Cuts every "</div>" out of [first, last) in one pass from left to right, moving the kept bytes
// down; returns the new end.
char* cutCloseTags(char* first, char* last) {
    char* out = first;
    const char* in = first;
    for (;;) {
        const char* const lt = findByte(in, last, '<');
        out = moveDown(out, in, static_cast<std::size_t>(lt - in));
        in = lt;
        if (in == last) {
            return out;
        }
        if (startsWith(in, last, kCloseTag)) {
            in += sizeof kCloseTag - 1;
        } else {
            *out++ = *in++;
        }
    }
}

// Writes the cleaned `line` to `out` and returns the end of what it wrote. `out` lies either
// apart from the line, with room for all of it, or at or before the line's first byte, so that
// a line is cleaned where it lies: each byte is written no later than it has been read. The
// opening tags are cut while copying, the closing tags then from what was written, from its
// first '<' on, since only there can one be.
char* writeCleanLine(char* out, std::string_view line) {
    const char* in = line.data();
    const char* const end = in + line.size();
    char* firstLt = nullptr;
    for (;;) {
        const char* const lt = findByte(in, end, '<');
        out = moveDown(out, in, static_cast<std::size_t>(lt - in));
        in = lt;
        if (in == end) {
            break;
        }
        if (startsWith(in, end, kOpenTag)) {
            in += sizeof kOpenTag - 1;
            continue;
        }
        if (firstLt == nullptr) {
            firstLt = out;
        }
        *out++ = *in++;
    }
    return firstLt != nullptr ? cutCloseTags(firstLt, out) : out;
}

}  // namespace

LineSplitter::LineSplitter(std::string_view bytes)
    : text_(bytes.substr(0, bytes.find('\0'))), cr_(text_.find('\r')), lf_(text_.find('\n')) {}

std::optional<std::string_view> LineSplitter::next() {
    if (start_ >= text_.size()) {
        return std::nullopt;
    }
    // The next CR and the next LF are each looked for only once they lie behind the line
    // start, so each kind of byte is searched once over the text (memchr), not byte by byte.
    if (cr_ < start_) {
        cr_ = text_.find('\r', start_);
    }
    if (lf_ < start_) {
        lf_ = text_.find('\n', start_);
    }
    const std::size_t end = std::min(cr_, lf_);
    if (end == std::string_view::npos) {
        const std::string_view line = text_.substr(start_);
        start_ = text_.size();
        return line;
    }
    const std::string_view line = text_.substr(start_, end - start_);
    start_ = end + ((end == cr_ && end + 1 == lf_) ? 2 : 1);
    return line;
}

std::size_t LineSplitter::skipEmptyLines() {
    std::size_t count = 0;
    for (const std::size_t n = text_.size(); start_ < n; ++count) {
        if (text_[start_] == '\n') {
            ++start_;
        } else if (text_[start_] == '\r') {
            start_ += start_ + 1 < n && text_[start_ + 1] == '\n' ? 2 : 1;
        } else {
            break;
        }
    }
    return count;
}

std::vector<std::string_view> splitLines(std::string_view bytes) {
    std::vector<std::string_view> lines;
    forEachLogLine(bytes, [&](std::string_view line) { lines.push_back(line); });
    return lines;
}

std::string cleanLine(std::string_view line) {
    std::string out(line.size(), '\0');
    out.resize(static_cast<std::size_t>(writeCleanLine(out.data(), line) - out.data()));
    return out;
}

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

bool LogLines::appendFile(std::string fileBytes, std::stop_token stop) {
    if (const std::size_t nul = fileBytes.find('\0'); nul != std::string::npos) {
        fileBytes.resize(nul);  // what follows a NUL is not read
    }
    const bool utf8 = isValidUtf8(fileBytes);
    return addBuffer(std::move(fileBytes), utf8, stop);
}

std::size_t LogLines::insertLines(std::size_t at, std::string bytes, bool utf8) {
    if (const std::size_t nul = bytes.find('\0'); nul != std::string::npos) {
        bytes.resize(nul);
    }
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

bool LogLines::addBuffer(std::string fileBytes, bool utf8, std::stop_token stop) {
    if (fileBytes.empty()) {
        return true;
    }
    const std::size_t firstMark = marks_.size();
    buffers_.push_back({std::move(fileBytes), lineCount_, firstMark, utf8, false, {}});
    Buffer& buffer = buffers_.back();
    const auto dropFile = [&] {
        marks_.resize(firstMark);
        buffers_.pop_back();
    };
    char* const data = buffer.text.data();
    char* out = data;
    std::size_t line = lineCount_;
    CreditSum credits;
    unsigned stopCheck = kStopCheckLines;
    const auto toStop = [&] {
        if (--stopCheck != 0) {
            return false;
        }
        stopCheck = kStopCheckLines;
        return stop.stop_requested();
    };
    try {
        // Each cleaned line is written over the raw bytes it came from, which the splitter has
        // read already; the bytes after it are still raw.
        LineSplitter lines(buffer.text);
        for (;;) {
            // Empty lines need no cleaning and hold no credits.
            for (std::size_t empty = lines.skipEmptyLines(); empty > 0; --empty) {
                if (line != buffer.firstLine) {
                    *out++ = '\n';
                }
                noteLine(line, static_cast<std::size_t>(out - data));
                ++line;
                if (toStop()) {
                    dropFile();
                    return false;
                }
            }
            const auto raw = lines.next();
            if (!raw) {
                break;
            }
            if (line != buffer.firstLine) {
                *out++ = '\n';
            }
            char* const start = out;
            out = writeCleanLine(out, *raw);
            noteLine(line, static_cast<std::size_t>(start - data));
            credits.add(std::string_view(start, static_cast<std::size_t>(out - start)));
            ++line;
            if (toStop()) {
                dropFile();
                return false;
            }
        }
    } catch (...) {
        dropFile();
        throw;
    }
    buffer.text.resize(static_cast<std::size_t>(out - data));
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
