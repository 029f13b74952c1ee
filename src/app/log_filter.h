#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <QObject>
#include <QString>
#include <QTimer>

#include "app/busy_cursor.h"
#include "core/followed_logs.h"
#include "core/line_filter.h"
#include "core/log_lines.h"

class QLabel;
class QLineEdit;
class QWidget;

namespace lw {

// The filter field above the log view: "Filter:" and a line edit. The view shows the lines of
// the log that hold the field's text, in either case, and the amounts sum those; an empty field
// shows every line. Typing is taken in once it pauses, so a big log is filtered once for a word,
// not once for each letter; Escape empties the field at once, Ctrl+F goes to it. A big log is
// filtered on a worker thread while the window goes on (it paints, takes keys and clicks), and
// the next keystroke in the field drops that filter: the newest text wins.
class LogFilter : public QObject {
    Q_OBJECT

  public:
    // Creates the label and the field as children of `parent`; the window places them.
    explicit LogFilter(QWidget* parent);
    // Drops a filter that runs and waits for its thread.
    ~LogFilter() override;

    QLabel* label() const { return label_; }
    QLineEdit* field() const { return field_; }

    // The text the lines are filtered by (UTF-8): the field's text when typing last paused.
    const std::string& text() const { return applied_; }

    // Filters `log` afresh by the text; with no text, drops what an earlier log left. True when
    // shown(log) gives the lines that hold the text now; false when they are looked for on a
    // worker thread (more than backgroundBytes of text): shown(log) then gives no lines, or with
    // `keepShown` (the same log under a new text) what it gave before, until `filtered` is
    // emitted. A later filter, unfiltered, cancel or keystroke drops such a filter. `log` must
    // stay where it is, and change only at its end (linesAdded, linesInserted) until the next
    // call, cancel or the end of this object.
    bool filter(const LogLines& log, bool keepShown = false);

    // Shows what it is given unfiltered: the view holds no log (the line of a character
    // without a shop log, or nothing yet).
    void unfiltered();

    // Whether lines are being looked for on the worker thread.
    bool filtering() const { return job_ != nullptr; }

    // Waits for the lines being looked for and emits `filtered` before it returns.
    void finish();

    // Drops the lines being looked for and waits until the worker has let go of the log.
    void cancel();

    // Whether the lines shown are those of a log that hold the text (not all of them).
    bool active() const { return filtered_.has_value(); }

    // Lines were added at the end of the log last filtered: those that hold the text are added
    // to the lines shown.
    void linesAdded(const LogLines& log);

    // Lines went into `log`, the log last filtered, at `ranges` (in order, each as it lies once
    // all went in): the lines shown follow, and the ranges of lines that went into them are
    // returned. The lines shown stay the same object.
    std::vector<LineRange> linesInserted(const LogLines& log, const std::vector<LineRange>& ranges);

    // The ranges of the lines shown that are lines of `log` in `ranges` (in order): the same
    // ranges while the log's own lines are shown.
    std::vector<LineRange> shownRanges(const std::vector<LineRange>& ranges) const;

    // What the view shows of `log`, the log last given to filter() or the lines it was told to
    // show unfiltered: the lines that hold the text, or `log` itself. The amounts sum these.
    const LogLines& shown(const LogLines& log) const {
        return waiting_ ? none_ : filtered_ ? filtered_->lines() : log;
    }

    // The index in `log` of line `i` of what shown(log) gives.
    std::size_t logIndex(std::size_t i) const { return filtered_ ? filtered_->indexes()[i] : i; }

    // The indexes in the log of the lines shown, or null while they are the log's own.
    const std::vector<std::size_t>* logIndexes() const {
        return filtered_ ? &filtered_->indexes() : nullptr;
    }

    // How long typing must pause before the lines are filtered.
    static constexpr int kPauseMs = 150;

    // Logs of more bytes than this are filtered on a worker thread: the search's slowest way
    // takes a few nanoseconds a byte, so a filter of this many takes less than a frame.
    static constexpr std::uint64_t kBackgroundBytes = std::uint64_t{2} << 20;
    std::uint64_t backgroundBytes = kBackgroundBytes;

    // Sets the label's text in the language in use.
    void retranslate();

  signals:
    // The text changed: the window filters its log again.
    void changed();

    // The lines that a worker thread looked for are shown now (filter returned false).
    void filtered();

  private:
    // Lines looked for on the worker thread.
    struct Job {
        std::string text;
        FilteredLines lines;
        FilteredLines::Unseen unseen;
    };

    void apply();
    void startJob(const LogLines& log);
    // Forgets the running filter and asks its thread to stop, without waiting for it.
    void drop();
    void deliver(const std::shared_ptr<Job>& job);

    QLabel* label_;
    QLineEdit* field_;
    QTimer pause_;
    std::string applied_;
    // The text the lines shown were filtered by; nullopt while no log's lines are shown.
    std::optional<std::string> shownText_;
    std::optional<FilteredLines> filtered_;
    const LogLines none_;  // shown while a log just put in view is being filtered
    bool waiting_ = false;
    const LogLines* log_ = nullptr;  // the log last filtered
    std::shared_ptr<Job> job_;       // the running filter's
    std::optional<BusyCursor> busy_;
    std::jthread worker_;  // the thread of the last filter that ran on one
};

}  // namespace lw
