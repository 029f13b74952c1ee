#pragma once

#include <cstddef>
#include <limits>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "core/file_system.h"

namespace lw {

// Appends to `Found` the full path of every file named like the last component of `Path` in
// the folder part of `Path` (up to its last separator or colon) and in all folders below it:
// a folder's own matches first, in listing order, then each sub-folder depth first. Hidden and
// read-only files are found, system files and folders are not; hidden and system folders and
// folders whose name begins with "." are not searched. Each path is the folder part as the
// caller wrote it followed by the names as listed on disk. A folder that is missing or cannot
// be listed adds nothing. Each real folder (device and inode; volume and file index on
// Windows) is searched at most once per call: by its own path when a path without links from
// the folder part reaches it, else by the first link that leads to it (a folder outside the
// tree, under the link's name), links being followed at their place in the listing. Folders of
// the kernel's pseudo file systems (/proc, /sys, /dev) are not searched at all. Deep trees do
// not use up the stack. `Found` is neither cleared nor sorted.
void FindFiles(std::string_view Path, std::vector<std::string>& Found,
               const FileSystem& fs = platformFileSystem());

// The search FindFiles(path, found, fs) makes, which also appends to `folders` each folder it
// searched one to `keptDepth` levels below the folder part of `path`, in search order, each as
// the folder part followed by the names as listed on disk, without a separator at its end.
// When `stop` is requested, or once it has listed `mostFolders` folders below the start, it
// ends with part of the tree. Whether it searched the whole tree.
bool findFilesAndFolders(std::string_view path, std::vector<std::string>& found,
                         std::vector<std::string>& folders, std::size_t keptDepth,
                         const FileSystem& fs, std::stop_token stop = {},
                         std::size_t mostFolders = std::numeric_limits<std::size_t>::max());

// Whether `name` matches a directory-search pattern, as FindFiles matches the names it lists:
// "*" stands for any run of characters, "?" for one, "*.*" for every name (also one without a
// dot), and letters match without regard to ASCII case.
bool matchesPattern(std::string_view name, std::string_view pattern);

}  // namespace lw
