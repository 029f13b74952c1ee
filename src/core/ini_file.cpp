/*
 * Read parses the file's current bytes into an IniDocument. Update reads the file, lets a callback
 * edit that document, and replaces the file only when its bytes change; WriteString is Update with
 * one write. Every call goes through the FileSystem given at construction.
 */
#include "core/ini_file.h"

#include <optional>
#include <utility>

#include "core/error.h"

namespace lw {

TIniFile::TIniFile(std::string fileName, const FileSystem& fs)
    : fileName_(std::move(fileName)), fs_(&fs) {}

IniDocument TIniFile::Read() const {
    return IniDocument(fs_->tryReadFile(fileName_).value_or(""));
}

IniDocument TIniFile::Update(const std::function<void(IniDocument&)>& edit) {
    const std::string unable = "Unable to write to " + fileName_;
    const std::optional<std::string> current = fs_->tryReadFile(fileName_);
    // A file that is there but cannot be read must not be replaced by one holding only the edit.
    if (!current && fs_->resolve(fileName_)) {
        throw Error(unable);
    }
    IniDocument document(current.value_or(""));
    try {
        edit(document);
    } catch (const Error& e) {
        throw Error(unable + ": " + e.what());
    }
    const std::string updated = document.bytes();
    // A missing file (nullopt) never equals the result, so it is created; an existing one is
    // replaced only when a byte differs.
    if (updated != current && !fs_->replaceFile(fileName_, updated)) {
        throw Error(unable);
    }
    return document;
}

IniDocument TIniFile::WriteString(std::string_view section, std::string_view key,
                                  std::string_view value) {
    return Update([&](IniDocument& document) { document.write(section, key, value); });
}

void TIniFile::RemoveStaleTemporaries() const {
    fs_->removeReplaceLeftovers(fileName_);
}

}  // namespace lw
