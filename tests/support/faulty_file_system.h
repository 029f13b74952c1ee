#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "support/file_system_bases.h"

namespace lw::test {

// The machine's file system with injected faults: file replacements start failing after a set
// number of them succeeded, and files whose path contains a given text cannot be read. Tests
// run as root, where file permissions stop nothing, so a failing disk is injected here.
class FaultyFileSystem : public ForwardingFileSystem {
  public:
    // The number of replacements that still succeed; negative for no limit.
    mutable int writesLeft = -1;
    mutable int writesTried = 0;
    // Reading a file whose path contains this text fails (empty: none).
    std::string unreadable;
    mutable int reads = 0;
    // tryReadFile calls, the way the settings file is read.
    mutable int tryReads = 0;
    // Runs after each folder is listed, before the lister sees the entries: a test changes the
    // tree there, as another program may while a search runs.
    std::function<void(std::string_view folder)> afterList;

    std::vector<DirEntry> list(std::string_view folder) const override {
        auto entries = base().list(folder);
        if (afterList) {
            afterList(folder);
        }
        return entries;
    }
    std::string readFile(std::string_view path) const override {
        ++reads;
        if (!unreadable.empty() && path.find(unreadable) != std::string_view::npos) {
            throw cannotOpenFile(path, "Permission denied");
        }
        return base().readFile(path);
    }
    std::optional<std::string> tryReadFile(std::string_view path) const override {
        ++tryReads;
        return base().tryReadFile(path);
    }
    bool replaceFile(std::string_view path, std::string_view bytes) const override {
        ++writesTried;
        if (writesLeft == 0) {
            return false;
        }
        if (writesLeft > 0) {
            --writesLeft;
        }
        return base().replaceFile(path, bytes);
    }
};

}  // namespace lw::test
