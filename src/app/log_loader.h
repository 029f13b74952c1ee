#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <QObject>

#include "core/file_system.h"
#include "core/followed_logs.h"
#include "core/log_lines.h"
#include "core/watch_plan.h"

namespace lw {

// Reads shop logs for the window. A few megabytes are read at once; more are read on a worker
// thread while the window goes on handling its events (it paints, takes clicks, can be
// closed), and the lines are handed over when all of them are read. One load at a time: a new
// one, or cancel(), drops the one that runs, whose lines then never arrive.
class LogLoader : public QObject {
    Q_OBJECT

  public:
    // What a load gave: the cleaned lines of all files, what was read of each and the index of
    // each file's first line, or the error that ended it.
    struct Result {
        LogLines lines;
        FollowedLogs followed;
        std::vector<std::size_t> firstLines;
        std::exception_ptr error;
        std::vector<std::string> paths;  // the files loaded, in that order
        // The tree below Prefs that a load of every log searched, for the watches to take
        // instead of searching it again.
        std::optional<SearchedTree> tree;
    };
    using Done = std::function<void(Result)>;

    explicit LogLoader(const FileSystem& fs, QObject* parent = nullptr);
    // Drops a running load and waits for its thread, which ends after the file it reads.
    ~LogLoader() override;

    // Loads the files at `paths`, in that order, and calls `done` with what they gave, on this
    // object's thread: before start returns when their bytes are no more than
    // backgroundBytes, else later, from the event loop.
    void start(std::vector<std::string> paths, Done done);

    // Loads every shop log below aoDir + "Prefs", in search order, as start() loads files. A
    // tree of a few folders is searched at once; a wider one on the worker thread, before its
    // logs are read there, whatever their size.
    void startAll(std::string aoDir, Done done);

    // Whether a load runs whose lines have not arrived yet.
    bool running() const { return job_ != nullptr; }

    // Drops the running load: its `done` is not called.
    void cancel();

    // Waits for the running load and calls its `done` before it returns.
    void finish();

    // Lets go of lines no longer shown. Giving a gigabyte of memory back takes a while, so the
    // lines of a big log go on a thread of their own.
    void release(LogLines lines);

    // Loads of more bytes than this run on a worker thread: reading a few megabytes takes
    // less time than the window takes to notice.
    static constexpr std::uint64_t kBackgroundBytes = std::uint64_t{4} << 20;
    std::uint64_t backgroundBytes = kBackgroundBytes;

  private:
    struct Job;

    // Reads the job's files into its result.
    void load(Job& job, std::stop_token stop);
    // Runs the job on a worker thread in place of the one that ran.
    void launch(const std::shared_ptr<Job>& job);
    void deliver(const std::shared_ptr<Job>& job);

    const FileSystem& fs_;
    std::shared_ptr<Job> job_;  // the running load's
    std::jthread worker_;       // the thread of the last load that ran on one
    std::jthread releaser_;     // the thread that let go of the last big lines
};

}  // namespace lw
