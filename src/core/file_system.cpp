/*
 * Defaults for FileSystem's non-pure methods, built on its pure ones: stamps hold only fileSize,
 * listAdmitted asks folderId and then list, and readFileFrom and readFileInto start from a whole
 * readFile. Also the growing string buffer, the copy through a ReadBuffer's rooms, and the name
 * test for replace leftovers.
 */
#include "core/file_system.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

#include "core/ascii_case.h"

namespace lw {

Error cannotOpenFile(std::string_view path, std::string_view reason) {
    return Error("Cannot open file \"" + std::string(path) + "\". " + std::string(reason));
}

std::optional<FileStamp> FileSystem::fileStamp(std::string_view path) const {
    const auto size = fileSize(path);
    if (!size) {
        return std::nullopt;
    }
    // Device, node and time are 0, so two such stamps are equal whenever the sizes are.
    return FileStamp{0, 0, *size, 0};
}

std::optional<std::int64_t> FileSystem::folderChangeTime(std::string_view) const {
    return std::nullopt;
}

std::vector<DirEntry> FileSystem::listAdmitted(
    std::string_view diskFolder, const std::function<bool(const FolderId&)>& admit) const {
    if (const auto id = folderId(diskFolder); id && !admit(*id)) {
        return {};
    }
    return list(diskFolder);
}

std::span<char> StringReadBuffer::room(std::size_t filled, std::size_t more) {
    // Grows only when fewer than `more` bytes are free after `filled`. Example: size 100, filled
    // 90, more 30 gives max(120, 200) = 200, so the room is 110 bytes.
    if (bytes_.size() - filled < more) {
        bytes_.resize(std::max(filled + more, 2 * bytes_.size()));
    }
    return std::span<char>(bytes_).subspan(filled);
}

std::size_t copyInto(std::string_view bytes, ReadBuffer& into) {
    std::size_t filled = 0;
    // A buffer may give less room than asked, so each pass copies the smaller of the room and what
    // is left.
    while (filled < bytes.size()) {
        const std::span<char> room = into.room(filled, bytes.size() - filled);
        const std::size_t n = std::min(room.size(), bytes.size() - filled);
        std::memcpy(room.data(), bytes.data() + filled, n);
        filled += n;
    }
    return filled;
}

std::size_t FileSystem::readFileInto(std::string_view path, ReadBuffer& into) const {
    return copyInto(readFile(path), into);
}

FilePart FileSystem::readFileFrom(std::string_view path, std::uint64_t offset,
                                  std::uint64_t most) const {
    std::string bytes = readFile(path);
    // The stamp takes the size before the cut, so it describes the whole file.
    const FileStamp stamp{0, 0, bytes.size(), 0};
    // Example: a 10-byte file with offset 4 and most 3 yields bytes 4 to 6. An offset past the end
    // yields none.
    bytes.erase(0, static_cast<std::size_t>(std::min<std::uint64_t>(offset, bytes.size())));
    bytes.resize(static_cast<std::size_t>(std::min<std::uint64_t>(most, bytes.size())));
    return {std::move(bytes), stamp};
}

std::optional<std::uint64_t> FileSystem::availableMemory() const {
    return std::nullopt;
}

bool isReplaceLeftover(std::string_view fileName, std::string_view entryName) {
    constexpr std::string_view kSuffix = ".tmp";
    // The length test only keeps the substrings below in range; an empty token is turned away at
    // the end.
    if (entryName.size() < fileName.size() + 1 + kSuffix.size() ||
        !equalsIgnoreAsciiCase(entryName.substr(0, fileName.size()), fileName) ||
        entryName[fileName.size()] != '.' ||
        !equalsIgnoreAsciiCase(entryName.substr(entryName.size() - kSuffix.size()), kSuffix)) {
        return false;
    }
    const std::string_view token = entryName.substr(
        fileName.size() + 1, entryName.size() - fileName.size() - 1 - kSuffix.size());
    const auto isAlnum = [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    };
    // Example: "Cfg.ini" and "cfg.INI.a1B2c3.TMP" give the token "a1B2c3", so the entry matches.
    return !token.empty() && token.size() <= 10 && std::all_of(token.begin(), token.end(), isAlnum);
}

}  // namespace lw
