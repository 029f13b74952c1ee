#pragma once

#include <cstdio>
#include <filesystem>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace lw::test {

// Python's csv module is the independent reader of the CSV files. tools/install-deps installs
// python3 with the test tools; a Windows build running under Wine has none to call, so there the
// read-back tests are skipped (the CSV writer is the same code on every system).
#ifdef _WIN32
#define LW_SKIP_WITHOUT_PYTHON() GTEST_SKIP() << "no python3 beside a Windows build"
#else
#define LW_SKIP_WITHOUT_PYTHON() static_cast<void>(0)
#endif

// The rows of a CSV file as Python's csv module reads it (delimiter ";", the byte order mark
// dropped), field by field; nullopt when python3 could not be asked or failed.
inline std::optional<std::vector<std::vector<std::string>>> readCsvWithPython(
    const std::filesystem::path& file) {
    const std::string command = "python3 \"" LEDGERWICK_READ_CSV "\" \"" + file.string() + "\"";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return std::nullopt;
    }
    std::string out;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
        out.append(buffer, n);
    }
    if (pclose(pipe) != 0) {
        return std::nullopt;
    }
    std::vector<std::vector<std::string>> rows;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        std::vector<std::string> fields;
        std::istringstream hexFields(line);
        for (std::string hex; hexFields >> hex;) {
            std::string field;
            for (std::size_t i = 0; hex != "-" && i + 1 < hex.size(); i += 2) {
                field.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
            }
            fields.push_back(field);
        }
        rows.push_back(fields);
    }
    return rows;
}

// What a spreadsheet's SUM over the fourth column (Credits) of these rows gives: fields that
// are whole numbers count, text and empty fields do not.
inline long long creditsColumnSum(const std::vector<std::vector<std::string>>& rows) {
    long long sum = 0;
    for (const auto& row : rows) {
        if (row.size() < 4 || row[3].empty()) {
            continue;
        }
        std::size_t used = 0;
        try {
            const long long value = std::stoll(row[3], &used);
            if (used == row[3].size()) {
                sum += value;
            }
        } catch (const std::logic_error&) {
            // text such as the header's "Credits"
        }
    }
    return sum;
}

}  // namespace lw::test
