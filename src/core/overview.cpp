/*
 * Builds the earnings overview. LogOwners maps each roster character's resolved shop log to a
 * fileKey. buildOverview counts each log found by the search once and gives it to its owner's row
 * or to a new row, then counts the roster logs the search missed. Every Overview::Log holds an
 * index into rows. Because of that, countRows rebuilds all row figures and "Gesamt" from logs
 * alone, and it must run after each change to logs, as followView does. overviewCsv then writes
 * the rows in any order the caller picks.
 */
#include "core/overview.h"

#include <algorithm>
#include <array>
#include <utility>

#include "core/amount_text.h"
#include "core/csv.h"
#include "core/log_lines.h"
#include "core/memory_budget.h"
#include "core/path.h"
#include "core/shop_log.h"
#include "core/text_encoding.h"

namespace lw {

namespace {

LogFigures readFigures(const FileSystem& fs, const std::string& path, const MemoryBudget& budget,
                       std::stop_token stop) {
    LogCount count = countShopLog(fs, path, budget, std::move(stop));
    return {path, count.lines, count.credits, std::move(count.unread)};
}

// Counts each row and "Gesamt" from the overview's logs.
void countRows(Overview& overview) {
    // Every row is reset first because countRows also runs again on an overview already counted
    // (followView). A row that has no log keeps zero lines and no error.
    for (OverviewRow& row : overview.rows) {
        row.lines = 0;
        row.total = 0;
        row.error.reset();
        row.unread.reset();
    }
    overview.lines = 0;
    overview.total = 0;
    for (const Overview::Log& log : overview.logs) {
        OverviewRow& row = overview.rows[log.row];
        const CreditSum& credits = log.figures.credits;
        row.lines = log.figures.lines;
        // A row shows only one of three things: unread wins over a failed sum, and a failed sum
        // wins over a total. total() is called on a failed sum only to catch the Error it throws,
        // and that message becomes the row's error.
        if (log.figures.unread) {
            row.unread = log.figures.unread;
        } else if (credits.failed()) {
            try {
                (void)credits.total();
            } catch (const Error& e) {
                row.error = e.what();
            }
        } else {
            row.total = credits.total();
            // Only logs the search found add to "Gesamt". Rows with an error or an unread log
            // never do.
            if (log.inTotal) {
                overview.lines += log.figures.lines;
                overview.total += row.total;
            }
        }
    }
}

}  // namespace

std::optional<std::string> fileKey(const FileSystem& fs, std::string_view path) {
    const std::optional<FileStamp> stamp = fs.fileStamp(path);
    // A device and node that are both zero are taken as no identity, and the entry key is used
    // instead. For example, device 2049 with node 77 gives a NUL followed by "2049:77".
    if (stamp && (stamp->device != 0 || stamp->node != 0)) {
        // No path holds a NUL, so this cannot be mistaken for an entry key.
        return std::string(1, '\0') + std::to_string(stamp->device) + ':' +
               std::to_string(stamp->node);
    }
    return stamp ? fs.entryKey(path) : std::nullopt;
}

LogOwners::LogOwners(const FileSystem& fs, std::string_view aoDir,
                     const std::vector<TCharacter>& characters, std::int32_t charCount)
    : fs_(fs), aoDir_(aoDir) {
    // characters must hold at least charCount entries. logs_ gets exactly one entry per index, so
    // logOf(i) is valid for every i below charCount; a negative charCount gives none.
    for (std::int32_t i = 0; i < charCount; ++i) {
        const std::string path = shopLogPath(aoDir, characters[static_cast<std::size_t>(i)]);
        std::optional<std::string> log;
        if (!aoDir.empty() && shopLogExists(fs, path)) {
            log = fs.resolve(path);
        }
        if (const auto key = log ? fileKey(fs, *log) : std::nullopt) {
            // emplace leaves an existing key alone, so when two characters lead to the same file,
            // the lower roster index keeps it.
            owners_.emplace(*key, static_cast<std::size_t>(i));  // the first holds it
        }
        logs_.push_back(std::move(log));
    }
}

std::optional<std::size_t> LogOwners::ownerOf(std::string_view foundPath) const {
    const std::optional<std::string> key = fileKey(fs_, foundPath);
    if (!key) {
        return std::nullopt;
    }
    const auto it = owners_.find(*key);
    return it != owners_.end() ? std::optional(it->second) : std::nullopt;
}

std::string LogOwners::otherLogName(std::string_view foundPath) const {
    // The prefix test is on the text of the path only; a path outside aoDir comes back whole.
    return std::string(foundPath.starts_with(aoDir_) ? foundPath.substr(aoDir_.size()) : foundPath);
}

std::string LogOwners::accountOf(std::string_view foundPath) const {
    // Prefs, account, character, file.
    const std::string below = otherLogName(foundPath);
    std::string_view rest = below;
    std::vector<std::string_view> parts;
    // The part after the last separator (the file name) is never pushed. For example, a path
    // reading Prefs, account, character, file gives three parts, and the account is returned; any
    // other depth gives an empty text.
    for (std::size_t at = rest.find(kSep); at != std::string_view::npos; at = rest.find(kSep)) {
        parts.push_back(rest.substr(0, at));
        rest.remove_prefix(at + 1);
    }
    return parts.size() == 3 ? std::string(parts[1]) : std::string();
}

Overview buildOverview(const FileSystem& fs, std::string_view aoDir,
                       const std::vector<TCharacter>& characters, std::int32_t charCount,
                       std::stop_token stop, const TextLookup& lookup) {
    Overview overview;
    overview.missingFolder = gameFolderMissing(fs, aoDir, lookup);
    const LogOwners owners(fs, aoDir, characters, charCount);
    std::vector<std::string> found;
    if (!aoDir.empty()) {  // without a game folder there is nothing to search
        found = findShopLogs(fs, aoDir);
    }
    // Each log is let go once it is counted: each may take what was free at the start.
    const MemoryBudget budget(fs);

    // A negative charCount counts as zero. Roster rows come first, so row i is roster index i,
    // which is what the owner indexes and logOf rely on.
    const std::size_t roster = static_cast<std::size_t>(std::max(charCount, 0));
    for (std::size_t i = 0; i < roster; ++i) {
        const TCharacter& c = characters[i];
        OverviewRow& row = overview.rows.emplace_back();
        row.name = c.Name.empty() ? c.CharDir : c.Name;
        row.account = c.AccountDir;
    }
    for (const std::string& path : found) {
        // A stop returns at once, before countRows, so the figures are not counted.
        if (stop.stop_requested()) {
            return overview;
        }
        Overview::Log log{readFigures(fs, path, budget, stop), fileKey(fs, path), 0, true};
        const std::optional<std::size_t> owner = owners.ownerOf(path);
        // When the owner's row already has a log (the same file reached again by another path),
        // this log gets a row of its own, so no row ever counts two logs.
        if (owner && !overview.rows[*owner].hasLog) {
            log.row = *owner;
        } else {
            log.row = overview.rows.size();
            OverviewRow& row = overview.rows.emplace_back();
            row.name = owners.otherLogName(path);
            row.account = owners.accountOf(path);
            row.character = false;
        }
        overview.rows[log.row].hasLog = true;
        overview.logs.push_back(std::move(log));
    }
    for (std::size_t i = 0; i < roster; ++i) {
        // The log is read from the path resolved for the character. inTotal is false, so its row
        // shows it but "Gesamt" does not count it.
        if (!overview.rows[i].hasLog && owners.logOf(i)) {
            // A log the search did not reach (a roster entry of an earlier game folder whose
            // folder exists here too, below a link already searched): read on its own.
            const std::string& path = *owners.logOf(i);
            overview.logs.push_back(
                {readFigures(fs, path, budget, stop), fileKey(fs, path), i, false});
            overview.rows[i].hasLog = true;
        }
    }
    countRows(overview);
    return overview;
}

// Every log in view is matched before anything is written, so a failed match returns false with
// the overview unchanged. A path with no file has no key and matches nothing; when two logs share
// a key, the first one is taken.
bool followView(Overview& overview, const FileSystem& fs, const std::vector<LogFigures>& inView) {
    std::vector<std::pair<std::size_t, const LogFigures*>> taken;
    for (const LogFigures& figures : inView) {
        const std::optional<std::string> key = fileKey(fs, figures.path);
        const auto log = std::find_if(overview.logs.begin(), overview.logs.end(),
                                      [&](const Overview::Log& l) { return key && l.key == key; });
        if (log == overview.logs.end()) {
            return false;
        }
        taken.emplace_back(static_cast<std::size_t>(log - overview.logs.begin()), &figures);
    }
    for (const auto& [index, figures] : taken) {
        // Only the counted figures are replaced; the path, key, row and inTotal stay as built.
        overview.logs[index].figures.lines = figures->lines;
        overview.logs[index].figures.credits = figures->credits;
        overview.logs[index].figures.unread = figures->unread;
    }
    countRows(overview);
    return true;
}

std::string overviewCsv(const Overview& overview, std::int32_t percent,
                        const std::vector<std::size_t>& order, const TextLookup& lookup) {
    CsvWriter csv;
    csv.row({lookup("Overview", LW_TR_NOOP("Overview", "Charakter")),
             lookup("Overview", LW_TR_NOOP("Overview", "Konto")),
             lookup("Overview", LW_TR_NOOP("Overview", "Zeilen")),
             lookup("Overview", LW_TR_NOOP("Overview", "Einnahmen")),
             lookup("Overview", LW_TR_NOOP("Overview", "An die Org")),
             lookup("Overview", LW_TR_NOOP("Overview", "Gewinn"))});
    // Without a total, the three amount cells stay empty strings, but the lines are still written.
    const auto row = [&](std::string_view name, std::string_view account, std::int64_t lines,
                         std::optional<std::int64_t> total) {
        const auto amounts =
            total ? plainAmounts(*total, percent, "") : std::array<std::string, 3>{};
        csv.row({asUtf8(name), asUtf8(account), std::to_string(lines), amounts[0], amounts[1],
                 amounts[2]});
    };
    const bool known = !overview.missingFolder;
    // order holds row indexes; at() throws std::out_of_range for an index past the rows.
    for (std::size_t i = 0; i < (order.empty() ? overview.rows.size() : order.size()); ++i) {
        const OverviewRow& r = overview.rows.at(order.empty() ? i : order[i]);
        row(r.name, r.account, r.lines,
            known && r.summed() ? std::optional(r.total) : std::nullopt);
    }
    // The total row has an empty account, and its amounts are empty whenever the game folder is
    // missing.
    row(lookup("Overview", LW_TR_NOOP("Overview", "Gesamt")), "", overview.lines,
        known ? std::optional(overview.total) : std::nullopt);
    return csv.bytes();
}

}  // namespace lw
