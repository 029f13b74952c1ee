#pragma once

#include <cstdint>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/file_system.h"
#include "core/followed_logs.h"
#include "core/roster.h"
#include "core/translatable.h"

namespace lw {

// A text that two paths share exactly when they lead to the same file: the file's identity
// (device and inode; on Windows volume serial and file index), or, where the file system cannot
// tell it, the entry key (FileSystem::entryKey). So letter case, links and other spellings of
// the path do not matter. nullopt when there is no file at the path.
std::optional<std::string> fileKey(const FileSystem& fs, std::string_view path);

// Which roster character a shop log found below the game's Prefs folder belongs to: the one
// whose click shows that file (its log path leads to it and passes the shop log existence
// test), whichever path the search reached it by (fileKey).
class LogOwners {
  public:
    LogOwners(const FileSystem& fs, std::string_view aoDir,
              const std::vector<TCharacter>& characters, std::int32_t charCount);

    // The roster index of the character the log at `foundPath` belongs to, or nullopt.
    std::optional<std::size_t> ownerOf(std::string_view foundPath) const;

    // The resolved log path of roster entry i, or nullopt when it has no shop log.
    const std::optional<std::string>& logOf(std::size_t i) const { return logs_[i]; }

    // Where a log that belongs to no character is shown from: its path below the game folder.
    std::string otherLogName(std::string_view foundPath) const;

    // The account folder a log lies in: the first folder below Prefs when the log lies two
    // folders down, else empty.
    std::string accountOf(std::string_view foundPath) const;

  private:
    const FileSystem& fs_;
    std::string aoDir_;
    std::vector<std::optional<std::string>> logs_;
    std::unordered_map<std::string, std::size_t> owners_;
};

// One row of the overview: a roster character or a shop log that belongs to none.
struct OverviewRow {
    std::string name;  // the character's list entry text, or the log's path below the game folder
    std::string account;  // AccountDir, or the account folder the other log lies in
    bool character = true;
    bool hasLog = false;
    std::int64_t lines = 0;
    std::int64_t total = 0;  // the sum of the credits of its lines, where one could be formed
    // Why no sum could be formed: the error of the first run of digits too large for a sum in
    // its log ("'...' is not a valid integer value"). "Gesamt" leaves the row out then.
    std::optional<std::string> error;
    // Why its log was left unread (too big for the memory free, tooBigText): its lines and sum
    // are not known, and "Gesamt" leaves the row out.
    std::optional<std::string> unread;

    // Whether its amounts are known: it has neither an error nor a log left unread.
    bool summed() const { return !error && !unread; }
};

// What every character earned: a row per roster entry, in roster order, then a row per shop log
// below Prefs that belongs to no character (such as one in a "Char0" folder), in search order;
// and "Gesamt": the lines and the total of every shop log below Prefs, which is what "Alle"
// shows, but for the rows whose sum could not be formed.
struct Overview {
    std::vector<OverviewRow> rows;
    std::int64_t lines = 0;
    std::int64_t total = 0;
    // While the game folder cannot be found, the line that says so (gameFolderMissing): nothing
    // could be read, and no amount is known.
    std::optional<std::string> missingFolder;

    // A log the overview read: what it holds and which row it counts for.
    struct Log {
        LogFigures figures;
        std::optional<std::string> key;  // fileKey of its path
        std::size_t row = 0;
        bool inTotal = true;  // found by the search (a log "Alle" shows), so "Gesamt" counts it
    };
    // Every log read: those the search found, in search order, then those read for a
    // character alone (a log the search did not reach).
    std::vector<Log> logs;
};

// Builds the overview, reading each shop log once (findShopLogs, then the roster's logs that
// the search did not reach). A character's row counts what a click on it shows: nothing when it
// has no shop log. A log that holds a run of digits too large for a sum gives its row that
// error, and "Gesamt" leaves it out; so does a log too big for the memory free when the build
// began (countShopLog), which is left unread. Throws Error "Cannot open file ..." at a log that
// cannot be read. When `stop` is requested it ends early, with an overview that means nothing.
// The line of a missing game folder is in the language of `lookup`.
Overview buildOverview(const FileSystem& fs, std::string_view aoDir,
                       const std::vector<TCharacter>& characters, std::int32_t charCount,
                       std::stop_token stop = {}, const TextLookup& lookup = germanText);

// Takes what the lines in view hold of the logs in view (FollowedLogs::figures) in place of what
// was read of those logs, so that their rows and "Gesamt" count the lines the view counts, a
// line still without its end left out as there. False, with the overview as it was, when a log
// in view is none of the overview's (one that appeared since it was built).
bool followView(Overview& overview, const FileSystem& fs, const std::vector<LogFigures>& inView);

// The overview as CSV (csv.h): the columns Charakter, Konto, Zeilen, Einnahmen, An die Org,
// Gewinn, a row per overview row, in the order of the row indexes `order` (every row once, as a
// table sorted by the user shows them; empty: in the overview's order), and last the total
// "Gesamt"; amounts as plain whole numbers at the tax rate, left empty where they are not known
// (a row's error, a missing game folder).
// The headers and "Gesamt" are in the language of `lookup`.
std::string overviewCsv(const Overview& overview, std::int32_t percent,
                        const std::vector<std::size_t>& order = {},
                        const TextLookup& lookup = germanText);

}  // namespace lw
