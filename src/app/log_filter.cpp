#include "app/log_filter.h"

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

}  // namespace lw
