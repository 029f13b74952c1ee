/*
 * Checks the CSV writer's bytes exactly, then has Python's csv module parse its output and
 * compares it field by field, and finally checks the log export: a block of amounts, a blank row,
 * then a table of the log lines. readBack goes through a temporary file because the Python reader
 * takes a path. A failed read there is recorded as a test failure and yields no rows, so the size
 * checks that follow fail too.
 */
#include "core/csv.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/log_export.h"
#include "core/log_lines.h"
#include "support/csv_reader.h"
#include "support/temp_dir.h"

namespace lw {
namespace {

using Rows = std::vector<std::vector<std::string>>;

// The rows of a CSV file's bytes as Python's csv module reads them.
Rows readBack(const std::string& bytes) {
    test::TempDir dir;
    const auto file = dir.write("out.csv", bytes);
    const auto rows = test::readCsvWithPython(file);
    if (!rows) {
        ADD_FAILURE() << "python3 could not read the file";
        return {};
    }
    return *rows;
}

TEST(Csv, StartsWithTheByteOrderMarkAndQuotesOnlyWhereNeeded) {
    CsvWriter csv;
    csv.row({"a", "b c", ""});
    csv.row({"x;y", "say \"hi\"", "two\nlines"});
    // Only fields holding the separator, a quote or a line break are quoted, and inner quotes are
    // doubled, so say "hi" becomes "say ""hi""". A space or an empty field stays bare, and every
    // row ends in CR LF.
    EXPECT_EQ(csv.bytes(),
              "\xEF\xBB\xBF"
              "a;b c;\r\n"
              "\"x;y\";\"say \"\"hi\"\"\";\"two\nlines\"\r\n");
}

TEST(Csv, ReadsBackFieldByFieldInASpreadsheetParser) {
    LW_SKIP_WITHOUT_PYTHON();
    const std::vector<std::string> fields = {
        "plain",
        "",
        "semi;colon",
        "\"quoted\"",
        "a \"quote\" inside; and more",
        "line\r\nbreak",
        "lone\rcr",
        "lone\nlf",
        "Gr\xC3\xBC\xC3\x9F"
        "e \xC3\x84rger \xC3\xB6",
        "  blanks kept  ",
        ";",
        "\"",
        "trailing quote\"",
    };
    CsvWriter csv;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        // Each row puts a field beside its mirror from the list's other end, so every field is
        // read back once as the first column and once as the last.
        csv.row({fields[i], std::to_string(i), fields[fields.size() - 1 - i]});
    }
    const Rows rows = readBack(csv.bytes());
    ASSERT_EQ(rows.size(), fields.size());
    for (std::size_t i = 0; i < fields.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows[i], (std::vector<std::string>{fields[i], std::to_string(i),
                                                     fields[fields.size() - 1 - i]}));
    }
}

TEST(Csv, LogExportWritesTheAmountsAboveATableOfTheLinesAlone) {
    LW_SKIP_WITHOUT_PYTHON();
    LogLines log;
    log.appendFile("Sold \"Nano\" for 100; thanks\r\nno sale\r\n");
    log.appendFile("K\xE4ufer 0070 zahlt\r\n");  // Windows-1252
    const std::vector<LineSource> sources = {{0, "Seller", "acc;1"}, {2, "M\xC3\xBCller", "acc2"}};
    const Rows all = readBack(
        logCsv({log, nullptr, sources, log.credits().total(), 10, "", "2024-05-01 14:03:22"}));
    EXPECT_EQ(all, (Rows{{"Exportiert:", "2024-05-01 14:03:22"},
                         {"Filter:", ""},
                         {"Orgsteuer:", "10", "%"},
                         {"Einnahmen:", "170"},
                         {"An die Org gehen:", "17"},
                         {"Gewinn:", "153"},
                         {},
                         {"Charakter", "Konto", "Zeile", "Credits"},
                         {"Seller", "acc;1", "Sold \"Nano\" for 100; thanks", "100"},
                         {"Seller", "acc;1", "no sale", ""},
                         {"M\xC3\xBCller", "acc2", "K\xC3\xA4ufer 0070 zahlt", "70"}}));
    EXPECT_EQ(test::creditsColumnSum(all), 170);

    // Lines picked out of the log by the filter keep the source of their place in it; the
    // filter's text is told, and the table starts at the same row.
    LogLines shown;
    shown.append("K\xC3\xA4ufer 0070 zahlt");
    const std::vector<std::size_t> indexes = {2};
    // Index 2 maps the one shown line to the second source. Six amount rows, the blank row, the
    // header and that line make nine rows.
    const Rows filtered = readBack(
        logCsv({shown, &indexes, sources, 70, 50, "K\xC3\xA4ufer; \"0\"", "2024-05-01 14:04"}));
    ASSERT_EQ(filtered.size(), 9u);
    EXPECT_EQ(filtered[1], (std::vector<std::string>{"Filter:", "K\xC3\xA4ufer; \"0\""}));
    EXPECT_EQ(filtered[3], (std::vector<std::string>{"Einnahmen:", "70"}));
    EXPECT_EQ(filtered[7], (std::vector<std::string>{"Charakter", "Konto", "Zeile", "Credits"}));
    EXPECT_EQ(filtered[8], (std::vector<std::string>{"M\xC3\xBCller", "acc2",
                                                     "K\xC3\xA4ufer 0070 zahlt", "70"}));
    EXPECT_EQ(test::creditsColumnSum(filtered), 70);
}

}  // namespace
}  // namespace lw
