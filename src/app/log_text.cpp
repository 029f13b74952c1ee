#include "app/log_text.h"

#include "app/qt_text.h"

namespace lw {

QString textBetween(const LogLines& lines, LinePlace from, LinePlace to) {
    QString text;
    bool first = true;
    lines.forEachStretch(from, to, [&](std::string_view stretch, bool utf8) {
        if (!first) {
            text += QLatin1Char('\n');
        }
        first = false;
        // The first stretch is taken over without a copy; in the usual case it is all there is.
        text += decodedText(stretch, utf8);
    });
    return text;
}

std::size_t bytesOfUnits(std::string_view bytes, bool utf8, qsizetype units) {
    if (!utf8) {
        return static_cast<std::size_t>(units);
    }
    // The text is valid UTF-8: a lead byte starts a character, of two units from 0xF0 on.
    std::size_t i = 0;
    for (qsizetype counted = 0; counted < units && i < bytes.size();) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        counted += lead >= 0xF0 ? 2 : 1;
        i += lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    }
    return std::min(i, bytes.size());
}

}  // namespace lw
