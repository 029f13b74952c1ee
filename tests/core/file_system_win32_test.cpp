// The Windows file system layer against the real system: attributes that only Windows has,
// sharing modes, file times outside the shop log's years and the settings file's replace.
#ifdef _WIN32

#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "core/error.h"
#include "core/file_system.h"
#include "core/find_files.h"
#include "core/shop_log.h"
#include "support/temp_dir.h"

namespace lw {
namespace {

namespace fs = std::filesystem;

// Every test here goes through the platform's real FileSystem, so each check reaches the actual
// Windows calls rather than a fake tree.
const FileSystem& sys() {
    return platformFileSystem();
}

// The FileSystem interface takes UTF-8 in a std::string, but u8string yields char8_t, so the bytes
// are copied over one by one.
std::string utf8(const fs::path& p) {
    const std::u8string s = p.u8string();
    return {s.begin(), s.end()};
}

// Binary mode writes the bytes exactly as given, with no CR added before a line feed. Because it
// takes an fs::path, names can be built from wide literals.
void writeFile(const fs::path& p, std::string_view bytes) {
    std::ofstream out(p, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// ASSERT_TRUE inside a void helper returns only from this helper. A failed call marks the test as
// failed, but the calling test goes on.
void setAttributes(const fs::path& p, DWORD attributes) {
    ASSERT_TRUE(SetFileAttributesW(p.c_str(), attributes)) << p;
}

// A handle that another program holds open on a file while the test runs.
class OtherHandle {
  public:
    // OPEN_EXISTING makes a missing file give INVALID_HANDLE_VALUE instead of creating the file.
    // Access and share are passed straight through, so each case chooses what the foreign holder
    // allows.
    OtherHandle(const fs::path& p, DWORD access, DWORD share)
        : h_(CreateFileW(p.c_str(), access, share, nullptr, OPEN_EXISTING, 0, nullptr)) {}
    // Only a handle that actually opened is closed, so CloseHandle is never given
    // INVALID_HANDLE_VALUE.
    ~OtherHandle() {
        if (ok()) {
            CloseHandle(h_);
        }
    }
    // Copying is deleted so that two objects never close the same handle. The tests hold the
    // object in std::optional and build it in place with emplace.
    OtherHandle(const OtherHandle&) = delete;
    OtherHandle& operator=(const OtherHandle&) = delete;

    bool ok() const { return h_ != INVALID_HANDLE_VALUE; }
    HANDLE get() const { return h_; }

  private:
    // This holds INVALID_HANDLE_VALUE when CreateFileW failed. Otherwise it is owned here and
    // closed by the destructor.
    HANDLE h_;
};

// Only the names are kept, in the listing's order, so one vector comparison checks both the order
// and the spelling.
std::vector<std::string> names(const std::vector<DirEntry>& entries) {
    std::vector<std::string> out;
    for (const auto& e : entries) {
        out.push_back(e.name);
    }
    return out;
}

// A name is given to each entry so that the expected order can be traced. Upper-cased, the keys
// are A.TXT, A1, B.TXT, SUB, _X and the wide-named file. The attributes set below are later
// compared with the library's own k-constants, not with the Win32 values.
TEST(FileSystemWin32Test, ListsByUpperCasedNameWithTheKnownAttributes_OnWindows) {
    test::TempDir dir;
    const fs::path root = dir.path();
    for (const char* name : {"b.txt", "A.txt", "_x", "a1"}) {
        dir.write(name, "x");
    }
    dir.mkdir("Sub");
    writeFile(root / L"\u00c4rger", "umlaut");
    // Wine gives every file the archive attribute, Windows keeps what was set.
    setAttributes(root / "a1", FILE_ATTRIBUTE_ARCHIVE);
    setAttributes(root / "b.txt",
                  FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE);
    setAttributes(root / "_x", FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                                   FILE_ATTRIBUTE_NOT_CONTENT_INDEXED);

    // The listing is taken while b.txt is still read-only, so its attributes are seen as they were
    // set.
    const auto entries = sys().list(utf8(root));
    setAttributes(root / "b.txt", FILE_ATTRIBUTE_NORMAL);  // so that the folder can be removed

    // Upper-cased, "." sorts before "1" and "_" after every letter; no "." or ".." entries.
    ASSERT_EQ(names(entries),
              (std::vector<std::string>{"A.txt", "a1", "b.txt", "Sub", "_x", "\xc3\x84rger"}));
    // Index 1 is a1, which keeps only the archive attribute that was set on it.
    EXPECT_EQ(entries[1].attributes, kArchive);
    EXPECT_EQ(entries[2].attributes, kHidden | kReadOnly | kArchive);
    // Only the directory bit is checked, because the test does not fix the other bits of a fresh
    // folder.
    EXPECT_EQ(entries[3].attributes & kDirectory, kDirectory);
    // _x also had FILE_ATTRIBUTE_NOT_CONTENT_INDEXED set, yet the expected value lacks it, so
    // attributes outside the known set are not reported.
    EXPECT_EQ(entries[4].attributes, kSystem | kArchive);
    // Reading the file back through its listed name shows that the name from the listing is one
    // the file system accepts again.
    EXPECT_EQ(sys().readFile(utf8(root) + "\\" + entries[5].name), "umlaut");
}

// A missing path, a plain file and an empty folder all give the same empty list, so list alone
// cannot tell these cases apart.
TEST(FileSystemWin32Test, ListOfWhatIsNoFolderIsEmpty_OnWindows) {
    test::TempDir dir;
    dir.write("file.txt", "x");
    dir.mkdir("empty");
    for (const char* rel : {"missing", "file.txt", "empty"}) {
        SCOPED_TRACE(rel);
        EXPECT_TRUE(sys().list(dir.str() + rel).empty());
    }
}

TEST(FileSystemWin32Test,
     FindFilesTakesHiddenFilesButNoSystemFileNorHiddenOrSystemFolder_OnWindows) {
    test::TempDir dir;
    const auto hiddenFile = dir.write("R\\prefs.xml");
    const auto readOnlyFile = dir.write("R\\ReadOnly\\PREFS.XML");
    const auto systemFile = dir.write("R\\System\\prefs.xml");
    dir.write("R\\HiddenFolder\\prefs.xml");
    dir.write("R\\SystemFolder\\prefs.xml");
    setAttributes(hiddenFile, FILE_ATTRIBUTE_HIDDEN);
    setAttributes(readOnlyFile, FILE_ATTRIBUTE_READONLY);
    setAttributes(systemFile, FILE_ATTRIBUTE_SYSTEM);
    setAttributes(dir.path() / "R" / "HiddenFolder", FILE_ATTRIBUTE_HIDDEN);
    setAttributes(dir.path() / "R" / "SystemFolder", FILE_ATTRIBUTE_SYSTEM);

    std::vector<std::string> found;
    // The search uses a lower-case "r" while the folder on disk is "R". The result keeps the
    // caller's spelling for the folder and the disk's spelling below it, such as PREFS.XML.
    FindFiles(dir.str() + "r\\prefs.xml", found);
    setAttributes(readOnlyFile, FILE_ATTRIBUTE_NORMAL);  // so that the folder can be removed

    EXPECT_EQ(found, (std::vector<std::string>{dir.str() + "r\\prefs.xml",
                                               dir.str() + "r\\ReadOnly\\PREFS.XML"}));
}

// Every call below is given a spelling that differs in case from the one on disk.
TEST(FileSystemWin32Test, NamesMatchWithoutRegardToCase_OnWindows) {
    test::TempDir dir;
    dir.write("Prefs\\Acc\\Playershoplog.html", "log");
    const std::string other = dir.str() + "PREFS\\acc\\";
    const std::string log = other + "PLAYERSHOPLOG.HTML";

    // When the file exists, resolve returns the path as the caller wrote it, not the disk's
    // spelling.
    EXPECT_EQ(sys().resolve(log), log);
    EXPECT_EQ(sys().resolve(other + "missing.html"), std::nullopt);
    EXPECT_TRUE(sys().isDirectory(dir.str() + "prefs"));
    EXPECT_FALSE(sys().isDirectory(log));
    EXPECT_TRUE(sys().lastWriteYear(log).has_value());
    EXPECT_EQ(sys().readFile(log), "log");
    EXPECT_EQ(sys().tryReadFile(log), "log");
    // The listing, by contrast, reports the name in its on-disk case.
    EXPECT_EQ(names(sys().list(other)), std::vector<std::string>{"Playershoplog.html"});

    // The same folder, reached through paths of different case and one with a trailing separator,
    // has one id. Its parent has another id, and a missing folder has none.
    const auto id = sys().folderId(dir.str() + "Prefs\\Acc");
    ASSERT_TRUE(id.has_value());
    EXPECT_EQ(sys().folderId(other), id);
    EXPECT_NE(sys().folderId(dir.str() + "Prefs"), id);
    EXPECT_EQ(sys().folderId(dir.str() + "missing"), std::nullopt);
}

// A game folder with an umlaut, as a settings file of an older Windows program holds it
// (Windows-1252) and as the program itself keeps it (UTF-8).
TEST(FileSystemWin32Test, PathsInWindows1252OrUtf8NameTheSameFiles_OnWindows) {
    // The folder is created from a wide name, so its on-disk spelling does not depend on either
    // narrow encoding tried below.
    test::TempDir dir;
    fs::create_directories(dir.path() / L"J\u00fcrgen AO" / "Prefs" / "Acc" / "Char1");
    writeFile(dir.path() / L"J\u00fcrgen AO" / "Prefs" / "Acc" / "Char1" / "prefs.xml", "x");
    // Both spellings must reach the same files. resolve and FindFiles hand back each spelling
    // unchanged, as the expectations below show.
    for (const std::string& game :
         {dir.str() + "J\xfcrgen AO\\", dir.str() + "J\xc3\xbcrgen AO\\"}) {
        SCOPED_TRACE(game);
        const std::string prefs = game + "Prefs\\Acc\\Char1\\prefs.xml";
        EXPECT_TRUE(sys().isDirectory(game + "Prefs"));
        EXPECT_EQ(sys().resolve(prefs), prefs);
        EXPECT_EQ(sys().readFile(prefs), "x");
        EXPECT_EQ(names(sys().list(game + "Prefs\\Acc")), std::vector<std::string>{"Char1"});
        std::vector<std::string> found;
        FindFiles(game + "Prefs\\prefs.xml", found);
        EXPECT_EQ(found, std::vector<std::string>{prefs});
    }
}

// Sets the file's last-write time to 1 July of `year`, noon UTC, away from any year's edge in
// every time zone.
void setLastWriteYear(const fs::path& p, WORD year) {
    // Zero-initialising leaves the minutes, seconds and milliseconds at zero.
    SYSTEMTIME st{};
    st.wYear = year;
    st.wMonth = 7;
    st.wDay = 1;
    st.wHour = 12;
    FILETIME ft;
    // SystemTimeToFileTime converts without any time zone and fails for a date it cannot
    // represent, which this assertion would report.
    ASSERT_TRUE(SystemTimeToFileTime(&st, &ft));
    // FILE_WRITE_ATTRIBUTES is the access that SetFileTime needs. Passing nullptr for the creation
    // and access times leaves them unchanged.
    OtherHandle h(p, FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ);
    ASSERT_TRUE(h.ok());
    ASSERT_TRUE(SetFileTime(h.get(), nullptr, nullptr, &ft));
}

TEST(FileSystemWin32Test, LastWriteYearIsTheFilesLocalYearAndDecidesTheShopLog_OnWindows) {
    test::TempDir dir;
    const auto file = dir.write("Playershoplog.html", "x");
    // Years that Linux file systems can hold too, for the test under Wine.
    for (const WORD year : {1970, 1979, 1980, 2024, 2107, 2108, 2400}) {
        SCOPED_TRACE(year);
        setLastWriteYear(file, year);
        EXPECT_EQ(sys().lastWriteYear(utf8(file)), year);
        // As a trace, 1979 and 2108 lie outside 1980 to 2107, so shopLogExists is false for them
        // even though lastWriteYear still reports them. 1980 and 2107 are the inclusive ends.
        EXPECT_EQ(shopLogExists(sys(), utf8(file)), year >= 1980 && year <= 2107);
    }
}

// A folder named like the log and a missing path both give nullopt, so a directory is never taken
// for a log with a year.
TEST(FileSystemWin32Test, LastWriteYearOfWhatIsNoFileIsNone_OnWindows) {
    test::TempDir dir;
    dir.mkdir("Playershoplog.html");
    EXPECT_EQ(sys().lastWriteYear(dir.str() + "Playershoplog.html"), std::nullopt);
    EXPECT_EQ(sys().lastWriteYear(dir.str() + "missing.html"), std::nullopt);
}

// The game keeps its shop log open for writing while it runs; reading must work meanwhile and
// see what was written so far. Only a holder that shares no reading keeps the file closed.
TEST(FileSystemWin32Test, ReadFileWorksWhileOthersWriteRenameOrDelete_OnWindows) {
    constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
    struct Case {
        const char* name;
        DWORD access;  // of a handle held open on the file, 0 for none
        DWORD share;
        bool readable;
    };
    const Case cases[] = {
        {"no other handle", 0, 0, true},
        {"another reader", GENERIC_READ, FILE_SHARE_READ, true},
        {"a writer that shares everything", GENERIC_WRITE, kShareAll, true},
        {"a writer that shares reading only", GENERIC_WRITE, FILE_SHARE_READ, true},
        {"an appender that shares reading only", FILE_APPEND_DATA, FILE_SHARE_READ, true},
        {"a holder with delete access", DELETE, kShareAll, true},
        {"a reader that refuses readers", GENERIC_READ, 0, false},
        {"a writer that refuses readers", GENERIC_WRITE, FILE_SHARE_WRITE, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        const auto file = dir.write("Playershoplog.html", "line\r\n");
        const std::string path = utf8(file);
        std::optional<OtherHandle> other;
        std::string expected = "line\r\n";
        // An access of 0 means no foreign holder, and the optional stays empty.
        if (c.access != 0) {
            other.emplace(file, c.access, c.share);
            // GetLastError is streamed only when the assertion fails, to show why the holder could
            // not open the file.
            ASSERT_TRUE(other->ok()) << GetLastError();
            // Either bit means the holder can write, so it appends a second line that it has not
            // yet closed.
            if (c.access & (GENERIC_WRITE | FILE_APPEND_DATA)) {
                // An append that the holder has made and not closed yet.
                const std::string more = "more\r\n";
                DWORD written = 0;
                // Moving to the end first keeps "line\r\n" intact, so the expected text is the
                // original followed by "more\r\n".
                ASSERT_NE(SetFilePointer(other->get(), 0, nullptr, FILE_END),
                          INVALID_SET_FILE_POINTER);
                ASSERT_TRUE(WriteFile(other->get(), more.data(), static_cast<DWORD>(more.size()),
                                      &written, nullptr));
                expected += more;
            }
        }
        // Shop logs are read with readFile, the settings file with tryReadFile.
        if (c.readable) {
            // tryReadFile and readFile must agree in every case. The first answers with an
            // optional, the second by returning or throwing.
            EXPECT_EQ(sys().tryReadFile(path), expected);
            std::string read;
            EXPECT_NO_THROW(read = sys().readFile(path));
            EXPECT_EQ(read, expected);
        } else {
            // The last two holders share no reading, so Windows refuses any open for reading. Both
            // calls must then report failure.
            EXPECT_EQ(sys().tryReadFile(path), std::nullopt);
            EXPECT_THROW(sys().readFile(path), Error);
        }
    }
}

TEST(FileSystemWin32Test, ReadFileFailureNamesThePathAndTheSystemsReason_OnWindows) {
    test::TempDir dir;
    dir.mkdir("folder");
    for (const char* rel : {"missing.html", "folder"}) {
        SCOPED_TRACE(rel);
        const std::string path = dir.str() + rel;
        // The message must begin with this exact head, the quoted path followed by a full stop and
        // a space, before the system's reason.
        const std::string head = "Cannot open file \"" + path + "\". ";
        try {
            sys().readFile(path);
            FAIL() << "read what cannot be read";
        } catch (const Error& e) {
            const std::string message = e.what();
            // The message must be longer than the head, so that some reason text actually follows
            // it.
            ASSERT_GT(message.size(), head.size());
            EXPECT_EQ(message.substr(0, head.size()), head);
            // The error box adds the full stop; the system's line break must not stay.
            EXPECT_EQ(message.find_first_of("\r\n"), std::string::npos) << message;
            EXPECT_NE(message.back(), '.') << message;
        }
        // tryReadFile reports the same two failures as nullopt instead of throwing.
        EXPECT_EQ(sys().tryReadFile(path), std::nullopt);
    }
}

TEST(FileSystemWin32Test, ReplaceFileCreatesAndReplacesWholeLeavingNoTemporary_OnWindows) {
    test::TempDir dir;
    const std::string path = dir.str() + "LedgerwickCfg.ini";
    ASSERT_TRUE(sys().replaceFile(path, "[a]\r\nx=long value\r\n"));
    EXPECT_EQ(dir.read("LedgerwickCfg.ini"), "[a]\r\nx=long value\r\n");
    // The second content is shorter, so any stale tail left by writing over the old file in place
    // would show up in the read.
    ASSERT_TRUE(sys().replaceFile(path, "[a]\r\n"));
    EXPECT_EQ(dir.read("LedgerwickCfg.ini"), "[a]\r\n");
    // The listing must hold only the target, so nothing else that replaceFile might create may
    // remain.
    EXPECT_EQ(names(sys().list(dir.str())), std::vector<std::string>{"LedgerwickCfg.ini"});
}

TEST(FileSystemWin32Test, FailedReplaceKeepsTheOldFileWholeAndLeavesNoTemporary_OnWindows) {
    struct Case {
        const char* name;
        DWORD access;  // of a handle held open on the target, 0 for none
        DWORD share;
        DWORD attributes;  // of the target
    };
    const Case cases[] = {
        {"held open without delete sharing", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
         FILE_ATTRIBUTE_NORMAL},
        {"held open for writing", GENERIC_WRITE, FILE_SHARE_READ, FILE_ATTRIBUTE_NORMAL},
        {"read-only", 0, 0, FILE_ATTRIBUTE_READONLY},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        const auto file = dir.write("LedgerwickCfg.ini", "[a]\r\nx=1\r\n");
        // The attributes are set before any holder opens the file. Only the read-only case sets
        // something other than FILE_ATTRIBUTE_NORMAL.
        setAttributes(file, c.attributes);
        {
            // The inner scope closes the holder before the attributes are reset and the file is
            // read back.
            std::optional<OtherHandle> other;
            if (c.access != 0) {
                other.emplace(file, c.access, c.share);
                ASSERT_TRUE(other->ok());
            }
            EXPECT_FALSE(sys().replaceFile(utf8(file), "[a]\r\nx=2\r\n"));
        }
        // Read-only is cleared so that neither the read nor the removal of the temporary folder is
        // blocked.
        setAttributes(file, FILE_ATTRIBUTE_NORMAL);
        EXPECT_EQ(dir.read("LedgerwickCfg.ini"), "[a]\r\nx=1\r\n");
        EXPECT_EQ(names(sys().list(dir.str())), std::vector<std::string>{"LedgerwickCfg.ini"});
    }
}

// The missing folder must not be created, so the temporary folder's listing stays empty.
TEST(FileSystemWin32Test, ReplaceInAMissingFolderFails_OnWindows) {
    test::TempDir dir;
    EXPECT_FALSE(sys().replaceFile(dir.str() + "missing\\LedgerwickCfg.ini", "x"));
    EXPECT_TRUE(sys().list(dir.str()).empty());
}

}  // namespace
}  // namespace lw

#endif  // _WIN32
