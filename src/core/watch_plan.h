#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "core/file_system.h"

namespace lw {

// The system's limit on file watches per user: inotify's max_user_watches on Linux; nullopt
// where it names none or it cannot be read.
std::optional<std::uint64_t> systemWatchLimit();

// How many files and folders the program watches at most: an eighth of the system's limit,
// so that most of it stays for the user's other programs, and never more than 4,096, which the
// window adds within moments. Where the system names no limit (`systemLimit` nullopt), 2,048.
std::size_t watchBudget(std::optional<std::uint64_t> systemLimit);

// Where shop logs are below the game's Prefs folder, as the search for every shop log finds
// it: the logs in search order, and the folders that search searched one and two levels below
// Prefs (the accounts and the characters, by its rules: no hidden or system folder, none whose
// name begins with "."), in search order.
struct ShopLogTree {
    std::vector<std::string> logs;
    std::vector<std::string> folders;
    friend bool operator==(const ShopLogTree&, const ShopLogTree&) = default;
};

// A search of the tree: what it found, when it began (seconds since 1970, UTC) and how long
// it took.
struct SearchedTree {
    ShopLogTree tree;
    std::int64_t started = 0;
    std::chrono::milliseconds took{0};
};

// A tree of no more folders than this is searched in a few milliseconds: the window's thread
// may search it at once, where a wider one is searched on a worker.
constexpr std::size_t kFoldersSearchedAtOnce = 256;

// Searches the tree below aoDir + "Prefs" once; its logs are those "Alle" shows (findShopLogs:
// no file that is no regular file or lies on a pseudo file system). nullopt when it ended
// before it searched the whole tree: `stop` was requested, or it was about to list more than
// `mostFolders` folders below Prefs.
std::optional<ShopLogTree> findShopLogTree(
    const FileSystem& fs, std::string_view aoDir, std::stop_token stop = {},
    std::size_t mostFolders = std::numeric_limits<std::size_t>::max());

// Whether an entry may have been made, removed or renamed since `since` (seconds since 1970,
// UTC) in the Prefs folder below aoDir or in one of the tree's folders: one of them changed
// then or later, lies on a file system that keeps no such time, or cannot be read. A search
// that began at `since` and listed the tree missed nothing where this says no: what it may
// have missed is what came in a folder after the folder was listed. The file systems stamp
// with a clock that may lag the system's by a moment, which this allows for. Its answer means
// nothing once `stop` was requested.
bool treeChangedSince(const FileSystem& fs, std::string_view aoDir, const ShopLogTree& tree,
                      std::int64_t since, std::stop_token stop = {});

// findShopLogTree, with when the search began and how long it took.
std::optional<SearchedTree> searchShopLogTree(
    const FileSystem& fs, std::string_view aoDir, std::stop_token stop = {},
    std::size_t mostFolders = std::numeric_limits<std::size_t>::max());

// What to watch, within a budget.
struct WatchPlan {
    std::vector<std::string> files;
    std::vector<std::string> folders;
    // The files to watch that did not fit: what is appended to them shows only when they are
    // looked at otherwise.
    std::vector<std::string> unwatchedFiles;
    // Something did not fit: a log that appears in the unwatched part shows only at a re-scan.
    bool partial = false;
    friend bool operator==(const WatchPlan&, const WatchPlan&) = default;
};

// The watches to follow the logs in view and every log of `tree`, taken in this order as far
// as `budget` goes: the `folders` (the game folder's chain and the folders the view needs),
// the `files` (the logs in view), the tree's logs, the folders that hold them (where a log
// replaced by another shows), the tree's account folders and then its character folders (a new
// character shows in its account's folder). A path named twice counts once.
WatchPlan planWatches(const std::vector<std::string>& folders,
                      const std::vector<std::string>& files, const ShopLogTree& tree,
                      std::size_t budget);

}  // namespace lw
