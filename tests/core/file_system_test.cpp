/*
 * Tests the platform file system: listing, lookups in any letter case, whole-file reads, sizes,
 * and replacement that leaves the old content when it fails. The tests for every platform write
 * backslash paths, pass them through nativePath and check lookups in another letter case. The
 * POSIX-only block adds listing order, Windows-style attributes, path resolution, error messages,
 * and replaceFile's behavior through links, on a full disk and in a read-only folder. Each test
 * works in its own TempDir, and filesIn lists a folder's names to prove that no temporary file was
 * left.
 */
#include "core/file_system.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/error.h"
#include "core/path.h"
#include "support/file_times.h"
#include "support/temp_dir.h"

#ifndef _WIN32
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#endif

namespace lw {
namespace {

namespace stdfs = std::filesystem;

std::set<std::string> filesIn(const stdfs::path& folder) {
    std::set<std::string> names;
    for (const auto& e : stdfs::directory_iterator(folder)) {
        names.insert(e.path().filename().string());
    }
    return names;
}

const FileSystem& fs() {
    return platformFileSystem();
}

TEST(FileSystemList, MissingFolderOrFileListsNothing) {
    test::TempDir dir;
    dir.write("file");
    // A missing path and a path that names a file both list as empty rather than throwing.
    EXPECT_TRUE(fs().list(dir.str() + "missing").empty());
    EXPECT_TRUE(fs().list(dir.str() + "file").empty());
}

TEST(FileSystemIsDirectory, FolderInAnyCaseButNoFile) {
    test::TempDir dir;
    dir.write("Prefs/Acc/prefs.xml");
    EXPECT_TRUE(fs().isDirectory(dir.str() + nativePath("Prefs\\Acc")));
    // A trailing separator still names the folder, while a file or an unknown name is no
    // directory.
    EXPECT_TRUE(fs().isDirectory(dir.str() + nativePath("prefs\\ACC\\")));
    EXPECT_FALSE(fs().isDirectory(dir.str() + nativePath("prefs\\Acc\\prefs.xml")));
    EXPECT_FALSE(fs().isDirectory(dir.str() + nativePath("prefs\\Other")));
}

TEST(FileSystemReadFile, WholeContentInAnyCase) {
    test::TempDir dir;
    // Over 3 MiB, with a NUL inside and a distinct last byte, so a read that stopped at a NUL or
    // at some buffer size would differ from what was written.
    std::string big(3 * 1024 * 1024 + 7, 'a');
    big[12345] = '\0';
    big.back() = 'z';
    dir.write("Acc/Char/Playershoplog.html", big);
    dir.write("empty.html");
    EXPECT_EQ(fs().readFile(dir.str() + nativePath("acc\\char\\playershoplog.html")), big);
    EXPECT_EQ(fs().readFile(dir.str() + "empty.html"), "");
    EXPECT_EQ(fs().tryReadFile(dir.str() + nativePath("ACC\\Char\\Playershoplog.html")), big);
}

// The size that loading all logs reserves from; a folder or nothing there has none.
TEST(FileSystemFileSize, SizeOfAFileInAnyCaseOnly) {
    test::TempDir dir;
    dir.write("Acc/Char/Playershoplog.html", std::string(5000, 'x'));
    dir.write("empty.html");
    EXPECT_EQ(fs().fileSize(dir.str() + nativePath("acc\\CHAR\\playershoplog.html")), 5000u);
    EXPECT_EQ(fs().fileSize(dir.str() + "empty.html"), 0u);
    // A folder gets no size rather than zero, so it can be told apart from an empty file.
    EXPECT_EQ(fs().fileSize(dir.str() + nativePath("Acc\\Char")), std::nullopt);
    EXPECT_EQ(fs().fileSize(dir.str() + nativePath("Acc\\Missing.html")), std::nullopt);
}

TEST(FileSystemReplaceFile, FailureLeavesOldContentAndNoTemporaryFile) {
    test::TempDir dir;
    dir.mkdir("Cfg.ini");
    // The listing after the failure proves that no temporary file was left beside the folder.
    EXPECT_FALSE(fs().replaceFile(dir.str() + "Cfg.ini", "new")) << "a folder is in the way";
    EXPECT_EQ(filesIn(dir.path()), std::set<std::string>{"Cfg.ini"});
    // A parent folder that is not there is not created on the way.
    EXPECT_FALSE(fs().replaceFile(dir.str() + nativePath("missing\\Cfg.ini"), "new"));
    EXPECT_FALSE(stdfs::exists(dir.path() / "missing"));
}

#ifndef _WIN32

std::vector<std::string> namesOf(const std::vector<DirEntry>& entries) {
    std::vector<std::string> names;
    for (const auto& e : entries) {
        names.push_back(e.name);
    }
    return names;
}

TEST(PosixList, NtfsOrderWithRawBytesBreakingCaseTies_OnPosix) {
    test::TempDir dir;
    for (const char* name : {"b", "_x", "abc", "A", "ABC", "Abc", "a", "~z", "B1", "Ab"}) {
        dir.write(name);
    }
    // Upper-cased, "_" (0x5F) sorts after every letter; names equal but for case go by bytes.
    const std::vector<std::string> expected = {"A",   "a", "Ab", "ABC", "Abc",
                                               "abc", "b", "B1", "_x",  "~z"};
    // Names equal in upper case, such as ABC, Abc and abc, are ordered by their bytes, and 'A'
    // (0x41) comes before 'a' (0x61). A name that is the start of another, as Ab is of ABC, comes
    // first.
    EXPECT_EQ(namesOf(fs().list(dir.str())), expected);
}

TEST(PosixList, AttributesFollowWindowsRules_OnPosix) {
    test::TempDir dir;
    dir.write("file.txt");
    dir.write(".dotfile");
    dir.mkdir("folder");
    dir.mkdir(".dotfolder");
    const auto outside = dir.mkdir("outside/target");
    stdfs::create_directory_symlink(outside, dir.path() / "linkToFolder");
    stdfs::create_symlink(dir.path() / "file.txt", dir.path() / "linkToFile");
    stdfs::create_symlink(dir.path() / "nowhere", dir.path() / "dangling");

    const auto entries = fs().list(dir.str());
    auto attributesOf = [&](const std::string& name) {
        const auto it = std::find_if(entries.begin(), entries.end(),
                                     [&](const DirEntry& e) { return e.name == name; });
        // A name that is not listed yields all bits set, which matches no expected value, so its
        // check fails.
        return it == entries.end() ? 0xFFFFFFFFu : it->attributes;
    };
    // The eight entries are the four plain ones, the outside folder and the three links.
    EXPECT_EQ(entries.size(), 8u) << "no . or .. entries";
    EXPECT_EQ(attributesOf("file.txt"), kArchive);
    // A leading dot adds the hidden bit to files and folders alike.
    EXPECT_EQ(attributesOf(".dotfile"), kArchive | kHidden);
    EXPECT_EQ(attributesOf("folder"), kDirectory);
    EXPECT_EQ(attributesOf(".dotfolder"), kDirectory | kHidden);
    // A link carries the link bit and takes the directory or archive bit from what it points to. A
    // link whose target is not there counts as a file.
    EXPECT_EQ(attributesOf("linkToFolder"), kDirectory | kLink);
    EXPECT_EQ(attributesOf("linkToFile"), kArchive | kLink);
    EXPECT_EQ(attributesOf("dangling"), kArchive | kLink);
}

TEST(PosixResolve, TakesExactSpellingElseFirstCaseVariantInListingOrder_OnPosix) {
    test::TempDir dir;
    dir.write("Prefs/Acc/Char/prefs.xml");
    dir.mkdir("Both/x");
    dir.mkdir("both/y");
    dir.mkdir("TWIN");
    dir.mkdir("Twin");
    dir.mkdir("twin");
    const std::string root = dir.str();
    struct Case {
        const char* name;
        std::string path;
        std::optional<std::string> resolved;
    };
    // TWIN, Twin and twin sort by bytes in that order, so tWIN resolves to TWIN. Once both matches
    // exactly, its variant Both is never searched for X, so that path does not resolve.
    const Case cases[] = {
        {"exact", root + "Prefs/Acc/Char/prefs.xml", root + "Prefs/Acc/Char/prefs.xml"},
        {"every component in other case", root + "PREFS/acc/cHAR/Prefs.XML",
         root + "Prefs/Acc/Char/prefs.xml"},
        {"trailing separator kept", root + "prefs/acc/", root + "Prefs/Acc/"},
        {"exact spelling wins over an earlier variant", root + "both/y", root + "both/y"},
        {"exact folder, then a name only its variant has", root + "both/X", std::nullopt},
        {"variant taken first in listing order", root + "tWIN", root + "TWIN"},
        {"missing component", root + "Prefs/Nobody/prefs.xml", std::nullopt},
        {"below a file", root + "Prefs/Acc/Char/prefs.xml/x", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(fs().resolve(c.path), c.resolved);
    }
}

TEST(PosixLastWriteYear, LocalYearOfAFileOnly_OnPosix) {
    test::TempDir dir;
    const auto file = dir.write("Char/Playershoplog.html", "x");
    // The file's time is set to a noon in 2015, and that year must come back both for the exact
    // path and for one in another case.
    test::setLastWriteTime(file, test::localNoon(2015));
    dir.mkdir("Char/folder.html");
    EXPECT_EQ(fs().lastWriteYear(dir.str() + "Char/Playershoplog.html"), 2015);
    EXPECT_EQ(fs().lastWriteYear(dir.str() + "char/PLAYERSHOPLOG.HTML"), 2015);
    // A folder, even one named like a log, and an unknown name both give no year.
    EXPECT_EQ(fs().lastWriteYear(dir.str() + "Char/folder.html"), std::nullopt);
    EXPECT_EQ(fs().lastWriteYear(dir.str() + "Char/missing.html"), std::nullopt);
}

// Returns the message of the Error that readFile throws, or a marker when it throws none, so the
// expected text can be compared whole.
std::string readError(std::string_view path) {
    try {
        fs().readFile(path);
    } catch (const Error& e) {
        return e.what();
    }
    return "<no error>";
}

TEST(PosixReadFile, FailureNamesThePathAsWrittenAndTheSystemsReason_OnPosix) {
    test::TempDir dir;
    dir.mkdir("Char/Playershoplog.html");
    dir.write("file");
    const std::string missing = dir.str() + "char/nothing.html";
    // The message quotes the path in the letter case the caller wrote, not the resolved spelling,
    // followed by the system's reason.
    EXPECT_EQ(readError(missing),
              "Cannot open file \"" + missing + "\". No such file or directory");
    const std::string folder = dir.str() + "char/playershoplog.html";
    EXPECT_EQ(readError(folder), "Cannot open file \"" + folder + "\". Is a directory");
    const std::string belowFile = dir.str() + "file/x";
    EXPECT_EQ(readError(belowFile), "Cannot open file \"" + belowFile + "\". Not a directory");
    // tryReadFile reports the same failures as an empty optional instead of an exception.
    EXPECT_EQ(fs().tryReadFile(missing), std::nullopt);
    EXPECT_EQ(fs().tryReadFile(folder), std::nullopt);
}

TEST(PosixReadFile, UnreadableFileFailsWithPermissionDenied_OnPosix) {
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root reads files whatever their permissions";
    }
    test::TempDir dir;
    const auto file = dir.write("locked.html", "secret");
    stdfs::permissions(file, stdfs::perms::none);
    const std::string path = dir.str() + "locked.html";
    EXPECT_EQ(readError(path), "Cannot open file \"" + path + "\". Permission denied");
}

TEST(PosixReadFile, SpecialFileIsRefusedInsteadOfBlocking_OnPosix) {
    test::TempDir dir;
    const auto fifo = dir.path() / "playershoplog.html";
    // A FIFO with no writer would block an ordinary open for reading; the read must refuse it with
    // EINVAL's message instead.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(readError(fifo.string()),
              "Cannot open file \"" + fifo.string() + "\". Invalid argument");
}

TEST(PosixReplaceFile, WritesNewAndReplacesOldKeepingItsPermissions_OnPosix) {
    test::TempDir dir;
    EXPECT_TRUE(fs().replaceFile(dir.str() + "Cfg.ini", "first"));
    EXPECT_EQ(dir.read("Cfg.ini"), "first");

    // The replaced file must keep this mode, owner read and write plus group read, instead of
    // taking the new file's own.
    stdfs::permissions(dir.path() / "Cfg.ini", stdfs::perms::owner_read |
                                                   stdfs::perms::owner_write |
                                                   stdfs::perms::group_read);
    EXPECT_TRUE(fs().replaceFile(dir.str() + "Cfg.ini", "second, longer"));
    EXPECT_EQ(dir.read("Cfg.ini"), "second, longer");
    EXPECT_EQ(stdfs::status(dir.path() / "Cfg.ini").permissions(),
              stdfs::perms::owner_read | stdfs::perms::owner_write | stdfs::perms::group_read);

    // Empty content is a valid replacement, and after three replaces only the target is in the
    // folder.
    EXPECT_TRUE(fs().replaceFile(dir.str() + "Cfg.ini", ""));
    EXPECT_EQ(dir.read("Cfg.ini"), "");
    EXPECT_EQ(filesIn(dir.path()), std::set<std::string>{"Cfg.ini"});
}

TEST(PosixReplaceFile, ReplacesTheFileOfAnotherCaseInsteadOfAddingOne_OnPosix) {
    test::TempDir dir;
    dir.write("App/LedgerwickCfg.ini", "old");
    // The existing file's spelling is kept, and no second file in the new case appears. A name
    // with no match in any case is created as written, inside the folder found in another case.
    EXPECT_TRUE(fs().replaceFile(dir.str() + "app/LEDGERWICKCFG.INI", "new"));
    EXPECT_EQ(dir.read("App/LedgerwickCfg.ini"), "new");
    EXPECT_EQ(filesIn(dir.path() / "App"), std::set<std::string>{"LedgerwickCfg.ini"});
    EXPECT_TRUE(fs().replaceFile(dir.str() + "app/Other.ini", "x"));
    EXPECT_EQ(dir.read("App/Other.ini"), "x");
}

// A settings file kept elsewhere (a dotfiles folder) through a link: the link stays, its target
// takes the new bytes, and no temporary file is left beside either.
TEST(PosixReplaceFile, ThroughALinkReplacesItsTargetAndKeepsTheLink_OnPosix) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> links;  // link, what it names
        const char* path;    // replaced, relative to the fixture
        const char* target;  // the file that takes the bytes, or none when it fails
    };
    const Case cases[] = {
        {"a relative link", {{"App/Cfg.ini", "../dot/real.ini"}}, "App/Cfg.ini", "dot/real.ini"},
        {"an absolute link", {{"App/Cfg.ini", "<abs>dot/real.ini"}}, "App/Cfg.ini", "dot/real.ini"},
        {"two links in a row",
         {{"App/Cfg.ini", "second.ini"}, {"App/second.ini", "../dot/real.ini"}},
         "App/Cfg.ini",
         "dot/real.ini"},
        {"a link named in another case",
         {{"App/Cfg.ini", "../dot/real.ini"}},
         "app/CFG.INI",
         "dot/real.ini"},
        {"a link to a file not there yet",
         {{"App/Cfg.ini", "../dot/new.ini"}},
         "App/Cfg.ini",
         "dot/new.ini"},
        {"a link to a read-only file",
         {{"App/Cfg.ini", "../dot/locked.ini"}},
         "App/Cfg.ini",
         nullptr},
        {"a loop of links",
         {{"App/Cfg.ini", "loop.ini"}, {"App/loop.ini", "Cfg.ini"}},
         "App/Cfg.ini",
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        dir.mkdir("App");
        dir.write("dot/real.ini", "old");
        dir.write("dot/locked.ini", "old");
        stdfs::permissions(dir.path() / "dot/locked.ini", stdfs::perms::owner_read);
        for (const auto& [link, named] : c.links) {
            // The <abs> prefix marks a target to be made absolute: its five characters are cut off
            // and the fixture's path is put in front.
            const std::string target = std::string(named).starts_with("<abs>")
                                           ? dir.str() + std::string(named).substr(5)
                                           : std::string(named);
            stdfs::create_symlink(target, dir.path() / link);
        }
        const auto before = filesIn(dir.path() / "App");
        // Replace succeeds exactly when a writable file can be reached; a read-only target or a
        // loop of links makes it fail.
        EXPECT_EQ(fs().replaceFile(dir.str() + c.path, "new"), c.target != nullptr);
        for (const auto& [link, named] : c.links) {
            EXPECT_TRUE(stdfs::is_symlink(dir.path() / link)) << link;
        }
        // The App listing is unchanged: no link was turned into a file, and no temporary file was
        // left there.
        EXPECT_EQ(filesIn(dir.path() / "App"), before);
        if (c.target != nullptr) {
            EXPECT_EQ(dir.read(c.target), "new");
            EXPECT_EQ(dir.read("App/Cfg.ini"), "new");
        }
        std::set<std::string> dot{"locked.ini", "real.ini"};
        if (c.target != nullptr) {
            // A target that did not exist yet, like new.ini, is created in dot; for existing
            // targets the set does not grow.
            dot.insert(stdfs::path(c.target).filename().string());
        }
        EXPECT_EQ(filesIn(dir.path() / "dot"), dot);
        // The read-only file keeps its content in every case, including the one that fails on it.
        EXPECT_EQ(dir.read("dot/locked.ini"), "old");
    }
}

