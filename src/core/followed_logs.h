#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "core/file_system.h"
#include "core/log_lines.h"
#include "core/log_tail.h"

namespace lw {

// A range of lines: `count` lines from line `first` on.
struct LineRange {
    std::size_t first = 0;
    std::size_t count = 0;
    friend bool operator==(const LineRange&, const LineRange&) = default;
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
        kReadAgain,  // a log must be read again whole; `lines` are as they were
    };

    // Brings `lines`, which hold the logs' lines in this order and nothing else, up to what
    // the files hold now, looking at the logs whose paths are in `only` (all when null). The
    // ranges of the lines put in are added to `inserted`, in view order, each as it lies once
    // all went in. A log that changed but cannot be read now is left as it was, to be looked
    // at again by a later update.
    Result update(const FileSystem& fs, LogLines& lines,
                  const std::vector<std::string>* only = nullptr,
                  std::vector<LineRange>* inserted = nullptr);

    // After the logs were read again whole: each log that `before` followed counts as read at
    // first as many of its lines as it did there (at most the lines it has now); a log that
    // `before` did not follow counts all its lines as added.
    void keepFirstRead(const FollowedLogs& before);

    // The lines added since the logs were first read, in view order.
    std::vector<LineRange> added() const;

  private:
    struct Log {
        LogTail tail;
        std::size_t lines;      // in view now
        std::size_t firstRead;  // of them, read at first
    };
    std::vector<Log> logs_;
};

}  // namespace lw
