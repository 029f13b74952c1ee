#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include <QFileSystemWatcher>
#include <QObject>
#include <QString>
#include <QTimer>

#include "app/watch_path.h"
#include "core/file_system.h"

namespace lw {

// Tells when the shop logs in view, or the folders where one may appear, change on disk,
// through the system's file notifications (inotify, ReadDirectoryChangesW), without polling.
// A burst of notifications becomes one report, after a short quiet spell that starts with the
// first of them. A file replaced by another, or removed and made again, drops out of the
// system's watch; it is watched again after each report, once it is there. A folder that is
// not there is watched through the nearest folder above it that is, so that its coming shows.
class LogWatcher : public QObject {
    Q_OBJECT

  public:
    explicit LogWatcher(const FileSystem& fs, QObject* parent = nullptr);

    // Watches these files and folders (the program's paths, any letter case) from now on, in
    // place of those watched before; a report that was due for those is dropped.
    void watch(const std::vector<std::string>& files, const std::vector<std::string>& folders);

    // Watches these folders from now on in place of those watched before; the files, and a
    // report that is due, stay.
    void watchFolders(const std::vector<std::string>& folders);

    // Watches nothing until the next watch().
    void stop();

    // Whether anything is to be watched.
    bool watching() const { return !files_.empty() || !folders_.empty(); }

    // How long a burst is gathered before it is reported.
    int delayMs() const { return timer_.interval(); }
    void setDelayMs(int ms) { timer_.setInterval(ms); }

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

    const FileSystem& fs_;
    QFileSystemWatcher* system_;
    QTimer timer_;
    std::vector<std::string> files_;
    std::vector<std::string> folders_;
    std::map<std::string, WatchPath> watched_;   // by the path on disk
    std::map<QString, std::string> fileOfText_;  // a watched file's path as given to watch()
    std::set<std::string> changedFiles_;
    bool foldersChanged_ = false;
};

}  // namespace lw
