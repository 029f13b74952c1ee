#include "core/find_files.h"

#include <limits>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "core/ascii_case.h"
#include "core/path.h"

namespace lw {
namespace {

// The folder part of a search path ends at its last separator or drive colon.
constexpr char kFolderEnds[] = {kSep, ':', '\0'};

// The file pass asks for read-only, hidden and archive entries, so it skips directories and
// system files; the folder pass asks for directories, so it skips hidden and system entries.
constexpr std::uint32_t kFilePassSkips = kDirectory | kSystem;
constexpr std::uint32_t kFolderPassSkips = kHidden | kSystem;

bool isSearchedFolder(const DirEntry& entry) noexcept {
    return (entry.attributes & kDirectory) != 0 && (entry.attributes & kFolderPassSkips) == 0 &&
           !entry.name.starts_with('.');
}

struct FolderIdHash {
    std::size_t operator()(const FolderId& id) const noexcept {
        return std::hash<std::uint64_t>{}(id.node ^ (id.device * 0x9E3779B97F4A7C15ULL));
    }
};
using FolderSet = std::unordered_set<FolderId, FolderIdHash>;

// A folder on the path from the start folder to the one being searched: its sub-folders in
// listing order, the next one to search, the length of its own path in both spellings, and
// whether that path passes through a link.
struct Frame {
    std::vector<DirEntry> subfolders;
    std::size_t next = 0;
    std::size_t shownLength = 0;
    std::size_t diskLength = 0;
    bool viaLink = false;
};

// Depth-first search on an explicit stack, so that the order is that of the plain recursion
// (each folder's own files, then each sub-folder in turn) while the tree's depth costs heap,
// not stack. Each real folder is searched once: links can lead to one folder by many paths
// (a ladder of links, each to the next two, doubles them at every rung) or back up the tree.
// A folder that a path without links from the start folder reaches is searched there, under
// its own name, wherever a link to it lists; a link to a folder that no such path reaches (one
// outside the tree) is followed, at its place, by the first path that reaches it.
class Search {
  public:
    Search(const FileSystem& fs, std::string_view pattern, std::vector<std::string>& found,
           std::vector<std::string>* kept = nullptr, std::size_t keptDepth = 0,
           std::stop_token stop = {},
           std::size_t mostFolders = std::numeric_limits<std::size_t>::max())
        : fs_(fs),
          pattern_(pattern),
          found_(found),
          kept_(kept),
          keptDepth_(keptDepth),
          stop_(std::move(stop)),
          foldersLeft_(mostFolders) {}

    // Whether the search went through the whole tree: it was neither stopped nor cut short.
    bool whole() const noexcept { return stack_.empty(); }

    void run(std::string shownFolder, std::string diskFolder) {
        shown_ = std::move(shownFolder);
        disk_ = std::move(diskFolder);
        start_ = disk_;
        enter(false);
        while (!stack_.empty() && !stop_.stop_requested()) {
            Frame& top = stack_.back();
            if (top.next == top.subfolders.size()) {
                stack_.pop_back();
                continue;
            }
            if (foldersLeft_ == 0) {
                break;
            }
            --foldersLeft_;
            const DirEntry& entry = top.subfolders[top.next++];
            shown_.resize(top.shownLength);
            shown_ += entry.name;
            shown_ += kSep;
            disk_.resize(top.diskLength);
            disk_ += entry.name;
            disk_ += kSep;
            enter(top.viaLink || (entry.attributes & kLink) != 0);
        }
    }

  private:
    // Whether the folder is one of a pseudo file system, which is asked once per device.
    bool onPseudoFileSystem(const FolderId& id, const std::string& diskFolder) {
        auto [device, isNew] = pseudoDevices_.try_emplace(id.device, false);
        if (isNew) {
            device->second = fs_.onPseudoFileSystem(diskFolder);
        }
        return device->second;
    }

    // Whether the folder at disk_, of identity `id`, is to be searched: not one that an earlier
    // path reached, none of a pseudo file system, and, through a link, none that a path
    // without links reaches. (A folder whose identity cannot be read is searched; it most
    // likely cannot be listed either.)
    bool admits(const FolderId& id, bool viaLink) {
        if (onPseudoFileSystem(id, disk_) || (viaLink && linkFree().contains(id))) {
            return false;
        }
        return searched_.insert(id).second;
    }

