#include "core/int_conversion.h"

#include <charconv>
#include <string>
#include <system_error>

#include "core/text_encoding.h"

namespace lw {
namespace {

// The one grammar behind the conversions: the sign and the hexadecimal prefix are taken here,
// the digits by std::from_chars, which takes no sign, prefix or blank of its own when reading
// into an unsigned type. nullopt for anything that is not a whole number in the 32-bit signed
// range.
std::optional<std::int32_t> parseInt32(std::string_view text, bool allowHex) {
    const std::size_t start = text.find_first_not_of(' ');
    if (start == std::string_view::npos) {
        return std::nullopt;
    }
    text.remove_prefix(start);
    const bool negative = text.front() == '-';
    if (negative || text.front() == '+') {
        text.remove_prefix(1);
    }
    int base = 10;
    if (allowHex && text.starts_with('$')) {
        base = 16;
        text.remove_prefix(1);
    } else if (allowHex && (text.starts_with("0x") || text.starts_with("0X"))) {
        base = 16;
        text.remove_prefix(2);
    }
    std::uint32_t magnitude = 0;
    const char* const end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, magnitude, base);
    // The range is checked on the signed value, so "-2147483648" fits and "$80000000" does not.
    const std::uint32_t limit = negative ? 2147483648u : 2147483647u;
    if (error != std::errc() || stop != end || magnitude > limit) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(negative ? 0u - magnitude : magnitude);
}

}  // namespace

Error notAnInteger(std::string_view text) {
    std::string_view quoted = text;
    std::string_view ellipsis;
    if (text.size() > kMaxQuotedBytes) {
        // Cut before a UTF-8 sequence that the limit would split, so UTF-8 text stays UTF-8.
        std::size_t cut = kMaxQuotedBytes;
        while (cut > kMaxQuotedBytes - 3 &&
               (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) {
            --cut;
        }
        quoted = text.substr(0, cut);
        // The ellipsis in the encoding the message is shown in: UTF-8, else Windows-1252.
        ellipsis = isValidUtf8(quoted) ? "\xE2\x80\xA6" : "\x85";
    }
    std::string message = "'";
    message.append(quoted).append(ellipsis).append("' is not a valid integer value");
    return Error(message);
}

std::optional<std::int32_t> tryStrToInt(std::string_view text) {
    return parseInt32(text, true);
}

std::int32_t strToInt(std::string_view text) {
    if (const auto value = tryStrToInt(text)) {
        return *value;
    }
    throw notAnInteger(text);
}

std::int32_t spinTextValue(std::string_view text) {
    return parseInt32(text, false).value_or(0);
}

std::optional<std::int32_t> digitsValue(std::string_view digits) {
    std::uint32_t value = 0;
    const char* const end = digits.data() + digits.size();
    const auto [stop, error] = std::from_chars(digits.data(), end, value);
    if (error != std::errc() || stop != end || value > 2147483647u) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(value);
}

}  // namespace lw
