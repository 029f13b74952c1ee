#include "core/shop_log.h"

#include <functional>
#include <optional>
#include <utility>

#include "core/find_files.h"
#include "core/path.h"
#include "core/roster.h"

namespace lw {

bool shopLogExists(const FileSystem& fs, std::string_view path) {
    const auto year = fs.lastWriteYear(path);
    return year && *year >= 1980 && *year <= 2107;
}

std::string nothingSoldLine(std::string_view entryText) {
    return "Der Char " + std::string(entryText) + " hat nichts verkauft";
}

std::optional<std::string> gameFolderMissing(const FileSystem& fs, std::string_view aoDir) {
    const std::vector<std::string> chain = gameFolderChain(aoDir);
    if (aoDir.empty() || fs.isDirectory(chain.back())) {
        return std::nullopt;
    }
    if (!fs.isDirectory(chain[chain.size() - 2])) {
        return "Das Anarchy Online Verzeichnis " + std::string(aoDir) + " wurde nicht gefunden";
    }
    return "Im Anarchy Online Verzeichnis " + std::string(aoDir) +
           " wurde der Ordner Prefs nicht gefunden";
}

void loadShopLog(const FileSystem& fs, std::string_view path, LogLines& lines) {
    lines.appendFile(fs, path);
}

LogLines loadShopLogs(const FileSystem& fs, const std::vector<std::string>& paths,
                      std::stop_token stop, FollowedLogs* followed,
                      std::vector<std::size_t>* firstLines) {
    LogLines lines;
    for (const std::string& path : paths) {
        if (firstLines) {
            firstLines->push_back(lines.size());
        }
        if (stop.stop_requested()) {
            break;
        }
        // Taken before the read: a file replaced meanwhile then shows as replaced later on.
        const std::optional<FileStamp> stamp = followed ? fs.fileStamp(path) : std::nullopt;
        std::optional<LogTail> tail;
        std::function<void(std::string_view)> read;
        if (followed) {
            tail.emplace(path, stamp.value_or(FileStamp{}));
            read = [&tail](std::string_view bytes) { tail->readMore(bytes); };
        }
        const std::size_t before = lines.size();
        std::size_t textSize = 0;
        if (!lines.appendFile(fs, path, stop, &textSize, read)) {
            break;
        }
        if (tail) {
            tail->textRead(textSize, lines.size() == before || lines.isUtf8(before));
            followed->add(std::move(*tail), lines.size() - before);
        }
    }
    return lines;
}

std::vector<std::string> gameFolderChain(std::string_view aoDir) {
    const std::string prefs = parentFolder(shopLogSearchPath(aoDir));
    const std::string game = parentFolder(prefs);
    if (isTopFolder(game)) {
        return {game + kSep, prefs};  // a game folder at the top of a drive
    }
    return {parentFolder(game), game, prefs};
}

LogLines loadAllShopLogs(const FileSystem& fs, std::string_view aoDir) {
    std::vector<std::string> paths;
    FindFiles(shopLogSearchPath(aoDir), paths, fs);
    return loadShopLogs(fs, paths);
}

}  // namespace lw
