#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/error.h"

namespace lw {

// File attributes as the Windows directory search reports them.
enum Attribute : std::uint32_t {
    kReadOnly = 0x01,
    kHidden = 0x02,
    kSystem = 0x04,
    kDirectory = 0x10,
    kArchive = 0x20,
    // A symbolic link or a junction (on Windows, a reparse point of either kind); a link to a
    // folder carries kDirectory as well.
    kLink = 0x400,
};

// One entry of a folder listing: its name as written on disk and its attributes.
struct DirEntry {
    std::string name;
    std::uint32_t attributes = 0;
};

// Identity of a folder on disk (device and inode; on Windows volume serial and file index), so
// that a search can tell when two paths lead to the same folder.
struct FolderId {
    std::uint64_t device = 0;
    std::uint64_t node = 0;
    friend bool operator==(const FolderId&, const FolderId&) = default;
};

// One state of a file, told without reading it: which file it is (device and inode; on Windows
// volume serial and file index), its size and the time of its last change (on the system's own
// scale). A file system that cannot tell files apart gives 0 for device and node.
struct FileStamp {
    std::uint64_t device = 0;
    std::uint64_t node = 0;
    std::uint64_t size = 0;
    std::int64_t modified = 0;
    friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

// The bytes of a file from some offset to its end, and the file's stamp when it was opened.
struct FilePart {
    std::string bytes;
    FileStamp stamp;
};

// Memory that a read of a file fills (FileSystem::readFileInto), owned by the caller.
class ReadBuffer {
  public:
    // Room for the next bytes after the `filled` bytes written so far: where the next byte goes
    // and how many fit from there, never none. `more` is how many the reader expects; a buffer
    // that keeps the bytes gives room for them all, one that takes them away as they come (to
    // work on them while they are in the cache) may give less. An earlier room is gone then.
    // Throws std::bad_alloc when there is no memory.
    virtual std::span<char> room(std::size_t filled, std::size_t more) = 0;

  protected:
    ~ReadBuffer() = default;
};

// A ReadBuffer that is a std::string: it grows to the room asked for, at least doubling; the
// reader cuts it to the bytes read.
class StringReadBuffer final : public ReadBuffer {
  public:
    explicit StringReadBuffer(std::string& bytes) noexcept : bytes_(bytes) {}
    std::span<char> room(std::size_t filled, std::size_t more) override;

  private:
    std::string& bytes_;
};

// Writes `bytes` into `into` as a read of them would; returns their size.
std::size_t copyInto(std::string_view bytes, ReadBuffer& into);

// Everything the program asks of the file system. Paths are in the platform's form (see
// path.h). On Windows the system does what the game's file system does; on other systems the
// implementation gives the same behaviour: names match without regard to ASCII letter case, a
// folder lists in NTFS order (by name compared after upper-casing), a name that begins with "."
// is hidden, and nothing has the system attribute. Virtual so that tests can inject failures.
//
// Letter case is resolved here and nowhere else, by one rule for every call that takes a path:
// component by component, a name that exists in exactly the spelling asked for leads there;
// otherwise it leads to the first entry, in listing order, that equals it without regard to
// case (so "PREFS" before "Prefs" before "prefs"). A folder that tells case apart can hold
// several such entries (e.g. "Prefs" and "prefs" after game folders were copied together);
// the program spells each name below the game folder one way (roster.h), so all its paths to
// one file lead to the same entry, and a folder the user picked is never swapped for a sibling
// that differs only in case.
class FileSystem {
  public:
    virtual ~FileSystem() = default;

    // The path as it is spelled on disk, by the rule above; nullopt when some component cannot
    // be found. On Windows, which matches names itself, an existing path comes back as given.
    virtual std::optional<std::string> resolve(std::string_view path) const = 0;

    // A text that two paths share exactly when they lead to the same entry; nullopt when the
    // path leads nowhere. Here the on-disk spelling; on Windows, whose resolve keeps the
    // spelling asked for, the path with its ASCII letters upper-cased.
    virtual std::optional<std::string> entryKey(std::string_view path) const {
        return resolve(path);
    }

    // The entries of a folder given in its on-disk spelling (as resolve gives it), in listing
    // order, without "." and "..". Empty when the folder is missing or cannot be listed.
    virtual std::vector<DirEntry> list(std::string_view diskFolder) const = 0;

    // The identity of a folder given in its on-disk spelling, links followed; nullopt when it
    // cannot be read or is no folder.
    virtual std::optional<FolderId> folderId(std::string_view diskFolder) const = 0;

    // Lists the folder given in its on-disk spelling as list does if `admit` says yes to its
    // identity (as folderId gives it); else nothing. A folder whose identity cannot be read is
    // listed without asking. One call, so that the machine's file system finds the folder once
    // for both; this one asks folderId and list.
    virtual std::vector<DirEntry> listAdmitted(
        std::string_view diskFolder, const std::function<bool(const FolderId&)>& admit) const;

    // Whether the folder or file given in its on-disk spelling (links followed) lies on a
    // pseudo file system of the kernel (/proc, /sys, /dev and their kind), which holds no game
    // file, whose links lead all over the machine and whose files may read without end. The
    // answer is the same for every entry of one FolderId::device.
    virtual bool onPseudoFileSystem(std::string_view diskPath) const = 0;

