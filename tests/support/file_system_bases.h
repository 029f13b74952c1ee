#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/file_system.h"

namespace lw::test {

// A file system in which nothing is there: no path resolves, every folder lists empty, every
// read fails and every write is refused. A fake derives from it and overrides only what it
// models.
class EmptyFileSystem : public FileSystem {
  public:
    std::optional<std::string> resolve(std::string_view) const override { return std::nullopt; }
    std::vector<DirEntry> list(std::string_view) const override { return {}; }
    std::optional<FolderId> folderId(std::string_view) const override { return std::nullopt; }
    bool onPseudoFileSystem(std::string_view) const override { return false; }
    bool isDirectory(std::string_view) const override { return false; }
    std::optional<int> lastWriteYear(std::string_view) const override { return std::nullopt; }
    std::optional<std::uint64_t> fileSize(std::string_view) const override { return std::nullopt; }
    std::string readFile(std::string_view path) const override {
        throw cannotOpenFile(path, "No such file");
    }
    std::optional<std::string> tryReadFile(std::string_view) const override { return std::nullopt; }
    bool replaceFile(std::string_view, std::string_view) const override { return false; }
    void removeReplaceLeftovers(std::string_view) const override {}
};

// A file system that passes every call on to the machine's. A fake that breaks some calls
// derives from it and overrides only those. A part of a file is read through readFile, so that
// a fake's faults there hold for parts as well.
class ForwardingFileSystem : public FileSystem {
  public:
    std::optional<std::string> resolve(std::string_view path) const override {
        return base().resolve(path);
    }
    std::vector<DirEntry> list(std::string_view folder) const override {
        return base().list(folder);
    }
    std::optional<FolderId> folderId(std::string_view folder) const override {
        return base().folderId(folder);
    }
    bool onPseudoFileSystem(std::string_view path) const override {
        return base().onPseudoFileSystem(path);
    }
    std::optional<std::uint64_t> availableMemory() const override {
        return base().availableMemory();
    }
    bool isDirectory(std::string_view path) const override { return base().isDirectory(path); }
    std::optional<int> lastWriteYear(std::string_view path) const override {
        return base().lastWriteYear(path);
    }
    std::optional<std::int64_t> folderChangeTime(std::string_view path) const override {
        return base().folderChangeTime(path);
    }
    std::optional<std::uint64_t> fileSize(std::string_view path) const override {
        return base().fileSize(path);
    }
    std::optional<FileStamp> fileStamp(std::string_view path) const override {
        return base().fileStamp(path);
    }
    std::string readFile(std::string_view path) const override { return base().readFile(path); }
    std::optional<std::string> tryReadFile(std::string_view path) const override {
        return base().tryReadFile(path);
    }
    bool replaceFile(std::string_view path, std::string_view bytes) const override {
        return base().replaceFile(path, bytes);
    }
    void removeReplaceLeftovers(std::string_view path) const override {
        base().removeReplaceLeftovers(path);
    }

  protected:
    static const FileSystem& base() { return platformFileSystem(); }
};

}  // namespace lw::test
