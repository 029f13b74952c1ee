#include "app/log_watcher.h"

#include <optional>
#include <utility>

#include <QSet>
#include <QStringList>

#include "core/path.h"

namespace lw {

namespace {

// Long enough to take in a burst of writes, short enough that a sale shows at once.
constexpr int kBurstMs = 150;

}  // namespace

LogWatcher::LogWatcher(const FileSystem& fs, QObject* parent)
    : QObject(parent), fs_(fs), system_(new QFileSystemWatcher(this)) {
    timer_.setSingleShot(true);
    timer_.setInterval(kBurstMs);
    connect(&timer_, &QTimer::timeout, this, &LogWatcher::report);
    connect(system_, &QFileSystemWatcher::fileChanged, this, &LogWatcher::fileChanged);
    connect(system_, &QFileSystemWatcher::directoryChanged, this, &LogWatcher::folderChanged);
}

void LogWatcher::watch(const std::vector<std::string>& files,
                       const std::vector<std::string>& folders) {
    timer_.stop();
    changedFiles_.clear();
    foldersChanged_ = false;
    files_ = files;
    folders_ = folders;
    rewatch();
}

void LogWatcher::watchFolders(const std::vector<std::string>& folders) {
    folders_ = folders;
    rewatch();
}

void LogWatcher::stop() {
    watch({}, {});
}

void LogWatcher::rewatch() {
    // What is to be watched, by its path on disk: the files that are there, and the folders,
    // each that is not there by the nearest folder above it that is.
    std::map<std::string, std::vector<std::string>> wanted;  // with the files given for it
    for (const std::string& file : files_) {
        if (const auto disk = fs_.resolve(file)) {
            wanted[*disk].push_back(file);
        }
    }
    for (const std::string& folder : folders_) {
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
    for (auto it = watched_.begin(); it != watched_.end();) {
        const QString& text = it->second.text();
        const bool watched = watchedNow.contains(text) || watchedFolders.contains(text);
        if (watched && wanted.contains(it->first)) {
            ++it;
            continue;
        }
        if (watched) {
            system_->removePath(text);
        }
        it = watched_.erase(it);
    }
    QStringList added;
    std::vector<WatchPath*> settling;
    for (const auto& [disk, given] : wanted) {
        if (watched_.contains(disk)) {
            continue;
        }
        WatchPath path(disk);
        if (path.text().isEmpty()) {
            continue;
        }
        added.append(path.text());
        settling.push_back(&watched_.emplace(disk, std::move(path)).first->second);
    }
    if (!added.isEmpty()) {
        system_->addPaths(added);  // what cannot be watched now is tried after the next report
    }
    for (WatchPath* path : settling) {
        path->settle();
    }
    fileOfText_.clear();
    for (const auto& [disk, given] : wanted) {
        const auto it = watched_.find(disk);
        if (it != watched_.end() && !given.empty()) {
            fileOfText_[it->second.text()] = given.front();
        }
    }
}

void LogWatcher::fileChanged(const QString& text) {
    if (const auto it = fileOfText_.find(text); it != fileOfText_.end()) {
        changedFiles_.insert(it->second);
    }
    if (!timer_.isActive()) {
        timer_.start();
    }
}

void LogWatcher::folderChanged() {
    foldersChanged_ = true;
    if (!timer_.isActive()) {
        timer_.start();
    }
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
