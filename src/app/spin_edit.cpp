#include "app/spin_edit.h"

#include <algorithm>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>

#include "app/qt_text.h"
#include "core/int_conversion.h"

namespace lw {

namespace {

bool isSignOrDigit(QChar c) {
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('+') ||
           c == QLatin1Char('-');
}

// Whether every character of the text is one the field lets the user type.
bool typeable(QString text) {
    text.remove(QLocale::system().decimalPoint());
    return std::all_of(text.cbegin(), text.cend(), isSignOrDigit);
}

}  // namespace

TSpinEdit::TSpinEdit(QWidget* parent) : QSpinBox(parent) {
    // First of all connections, so the text is noted before anyone else sees the signal.
    connect(this, &QSpinBox::textChanged, this, [this](const QString& text) { announced_ = text; });
    connect(lineEdit(), &QLineEdit::textChanged, this, &TSpinEdit::announceText);
    // QSpinBox writes its text only when first shown; the field holds its value from the start.
    lineEdit()->setText(textFromValue(value()));
}

std::int32_t TSpinEdit::textValue() const {
    return spinTextValue(keptBytes(text()));
}

void TSpinEdit::settle() {
    interpretText();
    announceText();
}

void TSpinEdit::stepBy(int steps) {
    setValue(static_cast<int>(
        std::clamp<std::int64_t>(std::int64_t{textValue()} + steps, minimum(), maximum())));
    announceText();
}

bool TSpinEdit::event(QEvent* event) {
    // QSpinBox puts its value's text back on events such as leaving the field or hiding it.
    const bool handled = QSpinBox::event(event);
    announceText();
    return handled;
}

void TSpinEdit::keyPressEvent(QKeyEvent* event) {
    if (!acceptsKey(*event)) {
        QApplication::beep();
        return;
    }
    QSpinBox::keyPressEvent(event);
}

QValidator::State TSpinEdit::validate(QString& input, int&) const {
    if (!typeable(input)) {
        return QValidator::Invalid;
    }
    // Only a value's own text is taken at once; any other text waits for fixup when the field
    // is left, so "+5", "007" and numbers outside the range may stand while they are typed.
    const std::int32_t value = valueFromText(input);
    return value >= minimum() && value <= maximum() && input == textFromValue(value)
               ? QValidator::Acceptable
               : QValidator::Intermediate;
}

void TSpinEdit::fixup(QString& input) const {
    input = textFromValue(std::clamp(valueFromText(input), minimum(), maximum()));
}

int TSpinEdit::valueFromText(const QString& text) const {
    return spinTextValue(keptBytes(text));
}

QString TSpinEdit::textFromValue(int value) const {
    return QString::number(value);
}

QAbstractSpinBox::StepEnabled TSpinEdit::stepEnabled() const {
    // The text may stand for a value outside the range, from which either arrow steps back in.
    return isReadOnly() ? StepNone : StepUpEnabled | StepDownEnabled;
}

bool TSpinEdit::acceptsKey(const QKeyEvent& key) const {
    if (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) {
        return false;
    }
    const QString text = key.text();
    if (text.isEmpty() || text.front().unicode() < 0x20) {
        return true;  // navigation and editing keys, control characters (Ctrl+C, Ctrl+V, ...)
    }
    return text == QLocale::system().decimalPoint() ||
           (text.size() == 1 && isSignOrDigit(text.front()));
}

void TSpinEdit::announceText() {
    const QString now = text();
    if (now != announced_) {
        announced_ = now;
        emit textChanged(now);
    }
}

}  // namespace lw
