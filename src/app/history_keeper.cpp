/*
 * Runs every store job on one jthread, in the order posted. post appends a closure to jobs_ under
 * mutex_ and wakes the worker; run takes the jobs one at a time with busy_ set and signals idle_
 * after each. store_, viewShown_ and viewed_ are touched only inside jobs. Results return through
 * queued invokeMethod calls onto this object's thread, where report's lambda updates state_ and
 * emits signals only for what differs. A full take-in is split into batches of kLogsPerTakeIn
 * logs, each posted again behind the jobs queued meanwhile.
 */
#include "app/history_keeper.h"
#include "app/qt_text.h"

#include <exception>
#include <utility>

#include <QCoreApplication>
#include <QEvent>
#include <QString>

#include "core/history_text.h"
#include "core/shop_log.h"

namespace lw {

namespace {

// The logs of one transaction at a start: a close waits for no more than one such batch, and
// the window sees the first sales early.
constexpr std::size_t kLogsPerTakeIn = 256;

}  // namespace

HistoryKeeper::HistoryKeeper(const FileSystem& fs, QObject* parent)
    : QObject(parent), fs_(fs), worker_([this](std::stop_token stop) { run(stop); }) {}

HistoryKeeper::~HistoryKeeper() {
    {
        // Under the lock, so that the worker cannot miss the request between its look and its
        // wait.
        const std::lock_guard lock(mutex_);
        // Waiting jobs are dropped unrun. A job that is already running is not interrupted; join
        // waits for it to end.
        jobs_.clear();
        worker_.request_stop();
    }
    wake_.notify_all();
    worker_.join();
    // The worker has ended, so the store is closed on this thread with no job able to touch it.
    store_.reset();
}

void HistoryKeeper::post(Job job) {
    {
        const std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
}

void HistoryKeeper::run(std::stop_token stop) {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            // The predicate guards against spurious wakeups. A stop request ends the loop even
            // while jobs still wait.
            wake_.wait(lock, [&] { return stop.stop_requested() || !jobs_.empty(); });
            if (stop.stop_requested()) {
                return;
            }
            job = std::move(jobs_.front());
            jobs_.pop_front();
            // Set under the same lock as the pop, so idle and finish never see an empty queue
            // while a job is between pop and run.
            busy_ = true;
        }
        try {
            job();
        } catch (const std::exception&) {
            // The store's own failures leave it as its last transaction did (SalesStore); what
            // else fails (memory) leaves the store for the next job, not the program ended.
        }
        {
            const std::lock_guard lock(mutex_);
            busy_ = false;
        }
        // Wakes finish after each job; it rechecks its predicate itself.
        idle_.notify_all();
    }
}

void HistoryKeeper::finish() {
    {
        std::unique_lock lock(mutex_);
        // takeInBatch queues its next batch while its own job is still busy, so finish keeps
        // waiting through a whole take-in.
        idle_.wait(lock, [this] { return jobs_.empty() && !busy_; });
    }
    // The worker's answers arrive as queued MetaCall events to this object; delivering them here
    // lets the caller see them handled.
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
}

bool HistoryKeeper::idle() const {
    const std::lock_guard lock(mutex_);
    return jobs_.empty() && !busy_;
}

void HistoryKeeper::report(bool added) {
    State state;
    // Without a store the state stays at its default: closed, no path, no trouble, nothing
    // unshown.
    if (store_) {
        state = {true, store_->path(), store_->trouble(), store_->troubleDetail(),
                 store_->unshown()};
    }
    // The state is captured by value, since the worker may change the store before the window
    // handles it.
    QMetaObject::invokeMethod(
        this,
        [this, state = std::move(state), added] {
            // Only open, trouble and path count as a move, so a change of detail alone emits
            // nothing.
            const bool moved = state.open != state_.open || state.trouble != state_.trouble ||
                               state.path != state_.path;
            const bool marks = state.unshown != state_.unshown;
            state_ = state;
            if (added || moved) {
                emit changed();
            }
            if (marks) {
                emit unshownChanged();
            }
        },
        Qt::QueuedConnection);
}

void HistoryKeeper::open(std::string folder) {
    post([this, folder = std::move(folder)] {
        store_.reset();  // a store held by this process would find its own file busy
        store_ = std::make_unique<SalesStore>(folder);
        if (const auto& aside = store_->setAside()) {
            const QString message =
                QString::fromStdString(setAsideText(*aside, store_->path(), translatedText));
            // Queued before report's lambda to the same object, so the window gets setAside before
            // the state change it brings.
            QMetaObject::invokeMethod(
                this, [this, message] { emit setAside(message); }, Qt::QueuedConnection);
        }
        report(false);
    });
}

