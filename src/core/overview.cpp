#include "core/overview.h"

#include <algorithm>

#include "core/amount_text.h"
#include "core/csv.h"
#include "core/find_files.h"
#include "core/log_lines.h"
#include "core/path.h"
#include "core/shop_log.h"
#include "core/text_encoding.h"

namespace lw {

namespace {

struct LogFigures {
    std::int64_t lines = 0;
    CreditSum credits;
};

LogFigures readFigures(const FileSystem& fs, std::string_view path) {
    LogLines lines;
    loadShopLog(fs, path, lines);
    return {static_cast<std::int64_t>(lines.size()), lines.credits()};
}

}  // namespace

std::optional<std::string> fileKey(const FileSystem& fs, std::string_view path) {
    const std::optional<FileStamp> stamp = fs.fileStamp(path);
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
    for (std::int32_t i = 0; i < charCount; ++i) {
        const std::string path = shopLogPath(aoDir, characters[static_cast<std::size_t>(i)]);
        std::optional<std::string> log;
        if (!aoDir.empty() && shopLogExists(fs, path)) {
            log = fs.resolve(path);
        }
        if (const auto key = log ? fileKey(fs, *log) : std::nullopt) {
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
    return std::string(foundPath.starts_with(aoDir_) ? foundPath.substr(aoDir_.size()) : foundPath);
}

std::string LogOwners::accountOf(std::string_view foundPath) const {
    // Prefs, account, character, file.
    const std::string below = otherLogName(foundPath);
    std::string_view rest = below;
    std::vector<std::string_view> parts;
    for (std::size_t at = rest.find(kSep); at != std::string_view::npos; at = rest.find(kSep)) {
        parts.push_back(rest.substr(0, at));
        rest.remove_prefix(at + 1);
    }
    return parts.size() == 3 ? std::string(parts[1]) : std::string();
}

Overview buildOverview(const FileSystem& fs, std::string_view aoDir,
                       const std::vector<TCharacter>& characters, std::int32_t charCount) {
    const LogOwners owners(fs, aoDir, characters, charCount);
    std::vector<std::string> found;
    if (!aoDir.empty()) {  // without a game folder there is nothing to search
        FindFiles(shopLogSearchPath(aoDir), found, fs);
    }

    Overview overview;
    overview.rows.resize(static_cast<std::size_t>(std::max(charCount, 0)));
    std::vector<bool> counted(overview.rows.size(), false);
    CreditSum all;
    std::vector<OverviewRow> others;
    for (const std::string& path : found) {
        const LogFigures figures = readFigures(fs, path);
        overview.lines += figures.lines;
        all.add(figures.credits);
        const std::optional<std::size_t> owner = owners.ownerOf(path);
        OverviewRow row;
        row.hasLog = true;
        row.lines = figures.lines;
        row.total = figures.credits.total();
        if (!owner) {
            row.name = owners.otherLogName(path);
            row.account = owners.accountOf(path);
            row.character = false;
            others.push_back(std::move(row));
        } else if (!counted[*owner]) {
            counted[*owner] = true;
            overview.rows[*owner] = std::move(row);
        }
    }
    overview.total = all.total();
    for (std::size_t i = 0; i < overview.rows.size(); ++i) {
        OverviewRow& row = overview.rows[i];
        const TCharacter& c = characters[i];
        if (!counted[i] && owners.logOf(i)) {
            // A log the search did not reach (a roster entry of an earlier game folder whose
            // folder exists here too, below a link already searched): read on its own.
            const LogFigures figures = readFigures(fs, *owners.logOf(i));
            row.lines = figures.lines;
            row.total = figures.credits.total();
            row.hasLog = true;
        }
        row.name = c.Name.empty() ? c.CharDir : c.Name;
        row.account = c.AccountDir;
        row.character = true;
    }
    for (OverviewRow& row : others) {
        overview.rows.push_back(std::move(row));
    }
    return overview;
}

std::string overviewCsv(const Overview& overview, std::int32_t percent) {
    CsvWriter csv;
    csv.row({"Charakter", "Konto", "Zeilen", "Einnahmen", "An die Org", "Gewinn"});
    const auto row = [&](std::string_view name, std::string_view account, std::int64_t lines,
                         std::int64_t total) {
        const auto amounts = plainAmounts(total, percent, "");
        csv.row({asUtf8(name), asUtf8(account), std::to_string(lines), amounts[0], amounts[1],
                 amounts[2]});
    };
    for (const OverviewRow& r : overview.rows) {
        row(r.name, r.account, r.lines, r.total);
    }
    row("Gesamt", "", overview.lines, overview.total);
    return csv.bytes();
}

}  // namespace lw
