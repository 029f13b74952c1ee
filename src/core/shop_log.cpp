/*
 * Finds, checks and reads the game's shop logs, and builds the lines shown when there are none or
 * the game folder is gone. findShopLogs searches below the game folder and filters the hits with
 * isNoShopLogFile. loadShopLogs reads the paths one by one into a single LogLines, drawing each
 * file's size from one MemoryBudget and, when asked, registering one LogTail per file in
 * FollowedLogs. countShopLog reads one log only to count it, checking the budget without drawing
 * from it. gameFolderMissing tests the folders that gameFolderChain lists, Prefs first.
 */
#include "core/shop_log.h"

#include <functional>
#include <new>
#include <optional>
#include <utility>

#include "core/find_files.h"
#include "core/path.h"
#include "core/roster.h"

namespace lw {

bool shopLogExists(const FileSystem& fs, std::string_view path) {
    const auto year = fs.lastWriteYear(path);
    // A missing time or a year outside 1980..2107 means no log, before the path is resolved at
    // all.
    if (!year || *year < 1980 || *year > 2107) {
        return false;
    }
    const auto disk = fs.resolve(path);
    // A path that resolves nowhere is no log here, while isNoShopLogFile keeps such a path.
    return disk && !fs.onPseudoFileSystem(*disk);
}

std::vector<std::string> findShopLogs(const FileSystem& fs, std::string_view aoDir) {
    std::vector<std::string> found;
    FindFiles(shopLogSearchPath(aoDir), found, fs);
    keepShopLogFiles(fs, found);
    return found;
}

void keepShopLogFiles(const FileSystem& fs, std::vector<std::string>& found) {
    std::erase_if(found, [&](const std::string& path) { return isNoShopLogFile(fs, path); });
}

bool isNoShopLogFile(const FileSystem& fs, std::string_view path) {
    const auto disk = fs.resolve(path);
    // Only a resolved entry can be dropped, when it has no file stamp or lies on a pseudo file
    // system; an unresolved path gives false and stays in the list.
    return disk && (!fs.fileStamp(*disk) || fs.onPseudoFileSystem(*disk));
}

std::string nothingSoldLine(std::string_view entryText, const TextLookup& lookup) {
    // The pattern is looked up under the "ShopLog" context, so a translation can replace the
    // German text; fillPattern puts entryText at %1.
    return fillPattern(lookup("ShopLog", LW_TR_NOOP("ShopLog", "Der Char %1 hat nichts verkauft")),
                       {entryText});
}

std::optional<std::string> gameFolderMissing(const FileSystem& fs, std::string_view aoDir,
                                             const TextLookup& lookup) {
    // The chain has two entries for a game folder at the top of a drive and three otherwise; in
    // both, back() is Prefs and the entry before it is the game folder.
    const std::vector<std::string> chain = gameFolderChain(aoDir);
    if (aoDir.empty() || fs.isDirectory(chain.back())) {
        return std::nullopt;
    }
    // The game folder itself is missing: the first message; otherwise only Prefs is missing.
    if (!fs.isDirectory(chain[chain.size() - 2])) {
        return fillPattern(lookup("ShopLog", LW_TR_NOOP("ShopLog",
                                                        "Das Anarchy Online Verzeichnis "
                                                        "%1 wurde nicht gefunden")),
                           {aoDir});
    }
    return fillPattern(lookup("ShopLog", LW_TR_NOOP("ShopLog",
                                                    "Im Anarchy Online Verzeichnis %1 "
                                                    "wurde der Ordner Prefs nicht "
                                                    "gefunden")),
                       {aoDir});
}

void loadShopLog(const FileSystem& fs, std::string_view path, LogLines& lines) {
    lines.appendFile(fs, path);
}

LogLines loadShopLogs(const FileSystem& fs, const std::vector<std::string>& paths,
                      std::stop_token stop, FollowedLogs* followed,
                      std::vector<std::size_t>* firstLines) {
    LogLines lines;
    MemoryBudget budget(fs);
    for (const std::string& path : paths) {
        // Recorded before the stop check, so each path the loop reaches gets the line count from
        // before its file.
        if (firstLines) {
            firstLines->push_back(lines.size());
        }
        if (stop.stop_requested()) {
            break;
        }
        // Taken before the read: a file replaced meanwhile then shows as replaced later on.
        const std::optional<FileStamp> stamp = fs.fileStamp(path);
        // Without a stamp the file is checked against the budget as empty.
        const std::uint64_t size = stamp ? stamp->size : 0;
        std::optional<LogTail> tail;
        std::function<void(std::string_view)> read;
        if (followed) {
            tail.emplace(path, stamp.value_or(FileStamp{}));
            // Each chunk appendFile reads is also handed to the tail; without `followed`, `read`
            // stays empty.
            read = [&tail](std::string_view bytes) { tail->readMore(bytes); };
        }
        const std::size_t before = lines.size();
        std::size_t textSize = 0;
        std::optional<std::string> unread;
        // The size is drawn before any byte is read, from the one budget that all paths share, so
        // an earlier large log leaves less for the later ones.
        if (!budget.take(size)) {
            unread = tooBigText(path, size, budget.left());
        } else {
            try {
                // A false return ends the whole load at once, and this file's tail is not added to
                // `followed`.
                if (!lines.appendFile(fs, path, stop, &textSize, read)) {
                    break;
                }
            } catch (const std::bad_alloc&) {
                unread = tooBigText(path, size, std::nullopt);  // the lines are as they were
            }
        }
        if (!tail) {
            continue;
        }
        if (unread) {
            // A fresh tail replaces the one that a read broken by bad_alloc may already have fed.
            tail.emplace(path, stamp.value_or(FileStamp{}));
            tail->leaveUnread(std::move(*unread));
        } else {
            // True when the file added no lines or all the lines it added are UTF-8.
            tail->textRead(textSize, lines.size() == before || lines.isUtf8(before));
        }
        // An unread file adds 0 lines, since its lines stay as they were.
        followed->add(std::move(*tail), lines.size() - before);
    }
    return lines;
}

LogCount countShopLog(const FileSystem& fs, const std::string& path, const MemoryBudget& budget,
                      std::stop_token stop) {
    const std::uint64_t size = fs.fileSize(path).value_or(0);
    // Only a check: the lines below are freed when this returns, so nothing is drawn from the
    // budget.
    if (!budget.fits(size)) {
        return {0, {}, tooBigText(path, size, budget.left())};
    }
    LogLines lines;
    try {
        lines.appendFile(fs, path, std::move(stop));
    } catch (const std::bad_alloc&) {
        return {0, {}, tooBigText(path, size, std::nullopt)};
    }
    return {static_cast<std::int64_t>(lines.size()), lines.credits(), std::nullopt};
}

std::vector<std::string> gameFolderChain(std::string_view aoDir) {
    const std::string prefs = parentFolder(shopLogSearchPath(aoDir));
    const std::string game = parentFolder(prefs);
    // For a top folder kSep is appended to game and no holding folder is listed.
    if (isTopFolder(game)) {
        return {game + kSep, prefs};  // a game folder at the top of a drive
    }
    return {parentFolder(game), game, prefs};
}

LogLines loadAllShopLogs(const FileSystem& fs, std::string_view aoDir) {
    // No stop token, follow or first-line list: every found log is read in full.
    return loadShopLogs(fs, findShopLogs(fs, aoDir));
}

}  // namespace lw
