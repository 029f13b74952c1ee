#include "app/log_filter.h"

#include <algorithm>

#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QShortcut>

#include "app/qt_text.h"

namespace lw {

LogFilter::LogFilter(QWidget* parent)
    : QObject(parent),
      label_(new QLabel(QStringLiteral("Filter:"), parent)),
      field_(new QLineEdit(parent)) {
    label_->setObjectName(QStringLiteral("LFilter"));
    label_->setBuddy(field_);
    label_->setFocusPolicy(Qt::NoFocus);
    field_->setObjectName(QStringLiteral("edFilter"));
    field_->setClearButtonEnabled(true);
    pause_.setSingleShot(true);
    pause_.setInterval(kPauseMs);
    connect(&pause_, &QTimer::timeout, this, &LogFilter::apply);
    connect(field_, &QLineEdit::textChanged, this, [this] { pause_.start(); });
    auto* clear = new QShortcut(QKeySequence(Qt::Key_Escape), field_);
    clear->setContext(Qt::WidgetShortcut);
    connect(clear, &QShortcut::activated, this, [this] {
        field_->clear();
        apply();
    });
    auto* find = new QShortcut(QKeySequence::Find, field_);
    find->setContext(Qt::WindowShortcut);
    connect(find, &QShortcut::activated, this, [this] {
        field_->setFocus(Qt::ShortcutFocusReason);
        field_->selectAll();
    });
}

void LogFilter::apply() {
    pause_.stop();
    std::string text = keptBytes(field_->text());
    if (text == applied_) {
        return;
    }
    applied_ = std::move(text);
    emit changed();
}

void LogFilter::filter(const LogLines& log) {
    if (applied_.empty()) {
        filtered_.reset();
        return;
    }
    filtered_.emplace(applied_);
    filtered_->linesAdded(log);
}

void LogFilter::linesAdded(const LogLines& log) {
    if (filtered_) {
        filtered_->linesAdded(log);
    }
}

std::vector<LineRange> LogFilter::linesInserted(const LogLines& log,
                                                const std::vector<LineRange>& ranges) {
    if (!filtered_) {
        return ranges;
    }
    if (ranges.size() == 1 && ranges.front().first + ranges.front().count == log.size()) {
        filtered_->linesAdded(log);  // at the end: only the new lines are looked at
    } else {
        // Lines went in before others: the log is filtered afresh, in the same place.
        filtered_.emplace(applied_);
        filtered_->linesAdded(log);
    }
    return shownRanges(ranges);
}

std::vector<LineRange> LogFilter::shownRanges(const std::vector<LineRange>& ranges) const {
    if (!filtered_) {
        return ranges;
    }
    const std::vector<std::size_t>& indexes = filtered_->indexes();
    std::vector<LineRange> shown;
    for (const LineRange& range : ranges) {
        const auto first = std::lower_bound(indexes.begin(), indexes.end(), range.first);
        const auto last = std::lower_bound(first, indexes.end(), range.first + range.count);
        if (first != last) {
            shown.push_back({static_cast<std::size_t>(first - indexes.begin()),
                             static_cast<std::size_t>(last - first)});
        }
    }
    return shown;
}

}  // namespace lw