void HistoryKeeper::close() {
    post([this] {
        store_.reset();
        report(false);
    });
}

void HistoryKeeper::takeInFiles(const std::vector<std::string>& paths, const std::string& aoDir,
                                bool live) {
    // Runs on the worker; with no store open, the paths are dropped and nothing is reported.
    if (!store_) {
        return;
    }
    std::vector<LogFile> logs;
    for (const std::string& path : paths) {
        if (std::optional<HistoryLog> log = historyLog(aoDir, path)) {
            logs.push_back({std::move(*log), path});
        }
    }
    TakeInResult result = store_->takeInLogs(logs, fs_, live);
    // After the take-in, so new sales of logs in view already count as shown when report reads the
    // unshown list.
    markViewShown();
    if (!result.news.empty()) {
        QMetaObject::invokeMethod(
            this, [this, news = std::move(result.news), live] { emit salesCame(news, live); },
            Qt::QueuedConnection);
    }
    // changed is emitted whenever sales were added, even if the store's state did not move.
    report(result.added > 0);
}

void HistoryKeeper::markViewShown() {
    if (store_ && viewShown_) {
        store_->markShown(viewed_);
    }
}

void HistoryKeeper::shown(std::optional<HistoryCharacter> who) {
    post([this, who = std::move(who)] {
        viewShown_ = true;
        viewed_ = who;
        markViewShown();
        report(false);
    });
}

void HistoryKeeper::shownNone() {
    // Only the flag changes; viewed_ stays but is unused until the next shown replaces it.
    post([this] { viewShown_ = false; });
}

void HistoryKeeper::takeIn(std::vector<std::string> paths, std::string aoDir, bool live) {
    post([this, paths = std::move(paths), aoDir = std::move(aoDir), live] {
        takeInFiles(paths, aoDir, live);
    });
}

void HistoryKeeper::takeInAll(std::string aoDir, bool live, std::function<void()> then) {
    post([this, aoDir = std::move(aoDir), live, then = std::move(then)]() mutable {
        std::vector<std::string> found;
        // A closed store or empty aoDir gives an empty list, and takeInBatch then just queues
        // `then`.
        if (store_ && !aoDir.empty()) {
            found = findShopLogs(fs_, aoDir);
        }
        // A shared const list, so the batch jobs posted again share it without copying.
        takeInBatch(std::make_shared<const std::vector<std::string>>(std::move(found)), 0, aoDir,
                    live, std::move(then));
    });
}

void HistoryKeeper::takeInBatch(std::shared_ptr<const std::vector<std::string>> paths,
                                std::size_t from, const std::string& aoDir, bool live,
                                std::function<void()> then) {
    // Example: 600 logs are taken in as 0–256, 256–512 and 512–600, and `then` is queued after the
    // last batch.
    const std::size_t to = std::min(paths->size(), from + kLogsPerTakeIn);
    if (from < to) {
        takeInFiles({paths->begin() + static_cast<std::ptrdiff_t>(from),
                     paths->begin() + static_cast<std::ptrdiff_t>(to)},
                    aoDir, live);
    }
    if (to < paths->size()) {
        // The next batch after what was asked for meanwhile (a click, a question of the history
        // window), so that it is not kept waiting for them all.
        post([this, paths = std::move(paths), to, aoDir, live, then = std::move(then)]() mutable {
            takeInBatch(std::move(paths), to, aoDir, live, std::move(then));
        });
    } else if (then) {
        QMetaObject::invokeMethod(this, std::move(then), Qt::QueuedConnection);
    }
}

void HistoryKeeper::clear() {
    post([this] {
        if (store_) {
            store_->clear();
        }
        // Reports an addition every time, so changed is emitted even when no store was open to
        // clear.
        report(true);
    });
}

void HistoryKeeper::totals(PeriodKind kind, std::optional<HistoryCharacter> who,
                           std::function<void(PeriodTotals)> done) {
    post([this, kind, who = std::move(who), done = std::move(done)]() mutable {
        PeriodTotals totals;
        if (store_) {
            // The time zone and today's local day are read on the worker when the job runs, not
            // when it was asked for.
            totals = store_->periodTotals(kind, who, localTimeZone(),
                                          localDay(utcNow(), localTimeZone()));
        }
        // `done` runs on this object's thread; with no store open it gets default-built totals.
        QMetaObject::invokeMethod(
            this, [done = std::move(done), totals = std::move(totals)] { done(totals); },
            Qt::QueuedConnection);
    });
}

}  // namespace lw
