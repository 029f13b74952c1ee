/*
 * Turns the lines of the log view into a CSV export and names where each line came from.
 * lineSourcesOf pairs each read path with its first line and labels it by its roster character, or
 * by the path and account the owners give for a log of no character. logCsv writes the summary
 * rows, then walks the lines stretch by stretch, finding each line's source by binary search, so
 * `sources` must ascend by firstLine.
 */
#include "core/log_export.h"

#include <algorithm>

#include "core/amount_text.h"
#include "core/csv.h"
#include "core/text_encoding.h"

namespace lw {

std::vector<LineSource> lineSourcesOf(const LogOwners& owners,
                                      const std::vector<std::string>& paths,
                                      const std::vector<std::size_t>& firstLines,
                                      const std::vector<TCharacter>& characters) {
    std::vector<LineSource> sources;
    // Stops at the shorter of paths and firstLines, so an unpaired entry is left out.
    for (std::size_t i = 0; i < paths.size() && i < firstLines.size(); ++i) {
        if (const auto owner = owners.ownerOf(paths[i])) {
            const TCharacter& c = characters[*owner];
            // A character with an empty Name is labelled by its CharDir.
            sources.push_back({firstLines[i], c.Name.empty() ? c.CharDir : c.Name, c.AccountDir});
        } else {
            sources.push_back(
                {firstLines[i], owners.otherLogName(paths[i]), owners.accountOf(paths[i])});
        }
    }
    return sources;
}

std::string logCsv(const LogExport& what, const TextLookup& lookup) {
    CsvWriter csv;
    const auto amounts = plainAmounts(what.total, what.percent, "");
    csv.row({lookup("LogExport", LW_TR_NOOP("LogExport", "Exportiert:")), what.time});
    csv.row({lookup("LogExport", LW_TR_NOOP("LogExport", "Filter:")), what.filter});
    csv.row({lookup("LogExport", LW_TR_NOOP("LogExport", "Orgsteuer:")),
             std::to_string(what.percent), "%"});
    csv.row({lookup("LogExport", LW_TR_NOOP("LogExport", "Einnahmen:")), amounts[0]});
    csv.row({lookup("LogExport", LW_TR_NOOP("LogExport", "An die Org gehen:")), amounts[1]});
    csv.row({lookup("LogExport", LW_TR_NOOP("LogExport", "Gewinn:")), amounts[2]});
    csv.row({});
    csv.row({lookup("LogExport", LW_TR_NOOP("LogExport", "Charakter")),
             lookup("LogExport", LW_TR_NOOP("LogExport", "Konto")),
             lookup("LogExport", LW_TR_NOOP("LogExport", "Zeile")),
             lookup("LogExport", LW_TR_NOOP("LogExport", "Credits"))});
    const LogLines& lines = what.lines;
    std::size_t i = 0;
    const auto writeLine = [&](std::string_view line, bool utf8) {
        // The lambda is called once per line in order, so `i` is the line's index in the view;
        // logIndexes maps it to its index in the log.
        const std::size_t logIndex = what.logIndexes ? (*what.logIndexes)[i] : i;
        const auto after =
            std::upper_bound(what.sources.begin(), what.sources.end(), logIndex,
                             [](std::size_t l, const LineSource& s) { return l < s.firstLine; });
        static const LineSource kNone;
        // A line before every source's start gets an empty character and account.
        const LineSource& source = after == what.sources.begin() ? kNone : *std::prev(after);
        std::string credits;
        if (const auto value = creditValue(line)) {
            credits = std::to_string(*value);
        }
        csv.row({asUtf8(source.character), asUtf8(source.account),
                 utf8 ? std::string(line) : windows1252ToUtf8(line), credits});
        ++i;
    };
    if (!lines.empty()) {
        // The lines are walked in stretches, not looked up one by one.
        const std::size_t last = lines.size() - 1;
        lines.forEachStretch(
            {0, 0}, {last, lines[last].size()}, [&](std::string_view stretch, bool utf8) {
                std::size_t start = 0;
                for (std::size_t end = stretch.find('\n'); end != std::string_view::npos;
                     end = stretch.find('\n', start)) {
                    writeLine(stretch.substr(start, end - start), utf8);
                    start = end + 1;
                }
                // The text after a stretch's last line break is written as a line of its own.
                writeLine(stretch.substr(start), utf8);
            });
    }
    return csv.bytes();
}

}  // namespace lw
