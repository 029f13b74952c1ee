#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <QObject>

#include "core/file_system.h"
#include "core/period_totals.h"
#include "core/sales_store.h"

namespace lw {

// The window's side of the sales history: one SalesStore, which a worker thread of its own opens,
// feeds and asks, one job after the other, so that a take-in of a million lines never pauses
// the window and the store is never used by two threads at once. Answers come back on the
// window's thread.
class HistoryKeeper : public QObject {
    Q_OBJECT

  public:
    // What the window knows of the store, as the last job left it.
    struct State {
        bool open = false;  // a store is open (it may still store nothing: see trouble)
        std::string path;   // its file
        StoreTrouble trouble = StoreTrouble::kNone;
        std::string detail;
        std::vector<UnshownSales> unshown;  // the logs with sales not shown yet
    };

    explicit HistoryKeeper(const FileSystem& fs, QObject* parent = nullptr);
    // Lets the job that runs end, drops those that wait, and closes the store.
    ~HistoryKeeper() override;

    // Opens the store in `folder` (UTF-8), after the jobs asked for before. A store file set
    // aside at the open is told once by setAside.
    void open(std::string folder);
    // Closes the store after the jobs asked for before; nothing is taken in until the next open.
    void close();
    const State& state() const { return state_; }

    // Takes in the shop logs at `paths` (below aoDir's Prefs; others are not the store's), as
    // followed (`live`) or as found at a start or a click.
    void takeIn(std::vector<std::string> paths, std::string aoDir, bool live);
    // Takes in every shop log below aoDir's Prefs, searched for on the worker; then runs
    // `then`, when given, on the window's thread.
    void takeInAll(std::string aoDir, bool live, std::function<void()> then = {});
    // The window shows the logs of `who` (nullopt: of all, as "Alle" does): their sales count
    // as shown, now and as they come in, until shownNone or the next shown.
    void shown(std::optional<HistoryCharacter> who);
    // The window shows no logs: sales that come in count as unshown.
    void shownNone();
    // Forgets every sale (SalesStore::clear).
    void clear();
    // Asks for the period totals; `done` gets them on the window's thread (no periods while no
    // store is open).
    void totals(PeriodKind kind, std::optional<HistoryCharacter> who,
                std::function<void(PeriodTotals)> done);

    // Waits until every job asked for is done and its answer handled. For tests.
    void finish();
    // Whether no job waits or runs: what was asked of the store is done, its answers may still
    // wait in the window's event queue.
    bool idle() const;

  signals:
    // The store took in sales, was cleared, opened or closed, or its trouble changed: what it
    // holds or says of itself may differ.
    void changed();
    // The logs with sales not shown yet, or their counts, changed (state().unshown).
    void unshownChanged();
    // A take-in added new sales (not found at a log's first take-in), per log; `live`: seen
    // while the logs were followed.
    void salesCame(const std::vector<lw::NewLogSales>& news, bool live);
    // Opening the store set its old file aside: the message that says so.
    void setAside(const QString& message);

  private:
    using Job = std::function<void()>;
    void post(Job job);
    void run(std::stop_token stop);
    // Posts the store's state, and whether sales were added, to the window's thread.
    void report(bool added);
    // Marks the sales of the logs in view as shown.
    void markViewShown();
    void takeInFiles(const std::vector<std::string>& paths, const std::string& aoDir, bool live);
    // Takes in the logs of `paths` from `from` on, a batch per transaction and per job.
    void takeInBatch(std::shared_ptr<const std::vector<std::string>> paths, std::size_t from,
                     const std::string& aoDir, bool live, std::function<void()> then);

    const FileSystem& fs_;
    State state_;
    // Worker side: only the worker touches the store.
    std::unique_ptr<SalesStore> store_;
    bool viewShown_ = false;                  // the window shows logs: those of viewed_
    std::optional<HistoryCharacter> viewed_;  // nullopt: all logs
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<Job> jobs_;
    bool busy_ = false;
    std::jthread worker_;  // last: it ends before the members it uses go
};

}  // namespace lw
