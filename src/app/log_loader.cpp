#include "app/log_loader.h"

#include <system_error>
#include <utility>

#include "app/worker_thread.h"
#include "core/shop_log.h"
#include "core/watch_plan.h"

namespace lw {

struct LogLoader::Job {
    std::vector<std::string> paths;
    Done done;
    Result result;
    std::string treeOf;  // a game folder whose logs are to be searched first, on the worker
};

LogLoader::LogLoader(const FileSystem& fs, QObject* parent) : QObject(parent), fs_(fs) {}

LogLoader::~LogLoader() {
    cancel();
    // worker_ asks its thread to stop and waits for it; a result it posts after that is
    // dropped with this object.
}

void LogLoader::start(std::vector<std::string> paths, Done done) {
    cancel();
    std::uint64_t bytes = 0;
    for (const std::string& path : paths) {
        bytes += fs_.fileSize(path).value_or(0);
    }
    auto job = std::make_shared<Job>(Job{std::move(paths), std::move(done), {}, {}});
    if (bytes <= backgroundBytes) {
        load(*job, {});
        job->done(std::move(job->result));
        return;
    }
    launch(job);
}

void LogLoader::startAll(std::string aoDir, Done done) {
    cancel();
    if (std::optional<SearchedTree> tree =
            searchShopLogTree(fs_, aoDir, {}, kFoldersSearchedAtOnce)) {
        std::vector<std::string> logs = tree->tree.logs;
        start(std::move(logs),
              [tree = std::move(*tree), done = std::move(done)](Result result) mutable {
                  result.tree = std::move(tree);
                  done(std::move(result));
              });
        return;
    }
    launch(std::make_shared<Job>(Job{{}, std::move(done), {}, std::move(aoDir)}));
}

void LogLoader::load(Job& job, std::stop_token stop) {
    job.result.paths = job.paths;
    try {
        job.result.lines =
            loadShopLogs(fs_, job.paths, stop, &job.result.followed, &job.result.firstLines);
    } catch (...) {
        job.result.error = std::current_exception();
    }
}

void LogLoader::launch(const std::shared_ptr<Job>& job) {
    worker_ = threadAfter(
        std::move(worker_), this,
        [this, job](std::stop_token stop) {
            if (!job->treeOf.empty()) {
                if (std::optional<SearchedTree> tree = searchShopLogTree(fs_, job->treeOf, stop)) {
                    job->paths = tree->tree.logs;
                    job->result.tree = std::move(tree);
                }
            }
            load(*job, stop);
            if (stop.stop_requested()) {
                job->result = {};  // the memory goes back here, not on the window's thread
            }
        },
        [this, job] { deliver(job); });
    // Only now: a thread that could not be made leaves no load running. Its result cannot
    // arrive before, since it comes through this thread's event loop.
    job_ = job;
}

void LogLoader::cancel() {
    if (job_) {
        job_ = nullptr;
        worker_.request_stop();
    }
}

void LogLoader::finish() {
    if (const std::shared_ptr<Job> job = job_) {
        worker_.join();
        deliver(job);
    }
}

void LogLoader::release(LogLines lines) {
    if (lines.heldBytes() <= backgroundBytes) {
        return;  // gone with the parameter
    }
    try {
        releaser_ =
            std::jthread([before = std::move(releaser_), lines = std::move(lines)]() mutable {
                if (before.joinable()) {
                    before.join();
                }
                lines.clear();
            });
    } catch (const std::system_error&) {
        // No thread to be had: the lines went here, as they would have without one.
    }
}

void LogLoader::deliver(const std::shared_ptr<Job>& job) {
    if (job != job_) {
        return;  // dropped, or handed over by finish() already
    }
    job_ = nullptr;
    job->done(std::move(job->result));
}

}  // namespace lw
