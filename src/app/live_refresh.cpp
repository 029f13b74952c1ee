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

void LiveRefresh::setFollowed(FollowedLogs followed, bool readAgain) {
    if (readAgain) {
        followed.keepFirstRead(followed_);
    }
    followed_ = std::move(followed);
}

void LiveRefresh::stop() {
    following_ = false;
    changedWhileLoading_ = false;
    watcher_->stop();
}

void LiveRefresh::follow(bool lookNow) {
    following_ = true;
    const bool changedMeanwhile = std::exchange(changedWhileLoading_, false);
    if (!on_) {
        watcher_->stop();
        return;
    }
    const std::vector<std::string> files = followed_.paths();
    std::vector<std::string> folders = window_.folders();
    // A log replaced by another file shows in its folder.
    for (const std::string& file : files) {
        folders.push_back(parentFolder(file));
    }
    std::sort(folders.begin(), folders.end());
    folders.erase(std::unique(folders.begin(), folders.end()), folders.end());
    watcher_->watch(files, folders);
    if (!lookNow) {
        return;
    }
    // The logs were not watched while they were read: what the game wrote since shows now.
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
    if (loader_.running()) {
        changedWhileLoading_ = true;  // looked at once the lines in view are all there
        return;
    }
    bool again = false;
    if (folders) {
        // A log that appeared or went changes which logs the view shows.
        const auto paths = window_.logPaths();
        again = paths ? *paths != followed_.paths() : !followed_.empty();
    }
    if (!again) {
        std::vector<LineRange> inserted;
        const auto result = followed_.update(fs_, lines_, folders ? nullptr : &files, &inserted);
        again = result == FollowedLogs::Result::kReadAgain;
        if (result == FollowedLogs::Result::kAppended) {
            window_.appended(inserted);
        }
    }
    if (again) {
        readAgain();
    }
}

void LiveRefresh::readAgain() {
    std::optional<std::vector<std::string>> paths = window_.logPaths();
    if (!paths) {
        window_.nothingSold();
        return;
    }
    loader_.start(std::move(*paths), [this](LogLoader::Result result) {
        if (result.error) {
            follow(false);  // a log that cannot be read now is read again at its next change
            return;
        }
        window_.replaced(std::move(result.lines), std::move(result.followed));
    });
}

}  // namespace lw
