#pragma once

#include <optional>
#include <vector>

#include <QObject>
#include <QString>
#include <QTimer>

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
// not once for each letter; Escape empties the field at once, Ctrl+F goes to it.
class LogFilter : public QObject {
    Q_OBJECT

  public:
    // Creates the label and the field as children of `parent`; the window places them.
    explicit LogFilter(QWidget* parent);

    QLabel* label() const { return label_; }
    QLineEdit* field() const { return field_; }

    // The text the lines are filtered by (UTF-8): the field's text when typing last paused.
    const std::string& text() const { return applied_; }

    // Filters `log` afresh by the text; with no text, drops what an earlier log left.
    void filter(const LogLines& log);

    // Shows what it is given unfiltered: the view holds no log (the line of a character
    // without a shop log, or nothing yet).
    void unfiltered() { filtered_.reset(); }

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
        return filtered_ ? filtered_->lines() : log;
    }

    // The index in `log` of line `i` of what shown(log) gives.
    std::size_t logIndex(std::size_t i) const { return filtered_ ? filtered_->indexes()[i] : i; }

    // The indexes in the log of the lines shown, or null while they are the log's own.
    const std::vector<std::size_t>* logIndexes() const {
        return filtered_ ? &filtered_->indexes() : nullptr;
    }

    // How long typing must pause before the lines are filtered.
    static constexpr int kPauseMs = 150;

  signals:
    // The text changed: the window filters its log again.
    void changed();

  private:
    void apply();

    QLabel* label_;
    QLineEdit* field_;
    QTimer pause_;
    std::string applied_;
    std::optional<FilteredLines> filtered_;
};

}  // namespace lw
