// A write to an IniDocument, then reads: the value written reads back as written, but for the
// blanks at its ends and one matching pair of quotes; every other key reads as it did before
// the write; and the bytes are those of the key-by-key writer on the text (for UTF-16 text,
// those of that writer on the text as UTF-8).
//
// Input: section, key, value, another section, another key, then the text the write goes into.
// Names are what a program can write as names: no line break, no blanks at their ends, and for
// keys no "=" and no leading ";" or "[". Values hold no line break: one ends a line in this
// format, and no value the program writes holds one.
#include <string>

#include "core/ini_document.h"
#include "core/text_encoding.h"
#include "fuzz_input.h"
#include "support/per_key_ini.h"

namespace {

constexpr std::string_view kBlanks = " \t\r\n\v\f";

bool isName(std::string_view name) {
    return name.find_first_of("\r\n") == std::string_view::npos &&
           (name.empty() || (kBlanks.find(name.front()) == std::string_view::npos &&
                             kBlanks.find(name.back()) == std::string_view::npos));
}

bool isKeyName(std::string_view key) {
    return isName(key) && key.find('=') == std::string_view::npos &&
           (key.empty() || (key.front() != ';' && key.front() != '['));
}

bool sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c + 32) : c; };
        if (lower(a[i]) != lower(b[i])) {
            return false;
        }
    }
    return true;
}

std::string expectedRead(std::string_view value) {
    const std::size_t first = value.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) {
        return {};
    }
    value = value.substr(first, value.find_last_not_of(kBlanks) - first + 1);
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        value = value.substr(1, value.size() - 2);
    }
    return std::string(value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto in = lw::fuzz::fields(data, size, 6);
    const std::string_view section = in[0], key = in[1], value = in[2];
    const std::string_view otherSection = in[3], otherKey = in[4], text = in[5];
    if (!isName(section) || !isKeyName(key) || value.find('\r') != std::string_view::npos) {
        return 0;
    }
    lw::IniDocument document(text, "\r\n");
    document.write(section, key, value);
    const std::string written = document.bytes();
    const bool utf16 = text.starts_with("\xFF\xFE") || text.starts_with("\xFE\xFF");
    if (!utf16) {
        lw::fuzz::check(written == lw::test::perkey::iniWrite(text, section, key, value, "\r\n"),
                        "other bytes than the key-by-key writer's", written);
    }
    const auto read = lw::IniDocument(written).read(section, key);
    lw::fuzz::check(read.has_value(), "the written key is not found", written);
    // UTF-16 text holds the value as UTF-8, bytes that are none taken as Windows-1252.
    const std::string stored =
        !utf16 || lw::isValidUtf8(value, true) ? std::string(value) : lw::windows1252ToUtf8(value);
    lw::fuzz::check(*read == expectedRead(stored), "the value reads back changed", written);

    if (!sameName(section, otherSection) || !sameName(key, otherKey)) {
        lw::fuzz::check(lw::IniDocument(written).read(otherSection, otherKey) ==
                            lw::IniDocument(text).read(otherSection, otherKey),
                        "the write changed another key", written);
    }
    // Writing the same value again changes nothing.
    lw::IniDocument again(written, "\r\n");
    again.write(section, key, value);
    lw::fuzz::check(again.bytes() == written, "a second equal write changed the text", written);

    // The same text as UTF-16: the same write gives the same text, in UTF-16.
    const std::string utf8 = "\xEF\xBB\xBF" + std::string(text);
    if (!utf16 && lw::isValidUtf8(utf8, true) && lw::isValidUtf8(section) && lw::isValidUtf8(key) &&
        lw::isValidUtf8(value)) {
        const auto order = lw::ByteOrder::kLittleEndian;
        lw::IniDocument wide(lw::utf8ToUtf16(utf8, order), "\r\n");
        wide.write(section, key, value);
        lw::fuzz::check(wide.bytes() == lw::utf8ToUtf16(lw::test::perkey::iniWrite(
                                                            utf8, section, key, value, "\r\n"),
                                                        order),
                        "UTF-16 text written otherwise than its UTF-8", wide.bytes());
    }
    return 0;
}
