#include "app/log_filter.h"

#include <algorithm>

#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QShortcut>

#include "app/qt_text.h"

namespace lw {

LogFilter::LogFilter(QWidget* parent)
    : QObject(parent), label_(new QLabel(parent)), field_(new QLineEdit(parent)) {
    label_->setObjectName(QStringLiteral("LFilter"));
    retranslate();
    label_->setBuddy(field_);
    label_->setFocusPolicy(Qt::NoFocus);
    field_->setObjectName(QStringLiteral("edFilter"));
    field_->setClearButtonEnabled(true);
    pause_.setSingleShot(true);
    pause_.setInterval(kPauseMs);
    connect(&pause_, &QTimer::timeout, this, &LogFilter::apply);
    connect(field_, &QLineEdit::textChanged, this, [this] {
        drop();  // the newest text wins
        pause_.start();
    });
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

void LogFilter::retranslate() {
    label_->setText(tr("Filter:"));
}

LogFilter::~LogFilter() {
    cancel();
}

void LogFilter::apply() {
    pause_.stop();
    applied_ = keptBytes(field_->text());
    if (shownText_ == applied_ && !waiting_) {
        return;
    }
    emit changed();
}

bool LogFilter::filter(const LogLines& log, bool keepShown) {
    cancel();
    log_ = &log;
    if (applied_.empty()) {
        filtered_.reset();
        waiting_ = false;
        shownText_ = applied_;
        return true;
    }
    FilteredLines lines(applied_);
    if (lines.unseen(log).bytes <= backgroundBytes) {
        lines.linesAdded(log);
        filtered_ = std::move(lines);
        waiting_ = false;
        shownText_ = applied_;
        return true;
    }
    if (!keepShown) {
        filtered_.reset();
        waiting_ = true;
        shownText_.reset();
    }
    startJob(log);
    return false;
}

void LogFilter::unfiltered() {
    cancel();
    filtered_.reset();
    waiting_ = false;
    shownText_.reset();
    log_ = nullptr;
}

void LogFilter::startJob(const LogLines& log) {
    auto job = std::make_shared<Job>(Job{applied_, FilteredLines(applied_), {}});
    job->unseen = job->lines.unseen(log);
    // The thread of a filter dropped before waits until the one before it has ended, so that
    // one filter at a time takes memory and a core however fast the keys come.
    worker_ = std::jthread([this, job, before = std::move(worker_)](std::stop_token stop) mutable {
        if (before.joinable()) {
            before.join();
        }
        if (!job->lines.take(job->unseen, stop) || stop.stop_requested()) {
            job->lines = FilteredLines(std::string_view());  // its memory goes back here
            return;
        }
        QMetaObject::invokeMethod(
            this, [this, job] { deliver(job); }, Qt::QueuedConnection);
    });
    job_ = std::move(job);
    if (!busy_) {
        busy_.emplace();
    }
}

void LogFilter::drop() {
    if (job_) {
        job_ = nullptr;
        busy_.reset();
        worker_.request_stop();
    }
}

void LogFilter::cancel() {
    drop();
    if (worker_.joinable()) {
        worker_.join();
    }
}

void LogFilter::finish() {
    if (const std::shared_ptr<Job> job = job_) {
        worker_.join();
        deliver(job);
    }
}

void LogFilter::deliver(const std::shared_ptr<Job>& job) {
    if (job != job_) {
        return;  // dropped, or handed over by finish() already
    }
    job_ = nullptr;
    busy_.reset();
    filtered_ = std::move(job->lines);
    filtered_->linesAdded(*log_);  // lines that came at the log's end meanwhile
    waiting_ = false;
    shownText_ = job->text;
    emit filtered();
}

void LogFilter::linesAdded(const LogLines& log) {
    if (filtered_) {
        filtered_->linesAdded(log);
    }
}

std::vector<LineRange> LogFilter::linesInserted(const LogLines& log,
                                                const std::vector<LineRange>& ranges) {
    const bool atEnd =
        ranges.size() == 1 && ranges.front().first + ranges.front().count == log.size();
    if (job_ && !atEnd) {
        // The lines counted so far moved: the worker starts again. Lines at the end are taken
        // in once it is done.
        drop();
        startJob(log);
    }
    if (filtered_) {
        if (atEnd) {
            filtered_->linesAdded(log);  // only the new lines are looked at
        } else {
            // Lines went in before others: the log is filtered afresh, in the same place.
            filtered_.emplace(*shownText_);
            filtered_->linesAdded(log);
        }
    }
    return shownRanges(ranges);
}

std::vector<LineRange> LogFilter::shownRanges(const std::vector<LineRange>& ranges) const {
    if (waiting_) {
        return {};
    }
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
