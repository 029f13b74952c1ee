#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "support/file_system_bases.h"

namespace lw::test {

// A file system whose files live in a map, for tests of code that reads and replaces whole
// files. Writes can be made to fail from a given one on, and files can be made unreadable.
// Folders, listings and letter-case matching are not modelled.
class MemoryFileSystem : public EmptyFileSystem {
  public:
    mutable std::map<std::string, std::string, std::less<>> files;
    std::set<std::string, std::less<>> unreadable;  // there, but reading them fails
    int failFromWrite = 0;                          // 1-based; 0: every write succeeds
    mutable int writes = 0;                         // replaceFile calls so far

    std::optional<std::string> resolve(std::string_view path) const override {
        if (files.contains(path)) {
            return std::string(path);
        }
        return std::nullopt;
    }
    std::optional<int> lastWriteYear(std::string_view path) const override {
        return files.contains(path) ? std::optional<int>(2024) : std::nullopt;
    }
    std::optional<std::uint64_t> fileSize(std::string_view path) const override {
        const auto it = files.find(path);
        return it != files.end() ? std::optional<std::uint64_t>(it->second.size()) : std::nullopt;
    }
    std::string readFile(std::string_view path) const override {
        if (auto bytes = tryReadFile(path)) {
            return *bytes;
        }
        throw cannotOpenFile(path, "No such file");
    }
    std::optional<std::string> tryReadFile(std::string_view path) const override {
        const auto it = files.find(path);
        if (it == files.end() || unreadable.contains(path)) {
            return std::nullopt;
        }
        return it->second;
    }
    bool replaceFile(std::string_view path, std::string_view bytes) const override {
        ++writes;
        if (failFromWrite > 0 && writes >= failFromWrite) {
            return false;
        }
        files.insert_or_assign(std::string(path), std::string(bytes));
        return true;
    }
};

}  // namespace lw::test
