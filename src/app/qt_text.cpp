/*
 * Converts between the bytes the core keeps and Qt text: bytes that are valid UTF-8 are read as
 * UTF-8, any others as Windows-1252, and text goes back to the core as UTF-8.
 */
#include "app/qt_text.h"

#include <QCoreApplication>

#include "core/text_encoding.h"

namespace lw {

QString displayText(std::string_view bytes) {
    return decodedText(bytes, isValidUtf8(bytes));
}

QString decodedText(std::string_view bytes, bool utf8) {
    if (utf8) {
        return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
    }
    const std::string text = windows1252ToUtf8(bytes);
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::string keptBytes(const QString& text) {
    return text.toStdString();
}

// The core works on std::string, so the translation is handed back as UTF-8 bytes.
std::string translatedText(const char* context, const char* text) {
    return QCoreApplication::translate(context, text).toStdString();
}

}  // namespace lw
