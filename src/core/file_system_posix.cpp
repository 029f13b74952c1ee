#ifndef _WIN32

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#ifdef __linux__
#include <linux/magic.h>
#include <sys/vfs.h>
#endif

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <ctime>
#include <filesystem>
#include <random>
#include <system_error>

#include "core/ascii_case.h"
#include "core/file_system.h"
#include "core/path.h"

namespace lw {
namespace {

std::string reasonText(int err) {
    return std::generic_category().message(err);
}

// NTFS order: names compared after ASCII upper-casing, byte by byte; names that differ only in
// case are ordered by their raw bytes, so a listing is the same on every run.
bool listsBefore(std::string_view a, std::string_view b) noexcept {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const auto ua = static_cast<unsigned char>(asciiUpper(a[i]));
        const auto ub = static_cast<unsigned char>(asciiUpper(b[i]));
        if (ua != ub) {
            return ua < ub;
        }
    }
    if (a.size() != b.size()) {
        return a.size() < b.size();
    }
    return a < b;
}

// An empty folder is the current one, as for a search path that names no folder.
const char* folderArg(const std::string& folder) noexcept {
    return folder.empty() ? "." : folder.c_str();
}

bool isDotOrDotDot(const char* name) noexcept {
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

class OpenDir {
  public:
    explicit OpenDir(const std::string& folder) : dir_(::opendir(folderArg(folder))) {}
    // Takes the open folder `fd` over, closing it also when it cannot be read as a folder.
    explicit OpenDir(int fd) : dir_(::fdopendir(fd)) {
        if (dir_ == nullptr) {
            ::close(fd);
        }
    }
    ~OpenDir() {
        if (dir_ != nullptr) {
            ::closedir(dir_);
        }
    }
    OpenDir(const OpenDir&) = delete;
    OpenDir& operator=(const OpenDir&) = delete;

    explicit operator bool() const noexcept { return dir_ != nullptr; }
    const dirent* next() noexcept { return ::readdir(dir_); }
    int fd() const noexcept { return ::dirfd(dir_); }

  private:
    DIR* dir_;
};

class OpenFd {
  public:
    explicit OpenFd(int fd) noexcept : fd_(fd) {}
    ~OpenFd() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    OpenFd(const OpenFd&) = delete;
    OpenFd& operator=(const OpenFd&) = delete;

    int get() const noexcept { return fd_; }

  private:
    int fd_;
};

// The attributes of a listed entry. d_type answers without a stat; a link is a folder when it
// leads to one, as a junction is on Windows.
std::uint32_t entryAttributes(int dirFd, const dirent& entry) noexcept {
    const std::uint32_t hidden = entry.d_name[0] == '.' ? std::uint32_t{kHidden} : 0;
    unsigned char type = entry.d_type;
    struct stat st {};
    if (type == DT_UNKNOWN) {
        if (::fstatat(dirFd, entry.d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) {
            return hidden | kArchive;
        }
        type = S_ISLNK(st.st_mode) ? DT_LNK : S_ISDIR(st.st_mode) ? DT_DIR : DT_REG;
    }
    if (type == DT_DIR) {
        return hidden | kDirectory;
    }
    if (type != DT_LNK) {
        return hidden | kArchive;
    }
    const bool toFolder = ::fstatat(dirFd, entry.d_name, &st, 0) == 0 && S_ISDIR(st.st_mode);
    return hidden | kLink | (toFolder ? kDirectory : kArchive);
}

#ifdef __linux__
// The device of the file system mounted at /dev, when /dev is a mount of its own.
std::optional<dev_t> devMountDevice() {
    static const std::optional<dev_t> device = []() -> std::optional<dev_t> {
        struct stat dev {};
        struct stat root {};
        if (::stat("/dev", &dev) != 0 || ::stat("/", &root) != 0 || dev.st_dev == root.st_dev) {
            return std::nullopt;
        }
        return dev.st_dev;
    }();
    return device;
}
#endif

// Whether the folder or file lies on a pseudo file system of the kernel. Most of them are told
// by their type. The device nodes' file system (devtmpfs) reports the type of an ordinary tmpfs, as
// /tmp and /run do, where a game folder may well be; it is told by being the one mounted at /dev.
// A path string alone would not do: links and other mount points lead into these file systems
// under any name.
bool isPseudoFileSystem(const char* path) noexcept {
#ifdef __linux__
    struct stat st {};
    if (::stat(path, &st) != 0) {
        return false;
    }
    if (const auto dev = devMountDevice(); dev && st.st_dev == *dev) {
        return true;
    }
    struct statfs info {};
    if (::statfs(path, &info) != 0) {
        return false;
    }
    switch (static_cast<std::uint32_t>(info.f_type)) {
        case PROC_SUPER_MAGIC:
        case SYSFS_MAGIC:
        case DEVPTS_SUPER_MAGIC:
        case CGROUP_SUPER_MAGIC:
        case CGROUP2_SUPER_MAGIC:
        case DEBUGFS_MAGIC:
        case TRACEFS_MAGIC:
        case SECURITYFS_MAGIC:
        case SELINUX_MAGIC:
        case SMACK_MAGIC:
        case PSTOREFS_MAGIC:
        case EFIVARFS_MAGIC:
        case BINFMTFS_MAGIC:
        case BPF_FS_MAGIC:
        case NSFS_MAGIC:
            return true;
        default:
            return false;
    }
#else
    (void)path;
    return false;
#endif
}

// The memory the machine can give without taking it from others: on Linux the kernel's own
// estimate, MemAvailable (page cache and free memory that can be had without swapping);
// elsewhere the free pages.
std::optional<std::uint64_t> availableMemoryNow() {
#ifdef __linux__
    const OpenFd file(::open("/proc/meminfo", O_RDONLY | O_CLOEXEC));
    if (file.get() < 0) {
        return std::nullopt;
    }
    char text[4096];
    std::size_t size = 0;
    for (ssize_t n = 0; size < sizeof text; size += static_cast<std::size_t>(n)) {
        n = ::read(file.get(), text + size, sizeof text - size);
        if (n < 0 && errno == EINTR) {
            n = 0;
            continue;
        }
        if (n <= 0) {
            break;
        }
    }
    const std::string_view info(text, size);
    constexpr std::string_view kKey = "\nMemAvailable:";
    const std::size_t at = info.find(kKey);
    if (at == std::string_view::npos) {
        return std::nullopt;  // a kernel before 3.14
    }
    std::uint64_t kib = 0;
    const char* p = info.data() + at + kKey.size();
    const char* const end = info.data() + info.size();
    while (p != end && *p == ' ') {
        ++p;
    }
    const auto [last, error] = std::from_chars(p, end, kib);
    if (error != std::errc() || last == p) {
        return std::nullopt;
    }
    return kib * 1024;
#elif defined(_SC_AVPHYS_PAGES)
    const long pages = ::sysconf(_SC_AVPHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    if (pages < 0 || pageSize < 0) {
        return std::nullopt;
    }
    return static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(pageSize);
#else
    return std::nullopt;
#endif
}

// The entry of `folder` that equals `name` without regard to case and comes first in listing
// order, found in one pass without building the listing.
std::optional<std::string> firstCaseVariant(const std::string& folder, std::string_view name) {
    OpenDir dir(folder);
    if (!dir) {
        return std::nullopt;
    }
    std::optional<std::string> best;
    while (const dirent* entry = dir.next()) {
        const std::string_view candidate = entry->d_name;
        if (equalsIgnoreAsciiCase(candidate, name) && (!best || listsBefore(candidate, *best))) {
            best = std::string(candidate);
        }
    }
    return best;
}

bool writeAll(int fd, std::string_view bytes) noexcept {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// Creates a new, empty file beside `target` under a name no other file has; -1 on failure.
// The mode lets the umask decide, as for any file the program creates.
int createTempBeside(const std::string& target, std::string& tempPath) {
    static constexpr std::string_view kChars =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    thread_local std::mt19937 random{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> pick(0, kChars.size() - 1);
    for (int attempt = 0; attempt < 100; ++attempt) {
        tempPath = target;
        tempPath += '.';
        for (int i = 0; i < 6; ++i) {
            tempPath += kChars[pick(random)];
        }
        tempPath += ".tmp";  // see isReplaceLeftover
        const int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) {
            return fd;
        }
    }
    return -1;
}

std::string folderOf(std::string_view path) {
    const auto cut = path.rfind(kSep);
    return std::string(cut == std::string_view::npos ? std::string_view()
                                                     : path.substr(0, cut + 1));
}

class PosixFileSystem final : public FileSystem {
  public:
    std::optional<std::string> resolve(std::string_view path) const override {
        std::string out(path);
        struct stat st {};
        if (::lstat(out.c_str(), &st) == 0) {
            return out;
        }
        out.clear();
        std::size_t i = 0;
        while (i < path.size()) {
            if (path[i] == kSep) {
                out += kSep;
                ++i;
                continue;
            }
            const std::size_t end = std::min(path.find(kSep, i), path.size());
            const std::string_view component = path.substr(i, end - i);
            const std::size_t folderLength = out.size();
            out += component;
            if (::lstat(out.c_str(), &st) != 0) {
                out.resize(folderLength);
                const auto variant = firstCaseVariant(out, component);
                if (!variant) {
                    return std::nullopt;
                }
                out += *variant;
            }
            i = end;
        }
        return out;
    }

    std::vector<DirEntry> list(std::string_view diskFolder) const override {
        OpenDir dir{std::string(diskFolder)};
        return entriesOf(dir);
    }

    std::vector<DirEntry> listAdmitted(
        std::string_view diskFolder,
        const std::function<bool(const FolderId&)>& admit) const override {
        const int fd =
            ::open(folderArg(std::string(diskFolder)), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) {
            return {};
        }
        struct stat st {};
        if (::fstat(fd, &st) == 0 && !admit(FolderId{static_cast<std::uint64_t>(st.st_dev),
                                                     static_cast<std::uint64_t>(st.st_ino)})) {
            ::close(fd);
            return {};
        }
        OpenDir dir(fd);
        return entriesOf(dir);
    }

    // The entries of an open folder, in listing order; none when it is not open.
    static std::vector<DirEntry> entriesOf(OpenDir& dir) {
        std::vector<DirEntry> entries;
        if (!dir) {
            return entries;
        }
        while (const dirent* entry = dir.next()) {
            if (isDotOrDotDot(entry->d_name)) {
                continue;
            }
            entries.push_back({entry->d_name, entryAttributes(dir.fd(), *entry)});
        }
        std::sort(entries.begin(), entries.end(),
                  [](const DirEntry& a, const DirEntry& b) { return listsBefore(a.name, b.name); });
        return entries;
    }

    std::optional<FolderId> folderId(std::string_view diskFolder) const override {
        const std::string folder(diskFolder);
        struct stat st {};
        if (::stat(folderArg(folder), &st) != 0 || !S_ISDIR(st.st_mode)) {
            return std::nullopt;
        }
        return FolderId{static_cast<std::uint64_t>(st.st_dev),
                        static_cast<std::uint64_t>(st.st_ino)};
    }

    bool onPseudoFileSystem(std::string_view diskPath) const override {
        return isPseudoFileSystem(folderArg(std::string(diskPath)));
    }

    std::optional<std::uint64_t> availableMemory() const override { return availableMemoryNow(); }

    bool isDirectory(std::string_view path) const override {
        struct stat st {};
        return statAnyCase(path, st) && S_ISDIR(st.st_mode);
    }

    std::optional<int> lastWriteYear(std::string_view path) const override {
        struct stat st {};
        if (!statAnyCase(path, st) || !S_ISREG(st.st_mode)) {
            return std::nullopt;
        }
        std::tm local{};
        if (::localtime_r(&st.st_mtime, &local) == nullptr) {
            return std::nullopt;
        }
        return local.tm_year + 1900;
    }

    std::optional<std::uint64_t> fileSize(std::string_view path) const override {
        struct stat st {};
        if (!statAnyCase(path, st) || !S_ISREG(st.st_mode) || st.st_size < 0) {
            return std::nullopt;
        }
        return static_cast<std::uint64_t>(st.st_size);
    }

    std::optional<std::int64_t> folderChangeTime(std::string_view path) const override {
        struct stat st {};
        if (!statAnyCase(path, st) || !S_ISDIR(st.st_mode)) {
            return std::nullopt;
        }
        return static_cast<std::int64_t>(st.st_mtim.tv_sec);
    }

    std::optional<FileStamp> fileStamp(std::string_view path) const override {
        struct stat st {};
        if (!statAnyCase(path, st) || !S_ISREG(st.st_mode) || st.st_size < 0) {
            return std::nullopt;
        }
        return stampOf(st);
    }

    FilePart readFileFrom(std::string_view path, std::uint64_t offset,
                          std::uint64_t most) const override {
        FilePart part;
        if (const int err = readWhole(path, part.bytes, offset, &part.stamp, most); err != 0) {
            throw cannotOpenFile(path, reasonText(err));
        }
        return part;
    }

    std::string readFile(std::string_view path) const override {
        std::string bytes;
        if (const int err = readWhole(path, bytes); err != 0) {
            throw cannotOpenFile(path, reasonText(err));
        }
        return bytes;
    }

    std::size_t readFileInto(std::string_view path, ReadBuffer& into) const override {
        std::size_t filled = 0;
        if (const int err = readWhole(path, into, filled); err != 0) {
            throw cannotOpenFile(path, reasonText(err));
        }
        return filled;
    }

    std::optional<std::string> tryReadFile(std::string_view path) const override {
        std::string bytes;
        if (readWhole(path, bytes) != 0) {
            return std::nullopt;
        }
        return bytes;
    }

    bool replaceFile(std::string_view path, std::string_view bytes) const override {
        const auto target = replaceTarget(path);
        if (!target) {
            return false;
        }
        struct stat old {};
        const bool exists = ::stat(target->c_str(), &old) == 0;
        // A rename would replace a file nobody may write, and root could write it anyway; the
        // user made it read-only to keep it, as the read-only attribute does on Windows.
        if (exists && S_ISREG(old.st_mode) && (old.st_mode & 0222) == 0) {
            return false;
        }
        std::string tempPath;
        const int fd = createTempBeside(*target, tempPath);
        if (fd < 0) {
            return false;
        }
        if (exists) {
            // Best effort: a file system without modes refuses, and the content matters more.
            (void)::fchmod(fd, old.st_mode & 07777);
        }
        bool written = writeAll(fd, bytes) && ::fsync(fd) == 0;
        // close can report a failed write-back (network file systems), so it counts as well.
        written = ::close(fd) == 0 && written;
        if (!written || ::rename(tempPath.c_str(), target->c_str()) != 0) {
            ::unlink(tempPath.c_str());
            return false;
        }
        // The new content is in place now, so a folder that cannot be synced is no failure:
        // false would claim the old content is still there.
        syncFolder(folderOf(*target));
        return true;
    }

    void removeReplaceLeftovers(std::string_view path) const override {
        const auto target = replaceTarget(path);
        if (!target) {
            return;
        }
        const std::string folder = folderOf(*target);
        const std::string_view name = std::string_view(*target).substr(folder.size());
        for (const DirEntry& entry : list(folder)) {
            if (!(entry.attributes & kDirectory) && isReplaceLeftover(name, entry.name)) {
                (void)::unlink((folder + entry.name).c_str());
            }
        }
    }

  private:
    // stat of the path in any letter case; the spelling as written is tried first, as it is
    // what a caller passes nearly always.
    bool statAnyCase(std::string_view path, struct stat& st) const {
        const std::string written(path);
        if (::stat(written.c_str(), &st) == 0) {
            return true;
        }
        if (errno != ENOENT && errno != ENOTDIR) {
            return false;
        }
        const auto disk = resolve(written);
        return disk && *disk != written && ::stat(disk->c_str(), &st) == 0;
    }

    // Opens the file at the path in any letter case for reading; the fd, or -errno.
    int openAnyCase(std::string_view path) const {
        // O_NONBLOCK keeps a FIFO of the searched name from blocking the open; it does nothing
        // for regular files.
        constexpr int kFlags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
        const std::string written(path);
        int fd = ::open(written.c_str(), kFlags);
        if (fd >= 0 || (errno != ENOENT && errno != ENOTDIR)) {
            return fd >= 0 ? fd : -errno;
        }
        const int notFound = errno;
        const auto disk = resolve(written);
        if (!disk || *disk == written) {
            return -notFound;
        }
        fd = ::open(disk->c_str(), kFlags);
        return fd >= 0 ? fd : -errno;
    }

    static FileStamp stampOf(const struct stat& st) {
        return {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino),
                static_cast<std::uint64_t>(st.st_size),
                static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec};
    }

    // Reads the file from `offset` on, at most `most` bytes, into `into`, counting the bytes in
    // `filled`, and when asked its stamp as opened into `stamp`; 0, or the errno that explains
    // the failure.
    int readWhole(std::string_view path, ReadBuffer& into, std::size_t& filled,
                  std::uint64_t offset = 0, FileStamp* stamp = nullptr,
                  std::uint64_t most = kToEnd) const {
        filled = 0;
        const int fd = openAnyCase(path);
        if (fd < 0) {
            return -fd;
        }
        const OpenFd file(fd);
        struct stat st {};
        if (::fstat(fd, &st) != 0) {
            return errno;
        }
        if (S_ISDIR(st.st_mode)) {
            return EISDIR;
        }
        // Devices, FIFOs and sockets could block or never end.
        if (!S_ISREG(st.st_mode)) {
            return EINVAL;
        }
        if (stamp != nullptr) {
            *stamp = stampOf(st);
        }
        const auto start = static_cast<off_t>(offset);
        if (start < 0 || (start > 0 && ::lseek(fd, start, SEEK_SET) < 0)) {
            return start < 0 ? EINVAL : errno;
        }
        // The read ends at the size the file had when it was opened: what the game appends
        // meanwhile is read by the next look, and a file of a pseudo file system, which may
        // read without end, tells a size that it is held to.
        std::uint64_t left = std::min<std::uint64_t>(
            static_cast<std::uint64_t>(std::max<off_t>(st.st_size - start, 0)), most);
        if (left == 0) {
            return 0;
        }
        std::span<char> room = into.room(0, static_cast<std::size_t>(left));
        while (left > 0) {
            if (room.empty()) {
                room = into.room(filled, static_cast<std::size_t>(left));
            }
            const std::size_t want =
                static_cast<std::size_t>(std::min<std::uint64_t>(room.size(), left));
            const ssize_t n = ::read(fd, room.data(), want);
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n < 0) {
                return errno;
            }
            if (n == 0) {
                return 0;  // it shrank meanwhile
            }
            filled += static_cast<std::size_t>(n);
            left -= static_cast<std::uint64_t>(n);
            room = room.subspan(static_cast<std::size_t>(n));
        }
        return 0;
    }

    // readWhole into a string, cut to the bytes read.
    int readWhole(std::string_view path, std::string& bytes, std::uint64_t offset = 0,
                  FileStamp* stamp = nullptr, std::uint64_t most = kToEnd) const {
        StringReadBuffer into(bytes);
        std::size_t filled = 0;
        const int err = readWhole(path, into, filled, offset, stamp, most);
        bytes.resize(filled);
        return err;
    }

    // The file a replace writes: the existing file of that name in any letter case, else a
    // new one of the given name in the folder as it is spelled on disk. A symbolic link there
    // is followed to the file it names (which need not exist yet), so that the link stays and
    // its target takes the new content, as a write through the link would.
    std::optional<std::string> replaceTarget(std::string_view path) const {
        std::optional<std::string> target = resolve(path);
        if (!target) {
            const std::string folder = folderOf(path);
            target = resolve(folder);
            if (!target) {
                return std::nullopt;
            }
            *target += std::string_view(path).substr(folder.size());
        }
        // As many links in a row as the system itself follows before it gives up (ELOOP).
        constexpr int kMostLinks = 40;
        for (int links = 0;; ++links) {
            struct stat st {};
            if (::lstat(target->c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
                return target;
            }
            std::error_code error;
            const std::string named = std::filesystem::read_symlink(*target, error).string();
            if (links == kMostLinks || error || named.empty()) {
                return std::nullopt;  // a loop, or a link gone meanwhile
            }
            *target = named.starts_with(kSep) ? named : folderOf(*target) + named;
        }
    }

    static void syncFolder(const std::string& folder) {
        const OpenFd dir(::open(folderArg(folder), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (dir.get() >= 0) {
            (void)::fsync(dir.get());
        }
    }
};

}  // namespace

const FileSystem& platformFileSystem() {
    static const PosixFileSystem fileSystem;
    return fileSystem;
}

bool canCreateFileIn(std::string_view folder) {
    std::string probe(folder);
    if (!probe.empty() && !probe.ends_with(kSep)) {
        probe += kSep;
    }
    probe += ".ledgerwick-probe";
    std::string tempPath;
    const int fd = createTempBeside(probe, tempPath);
    if (fd < 0) {
        return false;
    }
    ::close(fd);
    ::unlink(tempPath.c_str());
    return true;
}

bool makeFolders(std::string_view folder) {
    std::error_code ec;
    const std::filesystem::path path{std::string(folder)};
    std::filesystem::create_directories(path, ec);
    return std::filesystem::is_directory(path, ec);
}

bool moveFileNoReplace(std::string_view from, std::string_view to) {
    // A hard link fails where the name is taken; then the old name goes.
    const std::string source(from);
    const std::string target(to);
    if (::link(source.c_str(), target.c_str()) != 0) {
        return false;
    }
    if (::unlink(source.c_str()) != 0) {
        ::unlink(target.c_str());
        return false;
    }
    return true;
}

}  // namespace lw

#endif  // _WIN32
