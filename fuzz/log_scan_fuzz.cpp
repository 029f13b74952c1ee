// The one-pass reader of shop logs (LogScanner, and LogLines::appendFile built on it) against a
// plain reference that does each step on its own: split the bytes at line ends (a NUL ends the
// text; CR LF, CR and LF each end a line; a break at the very end adds no line), cut every
// "<div indent=wrapped>" and then every "</div>" out of each line, take the first run of
// digits of each cleaned line and sum their values up to the first run that is too large.
// Compared: the lines, each line's run, the cleaned text the reader leaves in the buffer, the
// UTF-8 verdict, and the lines' sum or its error. The lines are also read in pieces of a size the
// input picks, which must give the same.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "core/error.h"
#include "core/log_lines.h"
#include "core/log_scan.h"
#include "core/text_encoding.h"
#include "fuzz_input.h"
#include "support/piece_file_system.h"

namespace {

std::vector<std::string> referenceLines(std::string_view bytes) {
    bytes = bytes.substr(0, bytes.find('\0'));
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        const std::size_t end = std::min(bytes.find('\r', start), bytes.find('\n', start));
        if (end == std::string_view::npos) {
            lines.emplace_back(bytes.substr(start));
            break;
        }
        lines.emplace_back(bytes.substr(start, end - start));
        start = end + (bytes.substr(end, 2) == "\r\n" ? 2 : 1);
    }
    return lines;
}

std::string withoutTag(std::string_view line, std::string_view tag) {
    std::string out;
    for (std::size_t i = 0; i < line.size();) {
        if (line.substr(i, tag.size()) == tag) {
            i += tag.size();
        } else {
            out += line[i++];
        }
    }
    return out;
}

std::string firstRun(std::string_view line) {
    const std::size_t first = line.find_first_of("0123456789");
    if (first == std::string_view::npos) {
        return {};
    }
    return std::string(line.substr(first, line.find_first_not_of("0123456789", first) - first));
}

using Sum = std::variant<std::int64_t, std::string>;  // the total, or the error's message

Sum referenceSum(const std::vector<std::string>& runs) {
    std::int64_t total = 0;
    for (const std::string& run : runs) {
        const std::string significant =
            run.substr(std::min(run.find_first_not_of('0'), run.size()));
        if (significant.size() > 10 || (significant.size() == 10 && significant > "2147483647")) {
            return lw::fuzz::notAnIntegerMessage(run);
        }
        total += significant.empty() ? 0 : std::stoll(significant);
    }
    return total;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> lines;
    std::vector<std::string> runs;
    std::string joined;
    for (const std::string& raw : referenceLines(bytes)) {
        lines.push_back(withoutTag(withoutTag(raw, "<div indent=wrapped>"), "</div>"));
        runs.push_back(firstRun(lines.back()));
        joined += (joined.empty() && lines.size() == 1 ? "" : "\n") + lines.back();
    }

    // The scanner alone, in a buffer of exactly the input's size, so that the sanitizer sees
    // every read and write past its end.
    std::vector<char> buffer(bytes.begin(), bytes.end());
    lw::LogScanner scanner(buffer.data(), buffer.size());
    std::size_t count = 0;
    while (const auto line = scanner.next()) {
        lw::fuzz::check(count < lines.size(), "the reader gives too many lines", bytes);
        lw::fuzz::check(line->text == lines[count], "a cleaned line differs", bytes);
        lw::fuzz::check(line->digits == runs[count], "a line's run of digits differs", bytes);
        ++count;
    }
    lw::fuzz::check(count == lines.size(), "the reader gives too few lines", bytes);
    lw::fuzz::check(std::string_view(buffer.data(), scanner.cleanedSize()) == joined,
                    "the cleaned text differs", bytes);
    const std::size_t textSize = std::min(bytes.find('\0'), bytes.size());
    lw::fuzz::check(scanner.utf8() == lw::isValidUtf8(bytes.substr(0, textSize)),
                    "the UTF-8 verdict differs", bytes);
    lw::fuzz::check(scanner.textSize() == textSize, "the text's size differs", bytes);

    // The lines as the view holds them, after a line of their own, and their kept sum.
    lw::LogLines view;
    view.append("before 1");
    std::size_t viewTextSize = 1;
    view.appendFile(std::string(bytes), {}, &viewTextSize);
    lw::fuzz::check(viewTextSize == textSize, "appendFile's text size", bytes);
    lw::fuzz::check(view.size() == lines.size() + 1, "appendFile's line count", bytes);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        lw::fuzz::check(view[i + 1] == lines[i], "appendFile's line", bytes);
    }

    lw::LogLines pieces;
    pieces.append("before 1");
    std::size_t piecesTextSize = 1;
    const std::size_t piece = size == 0 ? 1 : 1 + data[size - 1] % 32;
    pieces.appendFile(lw::test::PieceFileSystem(std::string(bytes), piece), "log", {},
                      &piecesTextSize);
    lw::fuzz::check(piecesTextSize == textSize, "a read in pieces: text size", bytes);
    lw::fuzz::check(pieces.size() == view.size(), "a read in pieces: line count", bytes);
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        lw::fuzz::check(pieces[i] == view[i], "a read in pieces: line", bytes);
    }
    runs.insert(runs.begin(), "1");
    Sum sum;
    try {
        sum = view.credits().total();
    } catch (const lw::Error& e) {
        sum = std::string(e.what());
    }
    lw::fuzz::check(sum == referenceSum(runs), "the kept sum differs", bytes);
    return 0;
}
