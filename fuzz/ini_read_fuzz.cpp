// IniDocument over any bytes, section and key: parsing never fails and gives the bytes back
// as they were; a value it finds lies within one line, in a section that sections() lists;
// and single-byte text reads exactly as the key-by-key reader on the text read it.
#include <algorithm>
#include <string>

#include "core/ascii_case.h"
#include "core/ini_document.h"
#include "fuzz_input.h"
#include "support/per_key_ini.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto in = lw::fuzz::fields(data, size, 3);
    const std::string_view section = in[0], key = in[1], text = in[2];
    const lw::IniDocument document(text);
    lw::fuzz::check(document.bytes() == text, "the document changed the bytes", document.bytes());
    const auto value = document.read(section, key);
    const bool utf16 = text.starts_with("\xFF\xFE") || text.starts_with("\xFE\xFF");
    if (!utf16) {
        lw::fuzz::check(value == lw::test::perkey::iniRead(text, section, key),
                        "another value than the key-by-key reader's", text);
        lw::fuzz::check(document.sections() == lw::test::perkey::iniSections(text),
                        "other sections than the key-by-key reader's", text);
    }
    if (value) {
        lw::fuzz::check(value->find_first_of("\r\n") == std::string::npos,
                        "a value holds a line break", *value);
        lw::fuzz::check(utf16 || text.find(*value) != std::string_view::npos,
                        "a value that is not in the text", *value);
        const auto sections = document.sections();
        lw::fuzz::check(std::any_of(sections.begin(), sections.end(),
                                    [&](const std::string& name) {
                                        return lw::equalsIgnoreAsciiCase(name, section);
                                    }),
                        "a key read from a section that sections() does not list", text);
    }
    return 0;
}
