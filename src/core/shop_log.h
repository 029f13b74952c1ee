#pragma once

#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "core/file_system.h"
#include "core/followed_logs.h"
#include "core/log_lines.h"

namespace lw {

// Whether a shop log exists at the path: a file (not a folder) whose last-change year in local
// time lies in 1980..2107.
bool shopLogExists(const FileSystem& fs, std::string_view path);

// The line the view shows for a character without a shop log.
std::string nothingSoldLine(std::string_view entryText);

// The line the view shows in place of shop logs while the game folder cannot be found (removed,
// renamed, on a drive that is not there): "Das Anarchy Online Verzeichnis <aoDir> wurde nicht
// gefunden", or, when the folder is there but its Prefs folder is not, "Im Anarchy Online
// Verzeichnis <aoDir> wurde der Ordner Prefs nicht gefunden". nullopt while Prefs is there,
// and while no game folder is known (aoDir empty).
std::optional<std::string> gameFolderMissing(const FileSystem& fs, std::string_view aoDir);

// Reads the shop log at the path and appends its cleaned lines to `lines`.
// Throws Error "Cannot open file ..." when it cannot be read.
void loadShopLog(const FileSystem& fs, std::string_view path, LogLines& lines);

// Reads the shop logs at the paths, in that order, and returns their cleaned lines, one file
// after the other; with `followed`, follows each log read there, so that what is appended to it
// later can be read alone. Throws Error "Cannot open file ..." at the first file that cannot be
// read; nothing is returned then. When `stop` is requested it ends early, with some of the
// lines; the one who asked it to stop has no use for them. `firstLines`, when given, gets for
// each path read the index of its first line (the lines of path i are those up to the next's).
LogLines loadShopLogs(const FileSystem& fs, const std::vector<std::string>& paths,
                      std::stop_token stop = {}, FollowedLogs* followed = nullptr,
                      std::vector<std::size_t>* firstLines = nullptr);

// The folders where the game folder or its Prefs folder can go or come back: the folder that
// holds the game folder (none for one at the top of a drive), the game folder and Prefs, last,
// in the game directory's spelling.
std::vector<std::string> gameFolderChain(std::string_view aoDir);

// Reads every shop log below aoDir + "Prefs\" in search order and returns their cleaned lines,
// one file after the other. Throws Error "Cannot open file ..." at the first file that cannot
// be read; nothing is returned then.
LogLines loadAllShopLogs(const FileSystem& fs, std::string_view aoDir);

}  // namespace lw