    // Whether a directory exists at the path (any letter case); a file there does not count.
    virtual bool isDirectory(std::string_view path) const = 0;

    // The year, in local time, of the last change of the file at the path (any letter case);
    // nullopt when there is no file there (nothing, or a folder) or its time cannot be read.
    virtual std::optional<int> lastWriteYear(std::string_view path) const = 0;

    // When an entry was last made, removed or renamed in the folder at the path (any letter
    // case), in seconds since 1970 (UTC); nullopt when no folder is there, it cannot be read, or
    // its file system does not keep that time (FAT on Windows). This one never tells.
    virtual std::optional<std::int64_t> folderChangeTime(std::string_view path) const;

    // The size in bytes of the file at the path (any letter case) as it stands now; nullopt
    // when there is no file there (nothing, or a folder) or its size cannot be read. A file
    // that is being written may have grown by the time it is read.
    virtual std::optional<std::uint64_t> fileSize(std::string_view path) const = 0;

    // The stamp of the file at the path (any letter case) as it stands now; nullopt when there
    // is no file there (nothing, or a folder) or it cannot be read. This one tells only the
    // size; the machine's file systems tell all.
    virtual std::optional<FileStamp> fileStamp(std::string_view path) const;

    // The bytes of the file at the path (any letter case) from `offset` on, at most `most` of
    // them, up to its end as readFile reads it (none when it is shorter), with the file's stamp
    // when it was opened. Throws cannotOpenFile(path, <reason>) when it cannot be opened or
    // read. This one reads the whole file; the machine's file systems read only the part asked
    // for.
    static constexpr std::uint64_t kToEnd = ~std::uint64_t{0};
    virtual FilePart readFileFrom(std::string_view path, std::uint64_t offset,
                                  std::uint64_t most = kToEnd) const;

    // The whole content of the file at the path (any letter case), opened for reading only,
    // with other readers allowed and writers refused where the system can say so: its bytes up
    // to the size it had when it was opened. What is written to it meanwhile is left for a
    // later read, and a file that tells a size it does not keep to (one of a pseudo file
    // system) is read no further than that size.
    // Throws cannotOpenFile(path, <reason>) when it cannot be opened or read.
    virtual std::string readFile(std::string_view path) const = 0;

    // Reads as readFile does, into memory that `into` gives, and returns how many bytes it
    // wrote. The first room asked for tells the size the file had when it was opened. This one
    // copies what readFile returns; the machine's file systems read straight into it, which
    // spares big logs a copy and zero-filled memory.
    virtual std::size_t readFileInto(std::string_view path, ReadBuffer& into) const;

    // How much memory the machine can give the program now without taking it from others (on
    // Linux MemAvailable of /proc/meminfo, on Windows the available physical memory), in
    // bytes; nullopt when it cannot be told. Reads of shop logs are checked against it first
    // (memory_budget.h). This one cannot tell.
    virtual std::optional<std::uint64_t> availableMemory() const;

    // As readFile, but nullopt where readFile throws: when there is no file at the path, or
    // one that cannot be opened or read.
    virtual std::optional<std::string> tryReadFile(std::string_view path) const = 0;

    // Replaces the file at the path with `bytes`: they are written to a temporary file in the
    // same folder, flushed to disk, and that file then takes the old one's place in one step,
    // so the path always holds either the old or the new content, whole. Returns false, with
    // the path left as it was and no temporary file left behind, when any step fails or the
    // file there is read-only (on POSIX: no write permission for anyone).
    virtual bool replaceFile(std::string_view path, std::string_view bytes) const = 0;

    // Removes the temporary files that replaceFile(path, ...) leaves beside the path only when
    // the process ends in the middle of a replace (see isReplaceLeftover). Best effort: what
    // cannot be removed stays.
    virtual void removeReplaceLeftovers(std::string_view path) const = 0;
};

// Whether a folder entry is named as the temporary files of replaceFile for the file
// `fileName` in that folder: the file's name, a dot, 1 to 10 ASCII letters and digits, and
// ".tmp", without regard to ASCII case. A name a person gives a copy ("LedgerwickCfg.ini.bak")
// does not match.
bool isReplaceLeftover(std::string_view fileName, std::string_view entryName);

// The file system of the machine the program runs on.
const FileSystem& platformFileSystem();

// Whether a new file can be created in the folder now, as the settings file's replace needs: a
// file is created there and removed again at once. False when the folder is missing.
bool canCreateFileIn(std::string_view folder);

// Creates the folder and the folders above it that are missing. True when the folder is there
// afterwards, also when it was there before.
bool makeFolders(std::string_view folder);

// Gives the file at `from` the name `to` in the same folder, only when nothing is there by that
// name: an existing file is never replaced. False when it did not move.
bool moveFileNoReplace(std::string_view from, std::string_view to);

// The error of a file that cannot be opened or read: "Cannot open file "<path>". <reason>",
// the reason in the system's words.
Error cannotOpenFile(std::string_view path, std::string_view reason);

}  // namespace lw
