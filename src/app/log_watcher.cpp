#include "app/log_watcher.h"

#include <QStringList>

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
    stop();
    files_ = files;
    folders_ = folders;
    rewatch();
}

void LogWatcher::stop() {
    timer_.stop();
    for (const QStringList& watched : {system_->files(), system_->directories()}) {
        if (!watched.isEmpty()) {
            system_->removePaths(watched);
        }
    }
    files_.clear();
    folders_.clear();
    fileOfDiskPath_.clear();
    changedFiles_.clear();
    foldersChanged_ = false;
}

void LogWatcher::rewatch() {
    const QStringList watchedFiles = system_->files();
    const QStringList watchedFolders = system_->directories();
    QStringList missing;
    for (const std::string& file : files_) {
        if (const auto disk = fs_.resolve(file)) {
            const QString path = QString::fromStdString(*disk);
            fileOfDiskPath_[path] = file;
            if (!watchedFiles.contains(path)) {
                missing.append(path);
            }
        }
    }
    for (const std::string& folder : folders_) {
        if (const auto disk = fs_.resolve(folder)) {
            const QString path = QString::fromStdString(*disk);
            if (!watchedFolders.contains(path)) {
                missing.append(path);
            }
        }
    }
    if (!missing.isEmpty()) {
        system_->addPaths(missing);  // what cannot be watched now is tried after the next report
    }
}

void LogWatcher::fileChanged(const QString& diskPath) {
    if (const auto it = fileOfDiskPath_.find(diskPath); it != fileOfDiskPath_.end()) {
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
    if (system_->files().size() < static_cast<qsizetype>(files_.size()) ||
        system_->directories().size() < static_cast<qsizetype>(folders_.size())) {
        rewatch();
    }
    emit changed(files, folders);
}

}  // namespace lw
