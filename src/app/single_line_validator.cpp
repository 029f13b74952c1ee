#include "app/single_line_validator.h"

#include <algorithm>
#include <utility>

namespace lw {

namespace {

qsizetype firstLineBreak(QStringView text) {
    const auto it = std::find_if(text.begin(), text.end(), [](QChar c) {
        return c == QLatin1Char('\r') || c == QLatin1Char('\n');
    });
    return it - text.begin();
}

}  // namespace

QValidator::State SingleLineValidator::validate(QString& input, int& pos) const {
    if (firstLineBreak(input) < input.size()) {
        // The new text is the old one with one piece replaced; what it shares with the old
        // text at its start and at its end lies outside that piece, and holds no line break.
        const qsizetype most = std::min(last_.size(), input.size());
        qsizetype head = 0;
        while (head < most && last_[head] == input[head]) {
            ++head;
        }
        qsizetype tail = 0;
        while (tail < most - head &&
               last_[last_.size() - 1 - tail] == input[input.size() - 1 - tail]) {
            ++tail;
        }
        const QStringView piece = QStringView(input).mid(head, input.size() - head - tail);
        const QStringView kept = piece.left(firstLineBreak(piece));
        QString single = input.left(head);
        single += kept;
        single += QStringView(input).right(tail);
        pos = static_cast<int>(head + kept.size());
        input = std::move(single);
    }
    last_ = input;
    return Acceptable;
}

}  // namespace lw
