#pragma once

#include <cstdint>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "core/file_system.h"
#include "core/followed_logs.h"
#include "core/log_lines.h"
#include "core/memory_budget.h"
#include "core/translatable.h"

namespace lw {

// Whether a shop log exists at the path: a regular file (links followed; not a folder, device,
// FIFO or socket) that does not lie on a pseudo file system of the kernel (/proc, /sys, /dev,
// whose files may read without end or tell sizes of terabytes) and whose last-change year in
// local time lies in 1980..2107. Every place that asks whether a character has a shop log asks
// this.
bool shopLogExists(const FileSystem& fs, std::string_view path);

// The shop logs below aoDir + "Prefs\" that "Alle" shows, in search order (FindFiles): every
// file of that name but those that are no regular file or lie on a pseudo file system, which
// shopLogExists does not count either. A log that went after the search found it stays, and
// its read fails as that of any log that cannot be read.
std::vector<std::string> findShopLogs(const FileSystem& fs, std::string_view aoDir);

// Drops from `found` the files that are no regular file or lie on a pseudo file system, as
// findShopLogs does; the others keep their order.
void keepShopLogFiles(const FileSystem& fs, std::vector<std::string>& found);

// Whether the path leads to an entry that is no shop log file: no regular file, or one on a
// pseudo file system. A path that leads nowhere is not one (it may be a log that went).
bool isNoShopLogFile(const FileSystem& fs, std::string_view path);

// The line the view shows for a character without a shop log: "Der Char <entryText> hat nichts
// verkauft", in the language of `lookup`.
std::string nothingSoldLine(std::string_view entryText, const TextLookup& lookup = germanText);

// The line the view shows in place of shop logs while the game folder cannot be found (removed,
// renamed, on a drive that is not there): "Das Anarchy Online Verzeichnis <aoDir> wurde nicht
// gefunden", or, when the folder is there but its Prefs folder is not, "Im Anarchy Online
// Verzeichnis <aoDir> wurde der Ordner Prefs nicht gefunden". nullopt while Prefs is there,
// and while no game folder is known (aoDir empty). In the language of `lookup`.
std::optional<std::string> gameFolderMissing(const FileSystem& fs, std::string_view aoDir,
                                             const TextLookup& lookup = germanText);

// Reads the shop log at the path and appends its cleaned lines to `lines`.
// Throws Error "Cannot open file ..." when it cannot be read.
void loadShopLog(const FileSystem& fs, std::string_view path, LogLines& lines);

// Reads the shop logs at the paths, in that order, and returns their cleaned lines, one file
// after the other; with `followed`, follows each log read there, so that what is appended to it
// later can be read alone. A log too big for the memory free (MemoryBudget, one for all the
// paths) is left unread: none of its lines are there, and its tail in `followed` tells why
// (LogTail::unread); so is one that the memory ran out for while it was read. Throws Error
// "Cannot open file ..." at the first file that cannot be read; nothing is returned then. When
// `stop` is requested it ends early, with some of the lines; the one who asked it to stop has
// no use for them. `firstLines`, when given, gets for each path read the index of its first
// line (the lines of path i are those up to the next's).
LogLines loadShopLogs(const FileSystem& fs, const std::vector<std::string>& paths,
                      std::stop_token stop = {}, FollowedLogs* followed = nullptr,
                      std::vector<std::size_t>* firstLines = nullptr);

// What one shop log holds, for the overview: its lines and the sum of their credits, or, when
// it is too big for the memory that `budget` has left, nullopt with why in `unread`
// (tooBigText). Takes nothing from the budget: the lines are let go at once. When `stop` is
// requested it ends early, with a count that means nothing. Throws Error "Cannot open file ..."
// when the log cannot be read.
struct LogCount {
    std::int64_t lines = 0;
    CreditSum credits;
    std::optional<std::string> unread;
};
LogCount countShopLog(const FileSystem& fs, const std::string& path, const MemoryBudget& budget,
                      std::stop_token stop = {});

// The folders where the game folder or its Prefs folder can go or come back: the folder that
// holds the game folder (none for one at the top of a drive), the game folder and Prefs, last,
// in the game directory's spelling.
std::vector<std::string> gameFolderChain(std::string_view aoDir);

// Reads every shop log of findShopLogs, in that order, as loadShopLogs does, and returns their
// cleaned lines, one file after the other. Throws Error "Cannot open file ..." at the first file
// that cannot be read; nothing is returned then.
LogLines loadAllShopLogs(const FileSystem& fs, std::string_view aoDir);

}  // namespace lw
