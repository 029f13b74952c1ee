#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/file_system.h"
#include "core/log_lines.h"
#include "core/log_tail.h"

namespace lw {

// What the lines in view hold of one shop log: its path, how many lines and the sum of their
// credits; or, for a log left unread, why (LogTail::unread).
struct LogFigures {
    std::string path;
    std::int64_t lines = 0;
    CreditSum credits;
    std::optional<std::string> unread;
};

// The shop logs whose lines are in view, in view order, each with what was read of it and the
// number of its lines: what the game appends to a log goes in right after that log's lines, and
// the lines added since the logs were first read are told apart from those read then.
class FollowedLogs {
  public:
    // Follows the next log in view order, whose `lines` lines are in view now and count as
    // read at first.
    void add(LogTail tail, std::size_t lines);

    bool empty() const noexcept { return logs_.empty(); }

    // The paths of the logs, in view order.
    std::vector<std::string> paths() const;

    // The index of each log's first line in the lines in view, in view order.
    std::vector<std::size_t> firstLines() const;

    enum class Result {
        kUnchanged,  // no log gained a line
        kAppended,   // lines went in
        kReadAgain,  // logs wait to be read again whole (readAgainPaths); what the others
                     // gained went in all the same
    };

    // Brings `lines`, which hold the logs' lines in this order and nothing else, up to what
    // the files hold now, looking at the logs whose paths are in `only` (all when null). What a
    // log gained goes in as its read position moves on, so a log read again later, or never,
    // takes no other log's lines with it. The ranges of the lines put in are added to
    // `inserted`, in view order, each as it lies once all went in. A log that changed otherwise
    // (shrank, was replaced or rewritten) waits to be read again whole, with its lines as they
    // were, until takeReadAgain; one that cannot be read now is left as it was. Both are looked
    // at again on every later update, whatever `only` names.
    Result update(const FileSystem& fs, LogLines& lines,
                  const std::vector<std::string>* only = nullptr,
                  std::vector<LineRange>* inserted = nullptr);

    // The paths of the logs that wait to be read again whole, in view order.
    std::vector<std::string> readAgainPaths() const;

    // Puts logs read again whole in place of their lines in `lines`: `read` holds the lines of
    // the logs that `readLogs` follows (as loadShopLogs gives them for readAgainPaths()), which
    // then follows them. Each counts as read at first as many lines as it did before, at most
    // its lines now. False, with nothing changed, when those are not the logs that wait.
    bool takeReadAgain(LogLines& lines, LogLines read, FollowedLogs readLogs);

    // After the logs were read again whole: each log that `before` followed counts as read at
    // first as many of its lines as it did there (at most the lines it has now); a log that
    // `before` did not follow counts all its lines as added.
    void keepFirstRead(const FollowedLogs& before);

    // The lines added since the logs were first read, in view order.
    std::vector<LineRange> added() const;

    // The logs left unread (LogTail::unread), in view order: each one's path and why.
    std::vector<std::pair<std::string, std::string>> unread() const;

    // What `lines`, which hold the logs' lines in this order, hold of each log, in view order.
    std::vector<LogFigures> figures(const LogLines& lines) const;

  private:
    struct Log {
        LogTail tail;
        std::size_t lines;       // in view now
        std::size_t firstRead;   // of them, read at first
        bool readAgain = false;  // its lines wait to be read again whole
        bool lookAgain = false;  // it could not be read when last looked at
    };
    std::vector<Log> logs_;
};

}  // namespace lw
