#include "app/log_text.h"

#include <string_view>

#include "app/qt_text.h"

namespace lw {

QString lineText(const LogLines& lines, std::size_t i) {
    return decodedText(lines[i], lines.isUtf8(i));
}

QString linesText(const LogLines& lines, std::size_t first, std::size_t end) {
    // Consecutive lines lie side by side in the joined bytes, with their "\n" between them.
    const std::string_view all = lines.joined();
    const auto offset = [&](std::string_view line) {
        return static_cast<std::size_t>(line.data() - all.data());
    };
    QString text;
    std::size_t i = first;
    while (i < end) {
        const bool utf8 = lines.isUtf8(i);
        std::size_t j = i + 1;
        while (j < end && lines.isUtf8(j) == utf8) {
            ++j;
        }
        const std::size_t from = offset(lines[i]);
        const std::size_t to = offset(lines[j - 1]) + lines[j - 1].size();
        if (i > first) {
            text += QLatin1Char('\n');
        }
        // The first stretch is taken over without a copy; in the usual case it is all there is.
        text += decodedText(all.substr(from, to - from), utf8);
        i = j;
    }
    return text;
}

}  // namespace lw
