#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QObject>

#include "app/log_loader.h"
#include "app/log_watcher.h"
#include "core/file_system.h"
#include "core/followed_logs.h"
#include "core/log_lines.h"

namespace lw {

// Keeps the lines in view in step with the shop logs on disk while it is on: lines the game
// appends go in after their log's lines; a log that appeared, went, shrank or was replaced has
// the shown entry read again as a click reads it, through the click's own loader. The window
// hands it what depends on the entry shown.
class LiveRefresh : public QObject {
    Q_OBJECT

  public:
    struct Window {
        // The shop logs the shown entry shows now, in view order; nullopt for a character
        // without one.
        std::function<std::optional<std::vector<std::string>>()> logPaths;
        // The folders where a log of the shown entry may appear or go.
        std::function<std::vector<std::string>()> folders;
        // Lines went into the lines in view, at these ranges (see LogView::linesInserted).
        std::function<void(const std::vector<LineRange>&)> appended;
        // The entry was read again: these lines, read from these logs, take the place of
        // those in view.
        std::function<void(LogLines, FollowedLogs)> replaced;
        // The entry was read again: it is a character that has no shop log now.
        std::function<void()> nothingSold;
    };

    // Follows the logs whose lines are `lines` (the window's, which stay where they are).
    LiveRefresh(const FileSystem& fs, LogLoader& loader, LogLines& lines, Window window,
                QObject* parent = nullptr);

    bool isOn() const { return on_; }
    // Off, it watches nothing; on again, what changed meanwhile shows.
    void setOn(bool on);

    // The logs in view and what was read of them; what was read at first stays unmarked.
    const FollowedLogs& followed() const { return followed_; }
    // The logs of lines just shown. With `readAgain`, they are the logs in view read again,
    // and each keeps what was read of it at first.
    void setFollowed(FollowedLogs followed, bool readAgain);

    // Watches the logs in view, when on, and with `lookNow` looks at them once now: the game
    // may have written while they were read.
    void follow(bool lookNow = true);
    // Watches nothing until the next follow().
    void stop();

    LogWatcher& watcher() { return *watcher_; }

  private:
    // Handles the changes that the watcher reported.
    void changed(const std::vector<std::string>& files, bool folders);
    void readAgain();

    const FileSystem& fs_;
    LogLoader& loader_;
    LogLines& lines_;
    Window window_;
    LogWatcher* watcher_;
    FollowedLogs followed_;
    bool on_ = true;
    bool following_ = false;
    bool changedWhileLoading_ = false;
};

}  // namespace lw
