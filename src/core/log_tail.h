#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/file_system.h"

namespace lw {

// What was read of one shop log, so that what the game appends to it later is read alone: the
// file's identity and size, where reading stopped, the last bytes before that (to tell a file
// that was rewritten from one that was added to), a last line without its line end yet, which
// waits for the rest, and whether the file's text is read as UTF-8. The lines it hands on are
// those a whole read of the file would give after the lines read so far.
class LogTail {
  public:
    // Follows the file at `path` after a whole read of it gave `read`; `stamp` is the file's
    // stamp taken just before that read. Only the last bytes of `read` are kept; textRead must
    // tell what the read held before the tail is updated.
    LogTail(std::string path, const FileStamp& stamp, std::string_view read = {});

    // Notes bytes of the whole read that followed those noted so far: a read that comes in
    // pieces is told piece by piece.
    void readMore(std::string_view bytes);

    // What the whole read held: `textSize` bytes of text (those before a NUL, or all), whose
    // lines were taken as UTF-8 when `utf8` (a read without lines: true).
    void textRead(std::size_t textSize, bool utf8);

    enum class Change {
        kNone,       // nothing that changes the lines
        kAppended,   // lines follow those read so far
        kReadAgain,  // the file shrank, was replaced, rewritten (also at the same size) or
                     // removed: read it whole
    };
    struct Update {
        Change change = Change::kNone;
        // With kAppended: the bytes of the new lines, each with its line end but the last
        // possibly without one, to be split and cleaned as a whole file's bytes are.
        std::string bytes;
        bool utf8 = true;  // whether to take them as UTF-8, else as Windows-1252
    };

    // Looks at the file now. Costs one look at the file's stamp when it did not change, and a
    // read of the bytes after those read so far (and of a few before them) when it grew. A file
    // of the same size with another change time is to be read again.
    // Throws cannotOpenFile when the file is there but cannot be read; the tail then stays as
    // it was.
    Update update(const FileSystem& fs);

    const std::string& path() const noexcept { return path_; }

  private:
    // Takes `added`, the bytes that followed those read so far, into the tail and returns the
    // lines they complete.
    Update take(std::string_view added);

    std::string path_;
    FileStamp stamp_;           // as last seen
    std::uint64_t offset_ = 0;  // bytes read so far
    std::string seam_;          // the last bytes before offset_
    std::string held_;          // the bytes of a last line whose line end has not come yet
    bool afterCr_ = false;      // the last byte read was a CR: an LF next is the same break
    bool shownOpen_ = false;    // the whole read's last line had no line end
    bool ended_ = false;        // a NUL was read: nothing after it is text
    bool textShown_ = false;    // some of the file's text is in view
    bool utf8_ = true;
};

}  // namespace lw