    // Lists the folder at shown_/disk_, if it is to be searched, once for both passes: appends
    // its matches, then keeps its sub-folders on the stack for the folder pass.
    void enter(bool viaLink) {
        bool refused = false;
        std::vector<DirEntry> entries =
            fs_.listAdmitted(disk_, [this, viaLink, &refused](const FolderId& id) {
                refused = !admits(id, viaLink);
                return !refused;
            });
        const std::size_t depth = stack_.size();  // 0 for the start folder
        if (kept_ && !refused && depth > 0 && depth <= keptDepth_) {
            kept_->push_back(shown_.substr(0, shown_.size() - 1));  // without its separator
        }
        for (const DirEntry& entry : entries) {
            if ((entry.attributes & kFilePassSkips) == 0 && matchesPattern(entry.name, pattern_)) {
                found_.push_back(shown_ + entry.name);
            }
        }
        std::erase_if(entries, [](const DirEntry& entry) { return !isSearchedFolder(entry); });
        stack_.push_back({std::move(entries), 0, shown_.size(), disk_.size(), viaLink});
    }

    // The folders that paths without links from the start folder reach, as the search itself
    // would (the same folders skipped). Worked out when the first link is followed: most game
    // folders hold none, and their search lists each folder once.
    const FolderSet& linkFree() {
        if (linkFree_) {
            return *linkFree_;
        }
        linkFree_.emplace();
        std::vector<std::string> folders{start_};
        while (!folders.empty()) {
            const std::string folder = std::move(folders.back());
            folders.pop_back();
            const auto entries = fs_.listAdmitted(folder, [&](const FolderId& id) {
                return !onPseudoFileSystem(id, folder) && linkFree_->insert(id).second;
            });
            for (const DirEntry& entry : entries) {
                if (isSearchedFolder(entry) && (entry.attributes & kLink) == 0) {
                    folders.push_back(folder + entry.name + kSep);
                }
            }
        }
        return *linkFree_;
    }

    const FileSystem& fs_;
    std::string_view pattern_;
    std::vector<std::string>& found_;
    std::vector<std::string>* kept_;
    std::size_t keptDepth_;
    std::stop_token stop_;
    std::size_t foldersLeft_;
    std::string start_;
    std::string shown_;
    std::string disk_;
    std::vector<Frame> stack_;
    FolderSet searched_;
    std::optional<FolderSet> linkFree_;
    std::unordered_map<std::uint64_t, bool> pseudoDevices_;
};

}  // namespace

bool matchesPattern(std::string_view name, std::string_view pattern) {
    if (pattern == "*.*") {
        return true;
    }
    // Greedy match that backs up to the last "*" on a mismatch: linear for the callers' plain
    // names, and never worse than name length times pattern length.
    constexpr auto none = std::string_view::npos;
    std::size_t n = 0;
    std::size_t p = 0;
    std::size_t star = none;
    std::size_t starName = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            starName = n;
        } else if (p < pattern.size() &&
                   (pattern[p] == '?' || asciiUpper(pattern[p]) == asciiUpper(name[n]))) {
            ++p;
            ++n;
        } else if (star != none) {
            p = star + 1;
            n = ++starName;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') {
        ++p;
    }
    return p == pattern.size();
}

namespace {

bool search(std::string_view path, std::vector<std::string>& found,
            std::vector<std::string>* folders, std::size_t keptDepth, const FileSystem& fs,
            std::stop_token stop, std::size_t mostFolders) {
    const auto cut = path.find_last_of(kFolderEnds);
    const std::size_t folderLength = cut == std::string_view::npos ? 0 : cut + 1;
    const std::string_view folder = path.substr(0, folderLength);
    auto diskFolder = fs.resolve(folder);
    if (!diskFolder) {
        return true;
    }
    Search search(fs, path.substr(folderLength), found, folders, keptDepth, std::move(stop),
                  mostFolders);
    search.run(std::string(folder), std::move(*diskFolder));
    return search.whole();
}

}  // namespace

void FindFiles(std::string_view Path, std::vector<std::string>& Found, const FileSystem& fs) {
    search(Path, Found, nullptr, 0, fs, {}, std::numeric_limits<std::size_t>::max());
}

bool findFilesAndFolders(std::string_view path, std::vector<std::string>& found,
                         std::vector<std::string>& folders, std::size_t keptDepth,
                         const FileSystem& fs, std::stop_token stop, std::size_t mostFolders) {
    return search(path, found, &folders, keptDepth, fs, std::move(stop), mostFolders);
}

}  // namespace lw
