#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "core/error.h"

namespace lw {

// The most bytes of a text that notAnInteger quotes.
inline constexpr std::size_t kMaxQuotedBytes = 200;

// The error of every integer conversion that fails: "'<text>' is not a valid integer value".
// A text longer than kMaxQuotedBytes is quoted up to there (less, not to split a UTF-8
// sequence) and then "…" (in UTF-8, or in Windows-1252 when the quoted bytes are no UTF-8), so
// that the error box stays readable.
Error notAnInteger(std::string_view text);

// Converts a text to a 32-bit signed integer as the settings file's integers are read: leading
// spaces, an optional "+" or "-", then decimal digits, or hexadecimal digits after "$" or "0x"
// ("0X"), and nothing after them; the signed value must lie in the 32-bit range. nullopt for
// any other text (also an empty one).
std::optional<std::int32_t> tryStrToInt(std::string_view text);

// As tryStrToInt, but throws notAnInteger(text) where that gives nullopt.
std::int32_t strToInt(std::string_view text);

// The value of a spin edit's text: the text read as a decimal whole number (leading spaces and
// one sign allowed) when it is one within the 32-bit signed range, else 0. Never throws.
std::int32_t spinTextValue(std::string_view text);

// The value of a text of ASCII decimal digits alone (leading zeros allowed) when it lies in the
// 32-bit signed range; nullopt for any other text (also an empty one).
std::optional<std::int32_t> digitsValue(std::string_view digits);

}  // namespace lw
