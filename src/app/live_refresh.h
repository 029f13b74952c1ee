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
// appends go in after their log's lines; a log that shrank, was replaced or rewritten is read
// again alone and its lines take the place of its old ones; when logs appeared or went (or the
// game folder), the shown entry is read again as a click reads it. Reads go through the click's
// own loader. A read that fails leaves the view as it was and is made again at the next change
// reported. The window hands it what depends on the entry shown.
class LiveRefresh : public QObject {
    Q_OBJECT

  public:
    struct Window {
        // The shop logs the shown entry shows now, in view order; nullopt when it shows a line
        // in their place (a character without one, a game folder that cannot be found).
        std::function<std::optional<std::vector<std::string>>()> logPaths;
        // The folders where a log of the shown entry may appear or go.
        std::function<std::vector<std::string>()> folders;
        // The game folder whose whole Prefs tree the shown entry shows ("Alle"), else empty.
        std::function<std::string()> tree;
        // Lines went into the lines in view, at these ranges (see LogView::linesInserted).
        std::function<void(const std::vector<LineRange>&)> appended;
        // Logs were read again alone: their lines in view changed in place.
        std::function<void()> readInPlace;
        // The entry was read again: these lines, read from these logs, take the place of
        // those in view.
        std::function<void(LogLines, FollowedLogs)> replaced;
        // The entry shows a line in place of logs now: the view shows that line, when it does
        // not yet.
        std::function<void()> noLog;
    };

    // Follows the logs whose lines are `lines` (the window's, which stay where they are).
    LiveRefresh(const FileSystem& fs, LogLoader& loader, LogLines& lines, Window window,
                QObject* parent = nullptr);

    bool isOn() const { return on_; }
    // Off, it watches nothing; on again, what changed meanwhile shows.
    void setOn(bool on);

    // The logs in view and what was read of them; what was read at first stays unmarked.
    const FollowedLogs& followed() const { return followed_; }
    // The logs of lines just shown (`isLog`), or none while a line in place of logs or nothing
    // is shown. With `readAgain`, they are the logs in view read again, and each keeps what
    // was read of it at first.
    void setFollowed(FollowedLogs followed, bool readAgain, bool isLog);

    // Watches the logs in view, when on, and with `lookNow` looks at them once now: the game
    // may have written while they were read. Without it, it looks only when changes were
    // reported while lines were being read. `searched` is the tree below Prefs as the load of
    // every log found it, when it searched one, so the watches need no search of their own.
    void follow(bool lookNow = true, std::optional<SearchedTree> searched = std::nullopt);
    // Watches nothing until the next follow().
    void stop();
    // Whether it follows the logs of the entry shown (between follow() and stop()).
    bool following() const { return following_; }

    LogWatcher& watcher() { return *watcher_; }

  private:
    // Handles the changes that the watcher reported.
    void changed(const std::vector<std::string>& files, bool folders);
    // The folders to watch: where a log may appear or go, and the folders of the logs in view,
    // where one shows that it was replaced.
    std::vector<std::string> foldersToWatch() const;
    // Looks at the logs once the events waiting now are handled, at the folders as well when
    // changes were reported while the lines were read.
    void lookSoon();
    // Reads the shown entry again as a click does.
    void readAgain();
    // Reads the logs that wait to be read again, each alone.
    void readLogsAgain();

    const FileSystem& fs_;
    LogLoader& loader_;
    LogLines& lines_;
    Window window_;
    LogWatcher* watcher_;
    FollowedLogs followed_;
    FollowedLogs gone_;      // the logs followed before a line took their place in this view
    bool logShown_ = false;  // the view shows logs, not a line in their place
    bool on_ = true;
    bool following_ = false;
    bool changedWhileLoading_ = false;
    bool readAgainPending_ = false;  // a read of the entry failed: made again at the next change
};

}  // namespace lw
