#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "core/big_buffer.h"
#include "core/credits.h"
#include "core/file_system.h"
#include "core/log_scan.h"
#include "core/text_block.h"

namespace lw {

// A range of lines: `count` lines from line `first` on.
struct LineRange {
    std::size_t first = 0;
    std::size_t count = 0;
    friend bool operator==(const LineRange&, const LineRange&) = default;
};

// A place in the lines: before byte `offset` of line `line`.
struct LinePlace {
    std::size_t line = 0;
    std::size_t offset = 0;
};

// The lines of the log view, held once: each file's cleaned text, its lines joined by "\n" (no
// line holds CR, LF or NUL), with the encoding of the file. A file's bytes are read in pieces
// right behind the cleaned text so far, and each run of whole lines is cleaned where it lies
// while it is in the cache, so no second copy is made. The text lies in blocks that the lines
// own, one after the other, each block as large as all before it: many small logs share a few
// blocks, and no byte is zeroed before it is written. An index marks where every 64th line starts,
// and every line that starts 4 KiB or more after the last mark, so that it costs at most a quarter
// byte per line however short the lines are, and finding any line costs a binary search and a scan
// of at most 4 KiB, however long they are. The credits of the lines are summed as they are added.
// This is what the view shows and what the sums read.
class LogLines {
  public:
    LogLines() = default;
    LogLines(LogLines&&) noexcept = default;
    LogLines& operator=(LogLines&&) noexcept = default;
    // A log can hold gigabytes: it moves, it is not copied by accident.
    LogLines(const LogLines&) = delete;
    LogLines& operator=(const LogLines&) = delete;

    std::size_t size() const noexcept { return lineCount_; }
    bool empty() const noexcept { return lineCount_ == 0; }

    // Line i, 0 <= i < size().
    std::string_view operator[](std::size_t i) const noexcept;

    // Whether line i came from text that is valid UTF-8 (else it is shown as Windows-1252).
    bool isUtf8(std::size_t i) const noexcept;

    // The memory the lines hold, text and index, in bytes.
    std::size_t heldBytes() const noexcept;

    // The sum of the credit values of all lines, kept as they were added.
    const CreditSum& credits() const noexcept { return credits_; }

    // The sum of the credit values of the lines in `range`, in their order. Costs no reading
    // where the range holds whole files' lines (each file keeps its sum).
    CreditSum credits(LineRange range) const;

    // Calls fn(text, utf8) for the text from `from` up to `to` (from before to, each within its
    // line), the lines joined by "\n", in one or more stretches in order, each of one encoding.
    // The caller joins consecutive stretches with "\n". The text stays where it is while lines
    // are added (append, appendFile, insertLines); only clear and the end of the lines let it go.
    template <class Fn>
    void forEachStretch(LinePlace from, LinePlace to, Fn&& fn) const;

    // Appends one line as it is (it must hold no CR, LF or NUL), taken as UTF-8 text.
    void append(std::string_view line);

    // Splits a file's bytes into lines, cleans each and appends them in file order, summing
    // their credits, all in one pass (LogScanner); the lines keep whether the file's bytes (up
    // to a NUL) were valid UTF-8. A NUL ends the text: the bytes are taken no further than the
    // piece (128 KiB) that holds it. Nor are they taken further than a piece past the size
    // that their reader told at first (a file of a pseudo file system may read without end).
    // A file costs no more memory than its cleaned text. It looks whether `stop` is requested
    // every few thousand lines and before each piece of the bytes it takes, so it stops within
    // a piece; then it drops the file's lines again and returns false, the rest of the file
    // unread. Throws std::bad_alloc, with the lines as they were, when memory runs out.
    // `textSize`, when given, gets how many of the bytes were text: those before a NUL, or all
    // of them.
    bool appendFile(std::string_view fileBytes, std::stop_token stop = {},
                    std::size_t* textSize = nullptr);

