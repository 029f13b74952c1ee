/*
 * Builds a tooltip-coloured line of two buttons: a click on the flat text button hides the line
 * and emits chosen, and the small button only hides it. Escape shortcuts are registered per widget
 * through closeOnEscapeIn and kept in escapes_, and showEvent and hideEvent switch them all on and
 * off, so Escape closes the line only while it shows. The tooltips are set again on each language
 * change.
 */
#include "app/start_line.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QToolButton>

namespace lw {

StartLine::StartLine(QWidget* parent)
    : QWidget(parent), text_(new QPushButton(this)), close_(new QToolButton(this)) {
    setObjectName(QStringLiteral("StartLine"));
    // The colours of a tooltip: a note beside the log, not a part of it.
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::ToolTipBase);
    setForegroundRole(QPalette::ToolTipText);
    text_->setFlat(true);
    text_->setCursor(Qt::PointingHandCursor);
    text_->setStyleSheet(QStringLiteral("text-align: left; padding: 1px 4px;"));
    close_->setText(QStringLiteral("\u00D7"));
    close_->setAutoRaise(true);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(text_, 1);
    row->addWidget(close_);
    connect(text_, &QPushButton::clicked, this, [this] {
        hide();
        emit chosen();
    });
    connect(close_, &QToolButton::clicked, this, &QWidget::hide);
    // This shortcut takes the with-children context, so Escape also works while the focus is on
    // either button.
    closeOnEscapeIn(this);
    retranslateUi();
    // The line starts hidden until showText, and the shortcut made above was created disabled to
    // match.
    hide();
}

void StartLine::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        retranslateUi();
    }
}

void StartLine::retranslateUi() {
    text_->setToolTip(tr("Alle anzeigen"));
    close_->setToolTip(tr("Schließen (Esc)"));
}

void StartLine::closeOnEscapeIn(QWidget* widget) {
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), widget);
    // Any other widget gets Escape only while it has the focus itself, not through its children.
    escape->setContext(widget == this ? Qt::WidgetWithChildrenShortcut : Qt::WidgetShortcut);
    // A widget added while the line shows gets a working Escape at once.
    escape->setEnabled(isVisible());
    connect(escape, &QShortcut::activated, this, &QWidget::hide);
    // The QPointer turns null when the shortcut goes with its widget, and enableEscapes skips it
    // then.
    escapes_.emplace_back(escape);
}

void StartLine::enableEscapes(bool on) {
    for (QShortcut* escape : escapes_) {
        if (escape) {
            escape->setEnabled(on);
        }
    }
}

void StartLine::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    enableEscapes(true);
}

void StartLine::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    enableEscapes(false);
}

void StartLine::showText(const QString& text) {
    text_->setText(text);
    show();
}

QString StartLine::text() const {
    return text_->text();
}

}  // namespace lw
