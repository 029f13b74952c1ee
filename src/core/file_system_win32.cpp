#ifdef _WIN32

#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>

#include "core/ascii_case.h"
#include "core/file_system.h"
#include "core/path.h"
#include "core/text_encoding.h"

namespace lw {
namespace {

constexpr std::uint32_t kKnownAttributes = kReadOnly | kHidden | kSystem | kDirectory | kArchive;
// The most that one ReadFile or WriteFile call moves: their counts are 32 bits.
constexpr std::size_t kChunk = std::size_t{1} << 30;

// The system's wide calls take UTF-16 (widePath: a game folder read from a settings file that an
// older Windows program wrote is in Windows-1252).
std::wstring wide(std::string_view bytes) {
    const std::u16string text = widePath(bytes);
    return std::wstring(text.begin(), text.end());
}

std::string narrow(std::wstring_view utf16) {
    if (utf16.empty()) {
        return {};
    }
    const int size = static_cast<int>(utf16.size());
    std::string out(
        WideCharToMultiByte(CP_UTF8, 0, utf16.data(), size, nullptr, 0, nullptr, nullptr), '\0');
    WideCharToMultiByte(CP_UTF8, 0, utf16.data(), size, out.data(), static_cast<int>(out.size()),
                        nullptr, nullptr);
    return out;
}

// The system's text for an error code, without the line break and the full stop it ends in:
// the error box adds its own full stop.
std::string systemMessage(DWORD code) {
    wchar_t* buffer = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    if (length == 0) {
        return "System error " + std::to_string(code);
    }
    std::wstring text(buffer, length);
    LocalFree(buffer);
    text.erase(text.find_last_not_of(L"\r\n .") + 1);
    return narrow(text);
}

// Owns a handle of the kind that `release` (CloseHandle or FindClose) gives back.
class Handle {
  public:
    using Release = BOOL(WINAPI*)(HANDLE);
    explicit Handle(HANDLE h, Release release = CloseHandle) : h_(h), release_(release) {}
    ~Handle() { close(); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;

    bool valid() const { return h_ != INVALID_HANDLE_VALUE; }
    HANDLE get() const { return h_; }
    // Closes now, so that the caller learns whether the last writes reached the disk.
    bool close() { return !valid() || release_(std::exchange(h_, INVALID_HANDLE_VALUE)); }

  private:
    HANDLE h_;
    Release release_;
};

// An empty folder is the current one, as for a search path that names no folder.
std::string_view orCurrent(std::string_view folder) {
    return folder.empty() ? "." : folder;
}

// The search pattern for every entry of a folder. A folder that ends in a separator or a drive's
// colon takes the pattern directly ("C:" names the drive's current folder, not its root).
std::wstring allEntriesPattern(std::wstring folder) {
    if (!folder.empty() && folder.back() != L'\\' && folder.back() != L'/' &&
        folder.back() != L':') {
        folder += L'\\';
    }
    return folder + L"*.*";
}

// The attributes of a listed entry. Of the reparse points only symbolic links and junctions
// are links; others (cloud files, deduplicated files) stand for the entry itself.
std::uint32_t attributesOf(const WIN32_FIND_DATAW& data) {
    std::uint32_t attributes = data.dwFileAttributes & kKnownAttributes;
    if ((data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) &&
        (data.dwReserved0 == IO_REPARSE_TAG_SYMLINK ||
         data.dwReserved0 == IO_REPARSE_TAG_MOUNT_POINT)) {
        attributes |= kLink;
    }
    return attributes;
}

// Orders names as NTFS lists them: by the system's upper-case table, code unit by code unit.
bool ntfsLess(const std::wstring& a, const std::wstring& b) {
    return CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(),
                                static_cast<int>(b.size()), TRUE) == CSTR_LESS_THAN;
}

FileStamp stampOf(const BY_HANDLE_FILE_INFORMATION& info) {
    return {info.dwVolumeSerialNumber,
            (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow,
            (std::uint64_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow,
            static_cast<std::int64_t>((std::uint64_t{info.ftLastWriteTime.dwHighDateTime} << 32) |
                                      info.ftLastWriteTime.dwLowDateTime)};
}

// Reads the file from `offset` on, at most `most` bytes, into `into`, counting the bytes in
// `filled`, and when asked its stamp as opened into `stamp`; false, with the system's error in
// `error`, when it fails. Others may go on reading, writing, renaming or deleting it meanwhile:
// the game keeps its shop log open for writing while it runs, and may hold a file open that way
// at any time.
bool readWhole(std::string_view path, ReadBuffer& into, std::size_t& filled, DWORD& error,
               std::uint64_t offset = 0, FileStamp* stamp = nullptr,
               std::uint64_t most = FileSystem::kToEnd) {
    filled = 0;
    Handle file(CreateFileW(wide(path).c_str(), GENERIC_READ,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!file.valid()) {
        error = GetLastError();
        return false;
    }
    // Devices and pipes could block or never end.
    if (GetFileType(file.get()) != FILE_TYPE_DISK) {
        error = ERROR_INVALID_FUNCTION;
        return false;
    }
    BY_HANDLE_FILE_INFORMATION info;
    if (!GetFileInformationByHandle(file.get(), &info)) {
        error = GetLastError();
        return false;
    }
    if (stamp != nullptr) {
        *stamp = stampOf(info);
    }
    LARGE_INTEGER start{};
    start.QuadPart = static_cast<LONGLONG>(offset);
    if (offset > 0 && !SetFilePointerEx(file.get(), start, nullptr, FILE_BEGIN)) {
        error = GetLastError();
        return false;
    }
    // The read ends at the size the file had when it was opened: what the game appends
    // meanwhile is read by the next look.
    const std::uint64_t size = (std::uint64_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow;
    std::uint64_t left = std::min(size > offset ? size - offset : 0, most);
    if (left == 0) {
        return true;
    }
    std::span<char> room = into.room(0, static_cast<std::size_t>(left));
    while (left > 0) {
        if (room.empty()) {
            room = into.room(filled, static_cast<std::size_t>(left));
        }
        const auto want = static_cast<DWORD>(std::min<std::uint64_t>({room.size(), kChunk, left}));
        DWORD got = 0;
        if (!ReadFile(file.get(), room.data(), want, &got, nullptr)) {
            error = GetLastError();
            return false;
        }
        if (got == 0) {
            return true;  // it shrank meanwhile
        }
        filled += got;
        left -= got;
        room = room.subspan(got);
    }
    return true;
}

// readWhole into a string, cut to the bytes read; nullopt when it fails.
std::optional<std::string> readWhole(std::string_view path, DWORD& error, std::uint64_t offset = 0,
                                     FileStamp* stamp = nullptr,
                                     std::uint64_t most = FileSystem::kToEnd) {
    std::string content;
    StringReadBuffer into(content);
    std::size_t filled = 0;
    if (!readWhole(path, into, filled, error, offset, stamp, most)) {
        return std::nullopt;
    }
    content.resize(filled);
    return content;
}

bool writeAll(HANDLE file, std::string_view bytes) {
    while (!bytes.empty()) {
        const auto want = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), kChunk));
        DWORD written = 0;
        if (!WriteFile(file, bytes.data(), want, &written, nullptr) || written == 0) {
            return false;
        }
        bytes.remove_prefix(written);
    }
    return true;
}

// The file a replace writes: the path itself, or, where it is a symbolic link to a file that
// is there, that file, so that the link stays and its target takes the new content, as a write
// through the link would.
std::string replaceTarget(std::string_view path) {
    const std::wstring name = wide(path);
    const DWORD attributes = GetFileAttributesW(name.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
        return std::string(path);
    }
    Handle file(CreateFileW(name.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            nullptr, OPEN_EXISTING, 0, nullptr));
    if (!file.valid()) {
        return std::string(path);
    }
    std::wstring target(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetFinalPathNameByHandleW(file.get(), target.data(), static_cast<DWORD>(target.size()),
                                      FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
        if (length == 0) {
            return std::string(path);
        }
        if (length < target.size()) {
            target.resize(length);
            return narrow(target);
        }
        target.resize(length);  // the size needed, its final NUL included
    }
}

class Win32FileSystem final : public FileSystem {
  public:
    // The system matches names without regard to case itself, so any spelling that exists
    // serves every other call as well as the one on disk.
    std::optional<std::string> resolve(std::string_view path) const override {
        if (GetFileAttributesW(wide(orCurrent(path)).c_str()) == INVALID_FILE_ATTRIBUTES) {
            return std::nullopt;
        }
        return std::string(path);
    }

    std::optional<std::string> entryKey(std::string_view path) const override {
        std::optional<std::string> key = resolve(path);
        if (key) {
            std::ranges::transform(*key, key->begin(), asciiUpper);
        }
        return key;
    }

    std::vector<DirEntry> list(std::string_view diskFolder) const override {
        WIN32_FIND_DATAW data;
        Handle search(
            FindFirstFileExW(allEntriesPattern(wide(diskFolder)).c_str(), FindExInfoBasic, &data,
                             FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH),
            FindClose);
        if (!search.valid()) {
            return {};
        }
        std::vector<std::pair<std::wstring, std::uint32_t>> found;
        do {
            const std::wstring name = data.cFileName;
            if (name != L"." && name != L"..") {
                found.emplace_back(name, attributesOf(data));
            }
        } while (FindNextFileW(search.get(), &data));

        // The system lists in the order the volume keeps, which only NTFS fixes by name.
        std::stable_sort(found.begin(), found.end(),
                         [](const auto& a, const auto& b) { return ntfsLess(a.first, b.first); });
        std::vector<DirEntry> entries;
        entries.reserve(found.size());
        for (const auto& [name, attributes] : found) {
            entries.push_back({narrow(name), attributes});
        }
        return entries;
    }

    std::optional<FolderId> folderId(std::string_view diskFolder) const override {
        // Backup semantics let a folder be opened; links are followed to their target.
        Handle folder(CreateFileW(wide(orCurrent(diskFolder)).c_str(), FILE_READ_ATTRIBUTES,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
        BY_HANDLE_FILE_INFORMATION info;
        if (!folder.valid() || !GetFileInformationByHandle(folder.get(), &info) ||
            !(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
            return std::nullopt;
        }
        return FolderId{info.dwVolumeSerialNumber,
                        (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow};
    }

    // Windows has no pseudo file systems that a path could lead into.
    bool onPseudoFileSystem(std::string_view) const override { return false; }

    std::optional<std::uint64_t> availableMemory() const override {
        MEMORYSTATUSEX status{};
        status.dwLength = sizeof status;
        if (!GlobalMemoryStatusEx(&status)) {
            return std::nullopt;
        }
        return status.ullAvailPhys;
    }

    bool isDirectory(std::string_view path) const override {
        const DWORD attributes = GetFileAttributesW(wide(path).c_str());
        return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
    }

    std::optional<int> lastWriteYear(std::string_view path) const override {
        WIN32_FILE_ATTRIBUTE_DATA data;
        if (!GetFileAttributesExW(wide(path).c_str(), GetFileExInfoStandard, &data) ||
            (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
            return std::nullopt;
        }
        // The local time under the time-zone rules of that date, as on other systems.
        SYSTEMTIME utc;
        SYSTEMTIME local;
        if (!FileTimeToSystemTime(&data.ftLastWriteTime, &utc) ||
            !SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local)) {
            return std::nullopt;
        }
        return local.wYear;
    }

    std::optional<std::int64_t> folderChangeTime(std::string_view path) const override {
        Handle folder(CreateFileW(wide(path).c_str(), FILE_READ_ATTRIBUTES,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
        BY_HANDLE_FILE_INFORMATION info;
        if (!folder.valid() || !GetFileInformationByHandle(folder.get(), &info) ||
            !(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
            return std::nullopt;
        }
        // Only these are known to stamp a folder whenever an entry is made in it.
        wchar_t system[MAX_PATH + 1] = {};
        if (!GetVolumeInformationByHandleW(folder.get(), nullptr, 0, nullptr, nullptr, nullptr,
                                           system, MAX_PATH + 1) ||
            (std::wstring_view(system) != L"NTFS" && std::wstring_view(system) != L"ReFS")) {
            return std::nullopt;
        }
        // 100-nanosecond steps since 1601.
        const std::uint64_t steps = (std::uint64_t{info.ftLastWriteTime.dwHighDateTime} << 32) |
                                    info.ftLastWriteTime.dwLowDateTime;
        return static_cast<std::int64_t>(steps / 10'000'000) - 11'644'473'600;
    }

    std::optional<std::uint64_t> fileSize(std::string_view path) const override {
        WIN32_FILE_ATTRIBUTE_DATA data;
        if (!GetFileAttributesExW(wide(path).c_str(), GetFileExInfoStandard, &data) ||
            (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
            return std::nullopt;
        }
        return (std::uint64_t{data.nFileSizeHigh} << 32) | data.nFileSizeLow;
    }

    std::optional<FileStamp> fileStamp(std::string_view path) const override {
        Handle file(CreateFileW(wide(path).c_str(), FILE_READ_ATTRIBUTES,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, 0, nullptr));
        BY_HANDLE_FILE_INFORMATION info;
        if (!file.valid() || !GetFileInformationByHandle(file.get(), &info) ||
            (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
            return std::nullopt;
        }
        return stampOf(info);
    }

    FilePart readFileFrom(std::string_view path, std::uint64_t offset,
                          std::uint64_t most) const override {
        DWORD error = 0;
        FilePart part;
        auto content = readWhole(path, error, offset, &part.stamp, most);
        if (!content) {
            throw cannotOpenFile(path, systemMessage(error));
        }
        part.bytes = std::move(*content);
        return part;
    }

    std::string readFile(std::string_view path) const override {
        DWORD error = 0;
        auto content = readWhole(path, error);
        if (!content) {
            throw cannotOpenFile(path, systemMessage(error));
        }
        return std::move(*content);
    }

    std::size_t readFileInto(std::string_view path, ReadBuffer& into) const override {
        DWORD error = 0;
        std::size_t filled = 0;
        if (!readWhole(path, into, filled, error)) {
            throw cannotOpenFile(path, systemMessage(error));
        }
        return filled;
    }

    std::optional<std::string> tryReadFile(std::string_view path) const override {
        DWORD error = 0;
        return readWhole(path, error);
    }

    bool replaceFile(std::string_view path, std::string_view bytes) const override {
        const std::wstring target = wide(replaceTarget(path));
        // Windows refuses to move a file over a read-only one; Wine does not, so ask first.
        const DWORD existing = GetFileAttributesW(target.c_str());
        if (existing != INVALID_FILE_ATTRIBUTES && (existing & FILE_ATTRIBUTE_READONLY)) {
            return false;
        }
        // See isReplaceLeftover.
        const std::wstring temp = target + L"." + std::to_wstring(GetCurrentProcessId()) + L".tmp";
        Handle file(CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file.valid()) {
            return false;
        }
        const bool written = writeAll(file.get(), bytes) && FlushFileBuffers(file.get());
        if (!file.close() || !written ||
            !MoveFileExW(temp.c_str(), target.c_str(),
                         MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
            DeleteFileW(temp.c_str());
            return false;
        }
        return true;
    }

    void removeReplaceLeftovers(std::string_view path) const override {
        const std::string target = replaceTarget(path);
        const std::size_t cut = target.find_last_of("\\/:");
        const std::string folder = target.substr(0, cut == std::string::npos ? 0 : cut + 1);
        const std::string_view name = std::string_view(target).substr(folder.size());
        for (const DirEntry& entry : list(folder)) {
            if (!(entry.attributes & kDirectory) && isReplaceLeftover(name, entry.name)) {
                DeleteFileW(wide(folder + entry.name).c_str());
            }
        }
    }
};

}  // namespace

const FileSystem& platformFileSystem() {
    static const Win32FileSystem fs;
    return fs;
}

bool canCreateFileIn(std::string_view folder) {
    std::wstring base = wide(folder);
    if (!base.empty() && base.back() != L'\\' && base.back() != L'/') {
        base += L'\\';
    }
    base += L".ledgerwick-probe." + std::to_wstring(GetCurrentProcessId()) + L".";
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::wstring probe = base + std::to_wstring(attempt) + L".tmp";
        // Removed by the system when the handle closes, even if the program ends first.
        Handle file(CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr));
        if (file.valid()) {
            return true;
        }
        if (GetLastError() != ERROR_FILE_EXISTS) {
            return false;
        }
    }
    return false;
}

bool makeFolders(std::string_view folder) {
    std::error_code ec;
    const std::filesystem::path path{wide(folder)};
    std::filesystem::create_directories(path, ec);
    return std::filesystem::is_directory(path, ec);
}

bool moveFileNoReplace(std::string_view from, std::string_view to) {
    // Without MOVEFILE_REPLACE_EXISTING the move fails where the name is taken.
    return MoveFileExW(wide(from).c_str(), wide(to).c_str(), 0) != 0;
}

}  // namespace lw

#endif  // _WIN32
