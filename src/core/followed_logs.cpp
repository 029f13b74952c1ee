#include "core/followed_logs.h"

#include <algorithm>
#include <utility>

#include "core/error.h"

namespace lw {

void FollowedLogs::add(LogTail tail, std::size_t lines) {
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
    // Every changed log is looked at before any line goes in, so that a log to be read again
    // leaves the lines as they were.
    std::vector<std::pair<std::size_t, LogTail::Update>> appended;
    for (std::size_t i = 0; i < logs_.size(); ++i) {
        const std::string& path = logs_[i].tail.path();
        if (only && std::find(only->begin(), only->end(), path) == only->end()) {
            continue;
        }
        LogTail::Update update;
        try {
            update = logs_[i].tail.update(fs);
        } catch (const Error&) {
            continue;  // left as it was, to be looked at again at its next change
        }
        if (update.change == LogTail::Change::kReadAgain) {
            return Result::kReadAgain;
        }
        if (update.change == LogTail::Change::kAppended) {
            appended.emplace_back(i, std::move(update));
        }
    }
    std::size_t end = 0;  // of the lines of the logs before the next
    std::size_t next = 0;
    bool added = false;
    for (std::size_t i = 0; i < logs_.size() && next < appended.size(); ++i) {
        end += logs_[i].lines;
        if (appended[next].first != i) {
            continue;
        }
        LogTail::Update& update = appended[next++].second;
        const std::size_t count = lines.insertLines(end, std::move(update.bytes), update.utf8);
        if (count > 0 && inserted) {
            inserted->push_back({end, count});
        }
        logs_[i].lines += count;
        end += count;
        added = added || count > 0;
    }
    return added ? Result::kAppended : Result::kUnchanged;
}

void FollowedLogs::keepFirstRead(const FollowedLogs& before) {
    for (Log& log : logs_) {
        const auto it = std::find_if(before.logs_.begin(), before.logs_.end(), [&](const Log& b) {
            return b.tail.path() == log.tail.path();
        });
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

}  // namespace lw
