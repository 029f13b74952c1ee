/*
 * Keeps one record per followed log, in view order, holding its tail, the number of its lines in
 * the shared LogLines and how many of those it had when first read. The logs' lines lie back to
 * back in view, so each method that deals with lines walks the records and adds up their counts to
 * find where each log starts. update places what a tail gained right after that log's block. A log
 * whose file changed in some other way is marked to wait and keeps its old lines. The caller then
 * reads those logs whole and hands the result to takeReadAgain. keepFirstRead carries first-read
 * counts across a full reload, and added and figures report ranges and totals from the same
 * running offsets.
 */
#include "core/followed_logs.h"

#include <algorithm>
#include <new>
#include <utility>

#include "core/error.h"

namespace lw {

void FollowedLogs::add(LogTail tail, std::size_t lines) {
    // The count is given twice, as the lines in view and as those read at first, so added()
    // reports nothing for this log until it grows.
    logs_.push_back({std::move(tail), lines, lines});
}

std::vector<std::string> FollowedLogs::paths() const {
    std::vector<std::string> paths;
    paths.reserve(logs_.size());
    for (const Log& log : logs_) {
        paths.push_back(log.tail.path());
    }
    return paths;
}

std::vector<std::size_t> FollowedLogs::firstLines() const {
    std::vector<std::size_t> firstLines;
    firstLines.reserve(logs_.size());
    // Each start is the sum of the counts before it: logs with 5, 0 and 3 lines give 0, 5 and 5.
    std::size_t start = 0;
    for (const Log& log : logs_) {
        firstLines.push_back(start);
        start += log.lines;
    }
    return firstLines;
}

FollowedLogs::Result FollowedLogs::update(const FileSystem& fs, LogLines& lines,
                                          const std::vector<std::string>* only,
                                          std::vector<LineRange>* inserted) {
    bool added = false;
    bool again = false;
    std::size_t start = 0;  // of the log's lines
    for (Log& log : logs_) {
        const std::string& path = log.tail.path();
        // A log that waits to be read whole is skipped, because its read position no longer
        // matches its lines. When `only` is given, a log whose last read failed (lookAgain) is
        // looked at anyway, so the failure is retried even when later calls name other paths.
        if (!log.readAgain && (!only || log.lookAgain ||
                               std::find(only->begin(), only->end(), path) != only->end())) {
            LogTail::Update update;
            try {
                update = log.tail.update(fs);
                log.lookAgain = false;
            } catch (const Error&) {
                log.lookAgain = true;  // left as it was
            }
            if (update.change == LogTail::Change::kReadAgain) {
                log.readAgain = true;
            } else if (update.change == LogTail::Change::kAppended) {
                // `start` already includes what earlier logs gained in this same call, so `at` and
                // each recorded range lie where they will be once all lines are in. For example,
                // if log A has 5 lines and gains 2, they go in at 5; if log B has 3 lines and
                // gains 1, it goes in at 7 + 3 = 10.
                const std::size_t at = start + log.lines;
                try {
                    const std::size_t count =
                        lines.insertLines(at, std::move(update.bytes), update.utf8);
                    if (count > 0 && inserted) {
                        inserted->push_back({at, count});
                    }
                    log.lines += count;
                    added = added || count > 0;
                } catch (const std::bad_alloc&) {
                    log.readAgain = true;  // its read position moved on without its lines
                }
            }
        }
        // A log that was already waiting from an earlier call also counts, so kReadAgain is
        // returned until takeReadAgain clears it.
        again = again || log.readAgain;
        start += log.lines;
    }
    // kReadAgain takes precedence over kAppended, and kAppended over kUnchanged.
    return again ? Result::kReadAgain : added ? Result::kAppended : Result::kUnchanged;
}

std::vector<std::string> FollowedLogs::readAgainPaths() const {
    std::vector<std::string> paths;
    for (const Log& log : logs_) {
        if (log.readAgain) {
            paths.push_back(log.tail.path());
        }
    }
    return paths;
}

bool FollowedLogs::takeReadAgain(LogLines& lines, LogLines read, FollowedLogs readLogs) {
    std::vector<LineRange> here;
    std::vector<LineRange> there;
    std::vector<std::size_t> taken;  // the index of each log read again
    std::size_t start = 0;
    std::size_t readStart = 0;
    // Waiting logs are paired in view order with readLogs' logs by path; `k` is the next unpaired
    // entry of readLogs, whose lines lie back to back in `read`, so `readStart` adds up their
    // counts.
    for (std::size_t i = 0; i < logs_.size(); ++i) {
        const std::size_t k = taken.size();
        if (logs_[i].readAgain && k < readLogs.logs_.size() &&
            readLogs.logs_[k].tail.path() == logs_[i].tail.path()) {
            here.push_back({start, logs_[i].lines});
            there.push_back({readStart, readLogs.logs_[k].lines});
            readStart += readLogs.logs_[k].lines;
            taken.push_back(i);
        }
        start += logs_[i].lines;
    }
    // Every log in readLogs and every waiting log must have been paired; otherwise false is
    // returned before `lines` or any record changes.
    if (taken.size() != readLogs.logs_.size() || taken.size() != readAgainPaths().size()) {
        return false;
    }
    // All ranges in `here` were computed from the old counts, so they are replaced in one call,
    // not log by log.
    lines.replaceLines(here, std::move(read), there);
    for (std::size_t k = 0; k < taken.size(); ++k) {
        Log& log = logs_[taken[k]];
        Log& now = readLogs.logs_[k];
        log.tail = std::move(now.tail);
        log.lines = now.lines;
        // For example, a log that counted 10 lines as read at first and now has 7 after rereading
        // counts 7.
        log.firstRead = std::min(log.firstRead, log.lines);
        log.readAgain = false;
        log.lookAgain = false;
    }
    return true;
}

void FollowedLogs::keepFirstRead(const FollowedLogs& before) {
    for (Log& log : logs_) {
        // Logs are matched by path, with a linear search of `before` for each log.
        const auto it = std::find_if(before.logs_.begin(), before.logs_.end(), [&](const Log& b) {
            return b.tail.path() == log.tail.path();
        });
        // A log that `before` did not follow gets 0, so all its lines count as added.
        log.firstRead = it == before.logs_.end() ? 0 : std::min(it->firstRead, log.lines);
    }
}

std::vector<LineRange> FollowedLogs::added() const {
    std::vector<LineRange> ranges;
    std::size_t start = 0;
    for (const Log& log : logs_) {
        if (log.lines > log.firstRead) {
            ranges.push_back({start + log.firstRead, log.lines - log.firstRead});
        }
        start += log.lines;
    }
    return ranges;
}

std::vector<std::pair<std::string, std::string>> FollowedLogs::unread() const {
    std::vector<std::pair<std::string, std::string>> unread;
    for (const Log& log : logs_) {
        if (log.tail.unread()) {
            unread.emplace_back(log.tail.path(), *log.tail.unread());
        }
    }
    return unread;
}

std::vector<LogFigures> FollowedLogs::figures(const LogLines& lines) const {
    std::vector<LogFigures> figures;
    figures.reserve(logs_.size());
    std::size_t start = 0;
    for (const Log& log : logs_) {
        // Each log's credits are summed over its own range in `lines`, found from the running
        // start.
        figures.push_back({log.tail.path(), static_cast<std::int64_t>(log.lines),
                           lines.credits({start, log.lines}), log.tail.unread()});
        start += log.lines;
    }
    return figures;
}

}  // namespace lw
