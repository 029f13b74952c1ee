#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace lw {

// A table written as CSV for German spreadsheet programs: UTF-8 with a byte order mark first
// (so that umlauts are read as such), ";" between fields, CR LF after each row. A field that
// holds a ";", a double quote, a CR or an LF is put between double quotes, each quote in it
// doubled; every other field is written as it is.
class CsvWriter {
  public:
    CsvWriter();

    // Appends a row of UTF-8 fields.
    void row(std::initializer_list<std::string_view> fields);

    // The file's bytes so far.
    const std::string& bytes() const noexcept { return bytes_; }

  private:
    void field(std::string_view text);

    std::string bytes_;
};

}  // namespace lw