// The temporary file a replace through a link leaves when the process ends in the middle lies
// beside the link's target, and is found there.
TEST(PosixReplaceFile, LeftoversOfAReplaceThroughALinkAreRemovedBesideItsTarget_OnPosix) {
    test::TempDir dir;
    dir.write("dot/real.ini", "old");
    dir.write("dot/real.ini.a1B2c3.tmp", "half");
    dir.write("dot/other.ini.a1B2c3.tmp", "not ours");
    dir.mkdir("App");
    stdfs::create_symlink("../dot/real.ini", dir.path() / "App/Cfg.ini");
    // Only the temporary file named after the link's target is removed. One named after another
    // file in the same folder stays, and the link itself is left alone.
    fs().removeReplaceLeftovers(dir.str() + "App/Cfg.ini");
    EXPECT_EQ(filesIn(dir.path() / "dot"),
              (std::set<std::string>{"other.ini.a1B2c3.tmp", "real.ini"}));
    EXPECT_TRUE(stdfs::is_symlink(dir.path() / "App/Cfg.ini"));
}

// Sets the file size limit for the life of the object, so that writes past it fail as on a
// full disk (EFBIG instead of ENOSPC) after a short write.
class FileSizeLimit {
  public:
    // The current limits are saved first so the destructor can restore them. SIGXFSZ is ignored
    // because its default action would end the test process at the first write past the limit.
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        // Only the soft limit is lowered, and the hard limit stays as saved, so the destructor can
        // raise the soft limit back.
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, oldHandler_);
    }
    // Copies are deleted because two objects would each restore the saved limits and handler.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  private:
    rlimit saved_{};
    void (*oldHandler_)(int) = nullptr;
};

