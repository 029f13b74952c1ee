#pragma once

#include <cstdint>

#include <QSpinBox>
#include <QString>

namespace lw {

// A spin box that behaves as a classic Windows spin edit: the user may type any of the digits,
// "+", "-" and the decimal separator (other keys beep, other pasted text is refused), so the
// text can stand for a value outside the range until the field is left; textChanged comes once
// for every change of the text, typed, pasted, stepped or left, and for every change of the
// value set; a step goes from the value the text stands for and stays within the range; leaving
// the field turns the text into the value it stood for, limited to the range.
class TSpinEdit : public QSpinBox {
    Q_OBJECT

  public:
    explicit TSpinEdit(QWidget* parent = nullptr);

    // The value the text stands for: the text read as a decimal whole number, also one outside
    // the range, or 0 when it is none. value() is the last value the text had within the range.
    std::int32_t textValue() const;

    // Turns the text into the value it stands for, limited to the range, as leaving the field
    // does; textChanged comes when that changes the text.
    void settle();

    // The line edit that holds the text.
    using QAbstractSpinBox::lineEdit;

    void stepBy(int steps) override;

  protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    QValidator::State validate(QString& input, int& pos) const override;
    void fixup(QString& input) const override;
    int valueFromText(const QString& text) const override;
    QString textFromValue(int value) const override;
    StepEnabled stepEnabled() const override;

  private:
    bool acceptsKey(const QKeyEvent& key) const;
    // Emits textChanged when the text differs from the one it last carried: QSpinBox emits it
    // only for a new value and changes the text silently when it puts its value back.
    void announceText();

    QString announced_;
};

}  // namespace lw
