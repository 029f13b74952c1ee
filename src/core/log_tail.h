#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/file_system.h"

namespace lw {

// What was read of one shop log, so that what the game appends to it later is read alone: the
// file's identity and size, where reading stopped, the last bytes before that (to tell a file
// that was rewritten from one that was added to), a last line without its line end yet, which
// waits for the rest, and whether the file's text is read as UTF-8. The lines it hands on are
// those a whole read of the file would give after the lines read so far. Reading stops after a
// NUL, which ends the text: what is appended after it is no text, and only the bytes up to the
// NUL are looked at again to tell such an append from a change of the text.
class LogTail {
  public:
    // Follows the file at `path` after a whole read of it gave `read`; `stamp` is the file's
    // stamp taken just before that read. Only the last bytes of `read` are kept; textRead must
    // tell what the read held before the tail is updated.
    LogTail(std::string path, const FileStamp& stamp, std::string_view read = {});

    // Notes bytes of the whole read that followed those noted so far: a read that comes in
    // pieces is told piece by piece. Bytes after a NUL count for nothing.
    void readMore(std::string_view bytes);

    // Notes that the file was left unread, for the reason `why` (too big for the memory free,
    // tooBigText): none of its lines are in view, and what is appended to it changes nothing.
    // Once it shrinks or changes otherwise, it is to be read again.
    void leaveUnread(std::string why);

    // Why the file was left unread; nullopt when it was read.
    const std::optional<std::string>& unread() const noexcept { return unread_; }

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
    // read of the bytes after those read so far (and of a few before them) when it grew; after
    // a NUL, or when it was left unread, only of a few bytes before where reading stopped. A
    // file of the same size with another change time is to be read again, and so is one that
    // grew by more than a whole read of it could take (memory_budget.h).
    // Throws cannotOpenFile when the file is there but cannot be read; the tail then stays as
    // it was.
    Update update(const FileSystem& fs);

    const std::string& path() const noexcept { return path_; }

  private:
    // Takes `added`, the bytes that followed those read so far, into the tail and returns the
    // lines they complete.
    Update take(std::string_view added);
    // update for a file whose text ended at a NUL or that was left unread: only a change of
    // the bytes before where reading stopped counts.
    Update updateClosed(const FileSystem& fs, const FileStamp& now);

    std::string path_;
    FileStamp stamp_;           // as last seen
    std::uint64_t offset_ = 0;  // bytes read so far
    std::string seam_;          // the last bytes before offset_
    std::string held_;          // the bytes of a last line whose line end has not come yet
    bool afterCr_ = false;      // the last byte read was a CR: an LF next is the same break
    bool shownOpen_ = false;    // the whole read's last line had no line end
    bool ended_ = false;        // a NUL was read (the last byte before offset_): nothing
                                // after it is text
    bool textShown_ = false;    // some of the file's text is in view
    bool utf8_ = true;
    std::optional<std::string> unread_;  // why it was left unread
};

}  // namespace lw
