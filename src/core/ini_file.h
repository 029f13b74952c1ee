#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "core/file_system.h"
#include "core/ini_document.h"

namespace lw {

// The settings file on disk. A sequence reads it once into a document and looks its keys up
// there; a write is one transaction on the file. The file is opened for each read and each
// write only, never held open between them. Creating the object reads nothing and needs no file.
class TIniFile {
  public:
    explicit TIniFile(std::string fileName, const FileSystem& fs = platformFileSystem());

    // The file as it is now, read once and parsed. A missing file, or one that cannot be read,
    // gives the empty document, in which every key is missing.
    IniDocument Read() const;

    // Reads the file as it is now, lets `edit` set keys in its document and puts the result on
    // disk with one replace (a temporary file, flushed, renamed over the file), so that the
    // file holds either all of the edit or none of it, whenever the process ends. The first
    // write creates the file; a result that leaves every byte as it was does not touch it.
    // Returns the document as the file now holds it. Throws Error "Unable to write to
    // <fileName>" when the file is there but cannot be read, or cannot be replaced (read-only,
    // folder not writable, disk full), and "Unable to write to <fileName>: <message>" when
    // `edit` throws Error with <message> (a line break in a value); the file then stays as it
    // was.
    IniDocument Update(const std::function<void(IniDocument&)>& edit);

    // Sets one key at once, as Update does.
    IniDocument WriteString(std::string_view section, std::string_view key, std::string_view value);

    // Removes the temporary files that a replace of the file left beside it when a process
    // ended during it. Best effort: what cannot be removed stays.
    void RemoveStaleTemporaries() const;

  private:
    std::string fileName_;
    const FileSystem* fs_;
};

}  // namespace lw
