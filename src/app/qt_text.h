#pragma once

#include <string>
#include <string_view>

#include <QString>

namespace lw {

// Text for display from bytes the program keeps as they are, decoded as asUtf8 decodes them.
QString displayText(std::string_view bytes);

// Text from bytes whose encoding is known already: UTF-8 when `utf8`, else Windows-1252.
QString decodedText(std::string_view bytes, bool utf8);

// The bytes the program keeps for text the user typed or the toolkit gave.
std::string keptBytes(const QString& text);

// A text that the core marked (translatable.h), in the language in use, as UTF-8: the
// TextLookup that the window gives the core.
std::string translatedText(const char* context, const char* text);

}  // namespace lw
