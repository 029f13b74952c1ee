#pragma once

#include <string>
#include <string_view>

namespace lw {

// Whether bytes are well-formed UTF-8: no overlong forms, surrogates, code points above
// U+10FFFF or sequences cut short.
bool isValidUtf8(std::string_view bytes);

// Windows-1252 bytes as UTF-8 text (the five unassigned bytes map to the C1 controls).
std::string windows1252ToUtf8(std::string_view bytes);

// Bytes the program keeps as they came (names, log lines, settings) as UTF-8 text: as they are
// when they are valid UTF-8, else read as Windows-1252, the encoding of the game and of older
// settings files.
std::string asUtf8(std::string_view bytes);

}  // namespace lw
