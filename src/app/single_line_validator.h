#pragma once

#include <QString>
#include <QValidator>

namespace lw {

// Keeps an edit box's text on one line, as a classic single-line edit box does: a piece of
// text that arrives holding a line break (pasted, dropped, committed by an input method) is
// taken up to its first CR or LF, and the rest of that piece is dropped; what stood before and
// after it stays. A line break would end the text's line wherever it is written (the settings
// file holds one name per line).
class SingleLineValidator : public QValidator {
    Q_OBJECT

  public:
    using QValidator::QValidator;

    State validate(QString& input, int& pos) const override;

  private:
    // The text the box held after the last change; never holds a line break.
    mutable QString last_;
};

}  // namespace lw
