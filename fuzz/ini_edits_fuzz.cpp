// A series of writes to one IniDocument against the key-by-key writer on the text: after each
// write the same bytes, at the end the same reads of every key written and the same sections.
// Any names and values: those with a line break must be refused and change nothing; names
// that change the file's structure (a key that starts with "[" and a value with "]") must be
// followed as the text's own reading follows them.
//
// Input: up to 8 lines of section, key and value (three lines a write), then the text.
#include <string>
#include <vector>

#include "core/error.h"
#include "core/ini_document.h"
#include "fuzz_input.h"
#include "support/per_key_ini.h"

namespace {

constexpr std::size_t kWrites = 8;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto in = lw::fuzz::fields(data, size, 3 * kWrites + 1);
    std::string_view text = in.back();
    if (text.starts_with("\xFF\xFE") || text.starts_with("\xFE\xFF")) {
        return 0;  // UTF-16: the key-by-key writer knew single-byte text only
    }
    lw::IniDocument document(text, "\r\n");
    std::string expected(text);
    for (std::size_t i = 0; i + 2 < in.size(); i += 3) {
        const std::string_view section = in[i], key = in[i + 1], value = in[i + 2];
        const std::string before = document.bytes();
        const bool lineBreak =
            (std::string(section) + std::string(key) + std::string(value)).find_first_of("\r\n") !=
            std::string::npos;
        try {
            document.write(section, key, value);
            lw::fuzz::check(!lineBreak, "a line break was written", document.bytes());
            expected = lw::test::perkey::iniWrite(expected, section, key, value, "\r\n");
        } catch (const lw::Error&) {
            lw::fuzz::check(lineBreak, "a write without a line break was refused", before);
            lw::fuzz::check(document.bytes() == before, "a refused write changed the text",
                            document.bytes());
        }
        lw::fuzz::check(document.bytes() == expected, "other bytes than the key-by-key writer's",
                        document.bytes());
    }
    for (std::size_t i = 0; i + 2 < in.size(); i += 3) {
        lw::fuzz::check(document.read(in[i], in[i + 1]) ==
                            lw::test::perkey::iniRead(expected, in[i], in[i + 1]),
                        "another value than the key-by-key reader's", expected);
    }
    lw::fuzz::check(document.sections() == lw::test::perkey::iniSections(expected),
                    "other sections than the key-by-key reader's", expected);
    return 0;
}
