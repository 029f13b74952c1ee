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

TEST(Csv, LogExportWritesEachLineWithItsCharacterAndCreditsThenTheAmounts) {
    LW_SKIP_WITHOUT_PYTHON();
    LogLines log;
    log.appendFile("Sold \"Nano\" for 100; thanks\r\nno sale\r\n");
    log.appendFile("K\xE4ufer 0070 zahlt\r\n");  // Windows-1252
    const std::vector<LineSource> sources = {{0, "Seller", "acc;1"}, {2, "M\xC3\xBCller", "acc2"}};
    const std::string all = logCsv({log, nullptr, sources, true, log.credits().total(), 10});
    EXPECT_EQ(readBack(all), (Rows{{"Charakter", "Konto", "Zeile", "Credits"},
                                   {"Seller", "acc;1", "Sold \"Nano\" for 100; thanks", "100"},
                                   {"Seller", "acc;1", "no sale", ""},
                                   {"M\xC3\xBCller", "acc2", "K\xC3\xA4ufer 0070 zahlt", "70"},
                                   {"Einnahmen:", "", "", "170"},
                                   {"An die Org gehen:", "", "", "17"},
                                   {"Gewinn:", "", "", "153"}}));

    // Lines picked out of the log keep the source of their place in it; a view without a log
    // (the line of a character without a shop log) has no credits.
    LogLines shown;
    shown.append("K\xC3\xA4ufer 0070 zahlt");
    const std::vector<std::size_t> indexes = {2};
    EXPECT_EQ(
        readBack(logCsv({shown, &indexes, sources, true, 70, 50}))[1],
        (std::vector<std::string>{"M\xC3\xBCller", "acc2", "K\xC3\xA4ufer 0070 zahlt", "70"}));
    LogLines message;
    message.append("Der Char Char123 hat nichts verkauft");
    EXPECT_EQ(readBack(logCsv({message, nullptr, {{0, "Char123", "acc"}}, false, 0, 0})),
              (Rows{{"Charakter", "Konto", "Zeile", "Credits"},
                    {"Char123", "acc", "Der Char Char123 hat nichts verkauft", ""},
                    {"Einnahmen:", "", "", "0"},
                    {"An die Org gehen:", "", "", "0"},
                    {"Gewinn:", "", "", "0"}}));
}

}  // namespace
}  // namespace lw
