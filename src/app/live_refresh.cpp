#include "app/live_refresh.h"

#include <algorithm>
#include <utility>

#include "core/path.h"

namespace lw {

LiveRefresh::LiveRefresh(const FileSystem& fs, LogLoader& loader, LogLines& lines, Window window,
                         QObject* parent)
    : QObject(parent),
      fs_(fs),
      loader_(loader),
      lines_(lines),
      window_(std::move(window)),
      watcher_(new LogWatcher(fs, this)) {
    connect(watcher_, &LogWatcher::changed, this, &LiveRefresh::changed);
}

void LiveRefresh::setOn(bool on) {
    on_ = on;
    if (!on) {
        watcher_->stop();
    } else if (following_ && !loader_.running()) {
        changedWhileLoading_ = true;  // a log may have appeared or gone meanwhile
        follow();
    }
}

void LiveRefresh::setFollowed(FollowedLogs followed, bool readAgain, bool isLog) {
    if (readAgain) {
        // Logs back after a line took their place for a while (a game folder that went) keep
        // what was read of them at first, as logs read again do.
        followed.keepFirstRead(followed_.empty() ? gone_ : followed_);
        if (!isLog && !followed_.empty()) {
            gone_ = std::move(followed_);
        } else if (isLog) {
            gone_ = {};
        }
    } else {
        gone_ = {};
    }
    followed_ = std::move(followed);
    logShown_ = isLog;
    readAgainPending_ = false;
}

void LiveRefresh::stop() {
    following_ = false;
    changedWhileLoading_ = false;
    readAgainPending_ = false;
    watcher_->stop();
}

std::vector<std::string> LiveRefresh::foldersToWatch() const {
    std::vector<std::string> folders = window_.folders();
    for (const std::string& file : followed_.paths()) {
        folders.push_back(parentFolder(file));
    }
    std::sort(folders.begin(), folders.end());
    folders.erase(std::unique(folders.begin(), folders.end()), folders.end());
    return folders;
}

void LiveRefresh::follow(bool lookNow, std::optional<SearchedTree> searched) {
    following_ = true;
    if (!on_) {
        changedWhileLoading_ = false;
        watcher_->stop();
        return;
    }
    watcher_->watch(followed_.paths(), foldersToWatch(), window_.tree(), std::move(searched));
    if (lookNow || changedWhileLoading_) {
        // The logs were not watched while they were read: what the game wrote since shows now.
        lookSoon();
    }
}

void LiveRefresh::lookSoon() {
    const bool changedMeanwhile = std::exchange(changedWhileLoading_, false);
    QMetaObject::invokeMethod(
        this,
        [this, changedMeanwhile] {
            if (following_ && on_) {
                changed(followed_.paths(), changedMeanwhile);
            }
        },
        Qt::QueuedConnection);
}

void LiveRefresh::changed(const std::vector<std::string>& files, bool folders) {
    if (!following_) {
        return;  // the watcher watches for others (the history) while no entry is shown
    }
    if (loader_.running()) {
        changedWhileLoading_ = true;  // looked at once the lines in view are all there
        return;
    }
    if (folders) {
        // A folder made or removed changes where a log may appear: a new account or character
        // folder is watched from now on, and a game folder that went is waited for.
        watcher_->watchFolders(foldersToWatch());
    }
    bool again = std::exchange(readAgainPending_, false);
    if (folders || again) {
        // A log that appeared or went, or the game folder, changes what the view shows.
        const auto paths = window_.logPaths();
        if (!paths) {
            window_.noLog();
            return;
        }
        again = again || !logShown_ || *paths != followed_.paths();
    }
    if (again) {
        readAgain();
        return;
    }
    std::vector<LineRange> inserted;
    const auto result = followed_.update(fs_, lines_, folders ? nullptr : &files, &inserted);
    if (!inserted.empty()) {
        window_.appended(inserted);
    }
    if (result == FollowedLogs::Result::kReadAgain) {
        // A log that changed otherwise may be one that went: what the entry shows decides.
        const auto paths = window_.logPaths();
        if (!paths) {
            window_.noLog();
        } else if (*paths != followed_.paths()) {
            readAgain();
        } else {
            readLogsAgain();
        }
    }
}

void LiveRefresh::readAgain() {
    std::optional<std::vector<std::string>> paths = window_.logPaths();
    if (!paths) {
        window_.noLog();
        return;
    }
    loader_.start(std::move(*paths), [this](LogLoader::Result result) {
        if (result.error) {
            readAgainPending_ = true;  // the view stays as it was until the next change
            follow(false);
            return;
        }
        window_.replaced(std::move(result.lines), std::move(result.followed));
    });
}

void LiveRefresh::readLogsAgain() {
    loader_.start(followed_.readAgainPaths(), [this](LogLoader::Result result) {
        // Logs that cannot be read now wait, and are read again at the next change reported.
        if (!result.error &&
            followed_.takeReadAgain(lines_, std::move(result.lines), std::move(result.followed))) {
            window_.readInPlace();
        }
        if (changedWhileLoading_) {
            lookSoon();
        }
    });
}

}  // namespace lw
