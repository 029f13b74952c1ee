#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/log_lines.h"
#include "core/overview.h"
#include "core/translatable.h"

namespace lw {

// Where lines of the log in view came from: the character (its list entry text, or the path of
// a log that belongs to none) and the account, from line `firstLine` of the log on.
struct LineSource {
    std::size_t firstLine = 0;
    std::string character;
    std::string account;
};

// The sources of a log read from `paths`, path i from line firstLines[i] on: the roster
// character it belongs to (its list entry text and AccountDir), or, for a log of no character,
// its path below the game folder and the account folder it lies in.
std::vector<LineSource> lineSourcesOf(const LogOwners& owners,
                                      const std::vector<std::string>& paths,
                                      const std::vector<std::size_t>& firstLines,
                                      const std::vector<TCharacter>& characters);

// What the export of the log view writes.
struct LogExport {
    const LogLines& lines;                       // the lines of the log in view
    const std::vector<std::size_t>* logIndexes;  // their indexes in the log; null: the same
    const std::vector<LineSource>& sources;      // by ascending firstLine, the first at 0
    std::int64_t total;                          // the sum the amounts show
    std::int32_t percent;
    std::string_view filter;  // the filter's text (UTF-8); empty when none is set
    std::string_view time;    // when the export was made, as it is to be written
};

// The lines in view as CSV (csv.h), in two blocks. First what they add up to, a label and its
// value a row: "Exportiert:" the time, "Filter:" the filter's text, "Orgsteuer:" the rate and
// "%", then "Einnahmen:", "An die Org gehen:" and "Gewinn:" with the amounts as plain whole
// numbers; then an empty row. Then the table: the columns Charakter, Konto, Zeile, Credits and a
// row per line with its credit value (empty where it has none), to the end of the file. So the
// Credits column holds the sales alone and sums to the income, and the table starts at the same
// row whatever the filter. Text is written as UTF-8 whatever the log's encoding. Throws Error
// for a run of digits too large, as the sums do.
// The headers are in the language of `lookup`.
std::string logCsv(const LogExport& what, const TextLookup& lookup = germanText);

}  // namespace lw
