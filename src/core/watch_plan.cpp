#include "core/watch_plan.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <unordered_set>

#include "core/find_files.h"
#include "core/path.h"
#include "core/roster.h"
#include "core/shop_log.h"
#include "core/time_zone.h"

namespace lw {

namespace {

constexpr std::size_t kMostWatches = 4096;
constexpr std::size_t kWatchesWithoutLimit = 2048;
// The folders kept from the search reach down to the characters: Prefs\account\character.
constexpr std::size_t kCharacterDepth = 2;
// How far a file system's stamp may lag the system's clock, with room to spare: it stamps
// with a clock read at each timer tick, and Windows' ticks are up to about 16 ms apart.
constexpr std::int64_t kStampLagSeconds = 2;

}  // namespace

std::optional<std::uint64_t> systemWatchLimit() {
#ifdef __linux__
    std::ifstream in("/proc/sys/fs/inotify/max_user_watches");
    std::uint64_t limit = 0;
    if (in >> limit && limit > 0) {
        return limit;
    }
#endif
    return std::nullopt;
}

std::size_t watchBudget(std::optional<std::uint64_t> systemLimit) {
    if (!systemLimit) {
        return kWatchesWithoutLimit;
    }
    return static_cast<std::size_t>(std::min<std::uint64_t>(kMostWatches, *systemLimit / 8));
}

std::optional<ShopLogTree> findShopLogTree(const FileSystem& fs, std::string_view aoDir,
                                           std::stop_token stop, std::size_t mostFolders) {
    ShopLogTree tree;
    if (!findFilesAndFolders(shopLogSearchPath(aoDir), tree.logs, tree.folders, kCharacterDepth, fs,
                             std::move(stop), mostFolders)) {
        return std::nullopt;
    }
    keepShopLogFiles(fs, tree.logs);
    return tree;
}

std::optional<SearchedTree> searchShopLogTree(const FileSystem& fs, std::string_view aoDir,
                                              std::stop_token stop, std::size_t mostFolders) {
    const std::int64_t started = utcNow();
    const auto start = std::chrono::steady_clock::now();
    std::optional<ShopLogTree> tree = findShopLogTree(fs, aoDir, std::move(stop), mostFolders);
    if (!tree) {
        return std::nullopt;
    }
    return SearchedTree{std::move(*tree), started,
                        std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::steady_clock::now() - start)};
}

bool treeChangedSince(const FileSystem& fs, std::string_view aoDir, const ShopLogTree& tree,
                      std::int64_t since, std::stop_token stop) {
    const auto changed = [&](std::string_view folder) {
        const std::optional<std::int64_t> time = fs.folderChangeTime(folder);
        return !time || *time >= since - kStampLagSeconds;
    };
    if (changed(parentFolder(shopLogSearchPath(aoDir)))) {
        return true;
    }
    for (const std::string& folder : tree.folders) {
        if (stop.stop_requested()) {
            return false;
        }
        if (changed(folder)) {
            return true;
        }
    }
    return false;
}

WatchPlan planWatches(const std::vector<std::string>& folders,
                      const std::vector<std::string>& files, const ShopLogTree& tree,
                      std::size_t budget) {
    WatchPlan plan;
    std::unordered_set<std::string> named;
    // Takes the path into `to` while the budget lasts; false when it did not fit.
    const auto take = [&](const std::string& path, std::vector<std::string>& to) {
        if (named.contains(path)) {
            return true;
        }
        if (named.size() == budget) {
            plan.partial = true;
            return false;
        }
        named.insert(path);
        to.push_back(path);
        return true;
    };
    for (const std::string& folder : folders) {
        take(folder, plan.folders);
    }
    for (const auto* logs : {&files, &tree.logs}) {
        for (const std::string& log : *logs) {
            if (!take(log, plan.files) &&
                std::find(plan.unwatchedFiles.begin(), plan.unwatchedFiles.end(), log) ==
                    plan.unwatchedFiles.end()) {
                plan.unwatchedFiles.push_back(log);
            }
        }
    }
    for (const std::string& log : tree.logs) {
        take(parentFolder(log), plan.folders);
    }
    // The accounts are the folders nearest to Prefs: their last separator comes first. A tree
    // may hold hundreds of thousands of folders; once the budget is spent, the rest is left.
    std::size_t accountSeparator = std::string::npos;
    for (const std::string& folder : tree.folders) {
        accountSeparator = std::min(accountSeparator, folder.rfind(kSep));
    }
    for (const bool accounts : {true, false}) {
        for (const std::string& folder : tree.folders) {
            if ((folder.rfind(kSep) == accountSeparator) == accounts &&
                !take(folder, plan.folders)) {
                return plan;
            }
        }
    }
    return plan;
}

}  // namespace lw