TEST(PosixReplaceFile, WriteThatRunsOutOfSpaceKeepsOldContent_OnPosix) {
    test::TempDir dir;
    dir.write("Cfg.ini", "old");
    bool replaced = true;
    {
        // 5000 bytes cannot fit under the 1000-byte limit, so writing the temporary file fails
        // partway. The limit ends at the closing brace, before the checks read the file.
        const FileSizeLimit limit(1000);
        replaced = fs().replaceFile(dir.str() + "Cfg.ini", std::string(5000, 'n'));
    }
    EXPECT_FALSE(replaced);
    EXPECT_EQ(dir.read("Cfg.ini"), "old");
    EXPECT_EQ(filesIn(dir.path()), std::set<std::string>{"Cfg.ini"});
}

TEST(PosixReplaceFile, ReadOnlyFolderKeepsOldContent_OnPosix) {
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root writes into folders whatever their permissions";
    }
    test::TempDir dir;
    const auto folder = dir.mkdir("App");
    dir.write("App/Cfg.ini", "old");
    // With read and search only, the file can still be opened, but no new entry, such as a
    // temporary file, can be created in the folder.
    stdfs::permissions(folder, stdfs::perms::owner_read | stdfs::perms::owner_exec);
    EXPECT_FALSE(fs().replaceFile(dir.str() + "App/Cfg.ini", "new"));
    stdfs::permissions(folder, stdfs::perms::owner_all);
    EXPECT_EQ(dir.read("App/Cfg.ini"), "old");
    EXPECT_EQ(filesIn(folder), std::set<std::string>{"Cfg.ini"});
}

#endif  // _WIN32

}  // namespace
}  // namespace lw
