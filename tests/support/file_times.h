#pragma once

#include <chrono>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <stdexcept>

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#endif

namespace lw::test {

// Noon of 1 July of a year, in local time.
inline std::time_t localNoon(int year) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = 6;
    t.tm_mday = 1;
    t.tm_hour = 12;
    t.tm_isdst = -1;
    return std::mktime(&t);
}

// Sets a file's last-change time; throws std::filesystem::filesystem_error when it cannot.
inline void setLastWriteTime(const std::filesystem::path& path, std::time_t when) {
    std::filesystem::last_write_time(
        path, std::chrono::file_clock::from_sys(std::chrono::system_clock::from_time_t(when)));
}

// Sets a folder's last-change time, the time the system stamps on it when an entry is made in
// it; throws std::runtime_error when it cannot. (MinGW's last_write_time opens no folder.)
inline void setFolderTime(const std::filesystem::path& folder,
                          std::chrono::system_clock::time_point when) {
#ifdef _WIN32
    HANDLE handle = CreateFileW(folder.c_str(), FILE_WRITE_ATTRIBUTES,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        throw std::runtime_error("cannot open the folder " + folder.string());
    }
    // 100-nanosecond steps since 1601.
    using Steps = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;
    const auto steps = static_cast<std::uint64_t>(
        std::chrono::duration_cast<Steps>(when.time_since_epoch()).count() +
        116'444'736'000'000'000);
    const FILETIME time{static_cast<DWORD>(steps), static_cast<DWORD>(steps >> 32)};
    const BOOL set = SetFileTime(handle, nullptr, nullptr, &time);
    CloseHandle(handle);
    if (!set) {
        throw std::runtime_error("cannot set the time of " + folder.string());
    }
#else
    std::filesystem::last_write_time(folder, std::chrono::file_clock::from_sys(when));
#endif
}

}  // namespace lw::test
