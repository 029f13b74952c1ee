#include "app/log_watcher.h"

#include <algorithm>
#include <optional>
#include <utility>

#include <QSet>
#include <QStringList>

#include "core/path.h"

namespace lw {

namespace {

// Long enough to take in a burst of writes, short enough that a sale shows at once.
constexpr int kBurstMs = 150;
// Adding a watch costs the system's watcher a look through all it watches: batches of this
// size take a few milliseconds each even near the budget's top.
constexpr std::size_t kBatch = 256;
// A tree not watched whole is searched again no sooner than this after the last search.
constexpr int kRescanMs = 10'000;
// And no sooner than this many times the last search's time, so that it takes at most a small
// share of one processor however wide the tree.
constexpr int kRescanFactor = 20;

}  // namespace

LogWatcher::LogWatcher(const FileSystem& fs, QObject* parent)
    : QObject(parent),
      fs_(fs),
      system_(new QFileSystemWatcher(this)),
      budget_(watchBudget(systemWatchLimit())),
      rescanMs_(kRescanMs),
      rescanFactor_(kRescanFactor) {
    timer_.setSingleShot(true);
    timer_.setInterval(kBurstMs);
    connect(&timer_, &QTimer::timeout, this, &LogWatcher::report);
    batchTimer_.setSingleShot(true);
    batchTimer_.setInterval(0);
    connect(&batchTimer_, &QTimer::timeout, this, &LogWatcher::addBatch);
    rescanTimer_.setSingleShot(true);
    connect(&rescanTimer_, &QTimer::timeout, this, &LogWatcher::rescan);
    connect(system_, &QFileSystemWatcher::fileChanged, this, &LogWatcher::fileChanged);
    connect(system_, &QFileSystemWatcher::directoryChanged, this, &LogWatcher::folderChanged);
}

void LogWatcher::watch(const std::vector<std::string>& files,
                       const std::vector<std::string>& folders, const std::string& tree,
                       std::optional<SearchedTree> found) {
    timer_.stop();
    changedFiles_.clear();
    foldersChanged_ = false;
    files_ = files;
    folders_ = folders;
    if (tree != tree_) {
        tree_ = tree;
        found_.reset();
    }
    if (found && !tree_.empty()) {
        searcher_.request_stop();
        searched(++searchId_, std::move(*found), true);
        return;
    }
    rewatch();
    search();
}

void LogWatcher::watchFolders(const std::vector<std::string>& folders) {
    folders_ = folders;
    rewatch();
    search();
}

std::size_t LogWatcher::systemWatches() const {
    return static_cast<std::size_t>(system_->files().size() + system_->directories().size());
}

void LogWatcher::stop() {
    watch({}, {});
}

void LogWatcher::rewatch() {
    // What is to be watched, by its path on disk: the files that are there, and the folders,
    // each that is not there by the nearest folder above it that is.
    static const ShopLogTree noTree;
    plan_ = planWatches(folders_, files_, found_ ? *found_ : noTree, budget_);
    std::map<std::string, std::vector<std::string>> wanted;  // with the files given for it
    for (const std::string& file : plan_.files) {
        if (const auto disk = fs_.resolve(file)) {
            wanted[*disk].push_back(file);
        }
    }
    for (const std::string& folder : plan_.folders) {
        std::optional<std::string> disk;
        for (std::string at = folder; !disk; at = parentFolder(at)) {
            disk = fs_.resolve(at);
            if (isTopFolder(parentFolder(at))) {
                break;  // "C:" would be the drive's current folder, "" nothing
            }
        }
        if (disk) {
            wanted[*disk];
        }
    }
    // Let go of what is no longer wanted, and of what the system no longer watches (a file
    // that went or was replaced, a folder removed): its path may lead elsewhere now.
    const QStringList files = system_->files();
    const QStringList folders = system_->directories();
    const QSet<QString> watchedNow(files.begin(), files.end());
    const QSet<QString> watchedFolders(folders.begin(), folders.end());
    QStringList removed;
    for (auto it = watched_.begin(); it != watched_.end();) {
        const QString& text = it->second.text();
        const bool watched = watchedNow.contains(text) || watchedFolders.contains(text);
        if (watched && wanted.contains(it->first)) {
            ++it;
            continue;
        }
        if (watched) {
            removed.append(text);
        }
        it = watched_.erase(it);  // also one still waiting to be added
    }
    if (!removed.isEmpty()) {
        system_->removePaths(removed);
    }
    pending_.clear();
    for (const auto& [disk, given] : wanted) {
        if (watched_.contains(disk)) {
            continue;
        }
        WatchPath path(disk);
        if (path.text().isEmpty()) {
            continue;
        }
        watched_.emplace(disk, std::move(path));
        pending_.push_back(disk);
    }
    // Taken from the back: the logs first, so that the first batch watches those in view.
    std::stable_partition(pending_.begin(), pending_.end(),
                          [&wanted](const std::string& disk) { return wanted.at(disk).empty(); });
    addBatch();
    if (tree_.empty()) {
        // Without a tree, a re-scan only looks at the logs that did not fit.
        if (!plan_.partial) {
            rescanTimer_.stop();
        } else if (!rescanTimer_.isActive()) {
            rescanTimer_.start(rescanMs_);
        }
    }
    fileOfText_.clear();
    for (const auto& [disk, given] : wanted) {
        const auto it = watched_.find(disk);
        if (it != watched_.end() && !given.empty()) {
            fileOfText_[it->second.text()] = given.front();
        }
    }
}

void LogWatcher::addBatch() {
    QStringList added;
    std::vector<WatchPath*> settling;
    while (!pending_.empty() && static_cast<std::size_t>(added.size()) < kBatch) {
        const auto it = watched_.find(pending_.back());
        pending_.pop_back();
        if (it != watched_.end()) {
            added.append(it->second.text());
            settling.push_back(&it->second);
        }
    }
    if (!added.isEmpty()) {
        system_->addPaths(added);  // what cannot be watched now is tried after the next report
    }
    for (WatchPath* path : settling) {
        path->settle();
    }
    if (!pending_.empty()) {
        batchTimer_.start();
    } else if (std::exchange(searchAfterAdding_, false)) {
        search(foundAt_);
    }
}

void LogWatcher::search(std::optional<std::int64_t> unlessUnchangedSince) {
    ++searchId_;
    searchAfterAdding_ = false;
    searcher_.request_stop();
    if (tree_.empty()) {
        searching_ = false;
        return;
    }
    rescanTimer_.stop();
    searching_ = true;
    // A tree of a few folders is looked at and searched here, before the window goes on; a
    // wider one on the worker.
    std::optional<ShopLogTree> known;
    if (unlessUnchangedSince && found_) {
        if (found_->folders.size() > kFoldersSearchedAtOnce) {
            known = found_;
        } else if (!treeChangedSince(fs_, tree_, *found_, *unlessUnchangedSince)) {
            unchanged(searchId_);
            return;
        }
    }
    if (!known) {
        if (std::optional<SearchedTree> found =
                searchShopLogTree(fs_, tree_, {}, kFoldersSearchedAtOnce)) {
            searched(searchId_, std::move(*found), false);
            return;
        }
    }
    // The search it replaces ends after the folder it lists; the new one waits for it on the
    // worker, not on the window.
    searcher_ = std::jthread([this, id = searchId_, tree = tree_, known = std::move(known),
                              since = unlessUnchangedSince.value_or(0),
                              before = std::move(searcher_)](std::stop_token stop) mutable {
        before = {};
        if (known && !treeChangedSince(fs_, tree, *known, since, stop)) {
            if (!stop.stop_requested()) {
                QMetaObject::invokeMethod(
                    this, [this, id] { unchanged(id); }, Qt::QueuedConnection);
            }
            return;
        }
        std::optional<SearchedTree> found = searchShopLogTree(fs_, tree, stop);
        if (!found) {
            return;  // stopped: a search made since replaced it
        }
        QMetaObject::invokeMethod(
            this,
            [this, id, found = std::move(*found)]() mutable {
                searched(id, std::move(found), true);
            },
            Qt::QueuedConnection);
    });
}

void LogWatcher::searched(std::uint64_t id, SearchedTree found, bool late) {
    if (id != searchId_) {
        return;  // a search made since replaced it
    }
    searching_ = false;
    // A log that came or went since the last search, or since the logs in view were found.
    if (found.tree.logs != (found_ ? found_->logs : files_)) {
        foldersChanged_ = true;
        reportSoon();
    }
    const bool newFolders = !found_ || found_->folders != found.tree.folders;
    found_ = std::move(found.tree);
    foundAt_ = found.started;
    searchTook_ = found.took;
    rewatch();
    if (late && newFolders) {
        // A log may have come in a folder after the search listed it and before its watch went
        // in: once the watches are in, the folders are looked at for a change since the search.
        searchAfterAdding_ = true;
        if (pending_.empty()) {
            addBatch();
        }
    }
    rescanLater();
}

void LogWatcher::unchanged(std::uint64_t id) {
    if (id != searchId_) {
        return;
    }
    searching_ = false;
    rescanLater();
}

void LogWatcher::rescanLater() {
    if (plan_.partial) {
        rescanTimer_.start(
            std::max<qint64>(rescanMs_, static_cast<qint64>(rescanFactor_) * searchTook_.count()));
    }
}

void LogWatcher::rescan() {
    for (const std::string& file : plan_.unwatchedFiles) {
        changedFiles_.insert(file);
    }
    if (!plan_.unwatchedFiles.empty()) {
        reportSoon();
    }
    if (tree_.empty()) {
        rescanTimer_.start(rescanMs_);
    } else {
        search();
    }
}

void LogWatcher::reportSoon() {
    if (!timer_.isActive()) {
        timer_.start();
    }
}

void LogWatcher::fileChanged(const QString& text) {
    if (const auto it = fileOfText_.find(text); it != fileOfText_.end()) {
        changedFiles_.insert(it->second);
    }
    reportSoon();
}

void LogWatcher::folderChanged() {
    foldersChanged_ = true;
    reportSoon();
}

void LogWatcher::report() {
    const std::vector<std::string> files(changedFiles_.begin(), changedFiles_.end());
    const bool folders = foldersChanged_;
    changedFiles_.clear();
    foldersChanged_ = false;
    // The system drops the watch of a file that went or was replaced.
    if (system_->files().size() + system_->directories().size() <
        static_cast<qsizetype>(watched_.size())) {
        rewatch();
    }
    emit changed(files, folders);
}

}  // namespace lw
