#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <QFileSystemWatcher>
#include <QObject>
#include <QString>
#include <QTimer>

#include "app/watch_path.h"
#include "core/file_system.h"
#include "core/watch_plan.h"

namespace lw {

// Tells when the shop logs in view, or the folders where one may appear, change on disk,
// through the system's file notifications (inotify, ReadDirectoryChangesW), without polling.
// A burst of notifications becomes one report, after a short quiet spell that starts with the
// first of them. A file replaced by another, or removed and made again, drops out of the
// system's watch; it is watched again after each report, once it is there. A folder that is
// not there is watched through the nearest folder above it that is, so that its coming shows.
//
// The system's watches are spent within a budget (watchBudget), most needed first
// (planWatches), and added a batch at a time from the event loop, so that the window answers
// while thousands go in. A game's whole Prefs tree (all logs shown) is searched on a worker
// thread, by the rules of the search for every shop log. Where the tree needs more watches than
// the budget, a slow re-scan stands in for the rest: the tree is searched again, no sooner than
// the re-scan interval and twenty times the last search's time after the last one, and a log
// that came or went is reported as a folder change; the logs left unwatched are reported as
// changed at each re-scan, so that what was appended to them shows.
class LogWatcher : public QObject {
    Q_OBJECT

  public:
    explicit LogWatcher(const FileSystem& fs, QObject* parent = nullptr);

    // Watches these files and folders (the program's paths, any letter case) from now on, in
    // place of those watched before; a report that was due for those is dropped.
    // With `tree` (a game folder, as the settings name it), also every log below its Prefs
    // folder and the folders where one may appear; `found`, when given, is that tree as a search
    // found it just now, which then serves in place of a search of the watcher's own.
    void watch(const std::vector<std::string>& files, const std::vector<std::string>& folders,
               const std::string& tree = {}, std::optional<SearchedTree> found = std::nullopt);

    // Watches these folders from now on in place of those watched before, and searches the
    // tree again; the files, and a report that is due, stay.
    void watchFolders(const std::vector<std::string>& folders);

    // Watches nothing until the next watch().
    void stop();

    // Whether anything is to be watched.
    bool watching() const { return !files_.empty() || !folders_.empty(); }

    // How long a burst is gathered before it is reported.
    int delayMs() const { return timer_.interval(); }
    void setDelayMs(int ms) { timer_.setInterval(ms); }

    // How many files and folders are watched at most; applies from the next watch.
    std::size_t budget() const { return budget_; }
    void setBudget(std::size_t budget) { budget_ = budget; }
    // The shortest time between two re-scans of a tree that is not watched whole, and how many
    // times the last search's time that is at least.
    void setRescanPace(int ms, int searchFactor) {
        rescanMs_ = ms;
        rescanFactor_ = searchFactor;
    }

    // How many files and folders the system watches for this watcher now.
    std::size_t systemWatches() const;
    // Whether something to watch did not fit the budget, so that a re-scan stands in.
    bool partial() const { return plan_.partial; }
    // The logs the last search of the tree found, in search order; none before one ended.
    const std::vector<std::string>* treeLogs() const { return found_ ? &found_->logs : nullptr; }
    // Whether the tree is being searched or watches wait to be added.
    bool settling() const { return searching_ || !pending_.empty(); }

  signals:
    // The watched files that changed, by the paths given to watch(), and whether a watched
    // folder changed (an entry was made, removed or renamed in it).
    void changed(const std::vector<std::string>& files, bool folders);

  private:
    void fileChanged(const QString& text);
    void folderChanged();
    void report();
    // Brings the system's watch in line with what is to be watched, as it is on disk now:
    // adds what is there and not watched, and lets go of the rest.
    void rewatch();
    // Adds a batch of the pending watches, and asks for the next batch while some are left.
    void addBatch();
    // Searches the tree on the worker, in place of a search that runs; with `unlessUnchangedSince`,
    // only when a folder of the tree may have changed since then (treeChangedSince).
    void search(std::optional<std::int64_t> unlessUnchangedSince = std::nullopt);
    // A search of the tree ended with `found`; `late` when it ran on the worker, so that the
    // watches go in a while after it listed the folders.
    void searched(std::uint64_t id, SearchedTree found, bool late);
    // The search `id` found nothing changed since the last one.
    void unchanged(std::uint64_t id);
    void rescanLater();
    void rescan();
    // Reports at the end of the burst that starts now, if none is due yet.
    void reportSoon();

    const FileSystem& fs_;
    QFileSystemWatcher* system_;
    QTimer timer_;
    QTimer batchTimer_;
    QTimer rescanTimer_;
    std::size_t budget_;
    int rescanMs_;
    int rescanFactor_;
    std::string tree_;
    std::optional<ShopLogTree> found_;         // the tree's last search
    std::int64_t foundAt_ = 0;                 // when that search began
    std::chrono::milliseconds searchTook_{0};  // how long the last whole search took
    WatchPlan plan_;
    std::vector<std::string> pending_;  // paths on disk of watches yet to add
    bool searching_ = false;
    bool searchAfterAdding_ = false;  // folders went in: look again for what came meanwhile
    std::uint64_t searchId_ = 0;
    std::jthread searcher_;
    std::vector<std::string> files_;
    std::vector<std::string> folders_;
    std::map<std::string, WatchPath> watched_;   // by the path on disk
    std::map<QString, std::string> fileOfText_;  // a watched file's path as given to watch()
    std::set<std::string> changedFiles_;
    bool foldersChanged_ = false;
};

}  // namespace lw