    // Reads the file at `path` (FileSystem::readFileInto) and appends its lines as appendFile
    // does with its bytes. `read`, when given, gets the bytes as they are read, piece by piece
    // in file order, before they are cleaned (up to the end of the piece that holds a NUL).
    // Throws what readFileInto throws, with the lines as they were.
    bool appendFile(const FileSystem& fs, std::string_view path, std::stop_token stop = {},
                    std::size_t* textSize = nullptr,
                    const std::function<void(std::string_view)>& read = {});

    // Splits and cleans `bytes` as appendFile does and puts their lines in before line `at`,
    // taken as UTF-8 text when `utf8`, else as Windows-1252; returns how many lines that was.
    // `at` is size() or the first line of a file's lines: the lines that a file gained go in
    // right after that file's lines. The sum counts the lines in their new order. Throws
    // std::bad_alloc, with the lines as they were, when memory runs out.
    std::size_t insertLines(std::size_t at, std::string_view bytes, bool utf8);

    // Puts the lines of other files in place of files' lines: lines `here[k].first` on,
    // `here[k].count` of them, give way to as many lines of `from` as `there[k]` tells, for
    // each k. The ranges go up and do not overlap; each of `here` starts where a file's lines
    // start (or at size()) and ends where a file's lines end, each of `there` likewise in
    // `from`. The text stays where it lies: `from`'s blocks join these lines', and the text of
    // the lines given way to stays until the lines are let go. The sum counts the lines in
    // their new order. Throws std::bad_alloc, with both as they were, when memory runs out.
    void replaceLines(const std::vector<LineRange>& here, LogLines from,
                      const std::vector<LineRange>& there);

    void clear() noexcept;

  private:
    // One file's cleaned text, or lines appended one by one: its lines joined by "\n", within
    // a block.
    struct Buffer {
        char* data = nullptr;
        std::size_t size = 0;
        std::string_view text() const noexcept { return {data, size}; }
        std::size_t firstLine = 0;
        std::size_t firstMark = 0;  // the mark of its first line
        bool utf8 = true;
        bool appended = false;  // made by append, which may add to it
        CreditSum credits;      // of its lines
    };
    // A block of memory and how much of it the buffers in it take, from its start.
    struct Block {
        TextBlock memory;
        std::size_t used = 0;
    };
    class FileFeed;

    // Where a marked line starts in its buffer.
    struct Mark {
        std::size_t line;
        std::size_t offset;
    };
    // Where a line lies: its buffer and its bytes in the buffer's text.
    struct Span {
        std::size_t buffer;
        std::size_t start;
        std::size_t end;
    };

    Span locate(std::size_t line) const noexcept;
    std::size_t bufferOf(std::size_t line) const noexcept;
    std::size_t lineCountOf(std::size_t buffer) const noexcept;
    std::size_t markEnd(std::size_t buffer) const noexcept;
    // Notes that line `line` starts at `offset` of the last buffer.
    void noteLine(std::size_t line, std::size_t offset);
    // Room for at least `more` bytes after the `filled` bytes at the free start of the last
    // block, which move along to a new block when that one has no room.
    std::span<char> room(std::size_t filled, std::size_t more);
    // Appends the lines of a file whose bytes come from `read`, which fills a FileFeed and
    // returns how many bytes it gave; see appendFile.
    bool addFile(bool utf8, std::stop_token stop, std::size_t* textSize,
                 const std::function<void(std::string_view)>* pieces,
                 const std::function<std::size_t(ReadBuffer&)>& read);

    std::vector<Block> blocks_;
    std::vector<Buffer> buffers_;
    std::vector<Mark, BigBufferAllocator<Mark>> marks_;
    std::size_t lineCount_ = 0;
    CreditSum credits_;
};

template <class Fn>
void LogLines::forEachStretch(LinePlace from, LinePlace to, Fn&& fn) const {
    const Span first = locate(from.line);
    const Span last = locate(to.line);
    for (std::size_t b = first.buffer; b <= last.buffer; ++b) {
        const std::string_view text = buffers_[b].text();
        const std::size_t start = b == first.buffer ? first.start + from.offset : 0;
        const std::size_t end = b == last.buffer ? last.start + to.offset : text.size();
        fn(text.substr(start, end - start), buffers_[b].utf8);
    }
}

}  // namespace lw
