#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace lw {

// Whether bytes are well-formed UTF-8: no overlong forms, surrogates, code points above
// U+10FFFF or sequences cut short. With `allowSurrogates`, the three-byte forms of surrogates
// count as well-formed, as utf16ToUtf8 writes them for unpaired ones.
bool isValidUtf8(std::string_view bytes, bool allowSurrogates = false);

// The length of the well-formed UTF-8 sequence that starts with the non-ASCII byte at `p`
// (before `end`), by the rules of isValidUtf8, or 0 when none starts there.
std::size_t utf8SequenceLength(const char* p, const char* end, bool allowSurrogates = false);

// Windows-1252 bytes as UTF-8 text (the five unassigned bytes map to the C1 controls).
std::string windows1252ToUtf8(std::string_view bytes);

// UTF-8 text (well-formed) as Windows-1252 bytes; nullopt when a character has no byte there.
std::optional<std::string> utf8ToWindows1252(std::string_view text);

// The byte order of UTF-16 code units.
enum class ByteOrder { kLittleEndian, kBigEndian };

// UTF-16 code units, two bytes each in `order`, as UTF-8 text; an odd last byte is left out.
// A surrogate without its partner is written in the three-byte form of its code point, so
// that utf8ToUtf16 gives every unit back as it was.
std::string utf16ToUtf8(std::string_view units, ByteOrder order);

// UTF-8 text, surrogates in their three-byte form allowed, as UTF-16 code units in `order`.
// The text must be well-formed as isValidUtf8(text, true) tells.
std::string utf8ToUtf16(std::string_view text, ByteOrder order);

// Bytes the program keeps as they came (names, log lines, settings) as UTF-8 text: as they are
// when they are valid UTF-8, else read as Windows-1252, the encoding of the game and of older
// settings files.
std::string asUtf8(std::string_view bytes);

}  // namespace lw
