/*
 * The constructor starts the text with the byte order mark, and each row call then appends to the
 * same string, so every row follows the mark in the order it was written.
 */
#include "core/csv.h"

namespace lw {

CsvWriter::CsvWriter() : bytes_("\xEF\xBB\xBF") {}

void CsvWriter::row(std::initializer_list<std::string_view> fields) {
    // first keeps ";" only between fields; an empty list still appends a bare CR LF.
    bool first = true;
    for (const std::string_view text : fields) {
        if (!first) {
            bytes_ += ';';
        }
        first = false;
        field(text);
    }
    bytes_ += "\r\n";
}

void CsvWriter::field(std::string_view text) {
    if (text.find_first_of(";\"\r\n") == std::string_view::npos) {
        bytes_ += text;
        return;
    }
    bytes_ += '"';
    for (const char c : text) {
        // For example, say "hi" is written as "say ""hi""".
        if (c == '"') {
            bytes_ += '"';
        }
        bytes_ += c;
    }
    bytes_ += '"';
}

}  // namespace lw
