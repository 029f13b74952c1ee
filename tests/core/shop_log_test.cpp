/*
 * Tests the shop log readers against real files in a temporary folder, and against
 * FaultyFileSystem where a read must fail or be counted. Paths are written with backslashes and
 * passed through nativePath, and several are looked up in a different letter case than they were
 * written. shopLogExists decides from the file's timestamp. loadShopLog appends cleaned lines to
 * existing LogLines. loadAllShopLogs walks the Prefs folder below the given game folder in a fixed
 * order and stops at the first error. loadShopLogs reads a given list of paths and checks a stop
 * token before each file.
 */
#include "core/shop_log.h"

#include <stop_token>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/earnings.h"
#include "core/error.h"
#include "core/path.h"
#include "support/faulty_file_system.h"
#include "support/file_times.h"
#include "support/log_lines_of.h"
#include "support/temp_dir.h"

namespace lw {
namespace {

// The machine's own file system, so each test reads what TempDir really wrote.
const FileSystem& disk() {
    return platformFileSystem();
}

using test::linesOf;

// Each year just inside the range is paired with the one just outside it, so both edges are
// checked.
TEST(ShopLogExists, FileWithAReadableYearFrom1980To2107) {
    struct Case {
        const char* name;
        int year;
        bool exists;
    };
    const Case cases[] = {
        {"1979", 1979, false}, {"1980", 1980, true},  {"2024", 2024, true},
        {"2107", 2107, true},  {"2108", 2108, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        const auto file = dir.write("Char/Playershoplog.html", "x");
        // Only the file's time is varied; its content "x" stays the same in every case.
        test::setLastWriteTime(file, test::localNoon(c.year));
        EXPECT_EQ(shopLogExists(disk(), dir.str() + nativePath("Char\\Playershoplog.html")),
                  c.exists);
        // A lower-case folder and an upper-case extension still find the file, so the lookup
        // ignores letter case.
        EXPECT_EQ(shopLogExists(disk(), dir.str() + nativePath("char\\playershoplog.HTML")),
                  c.exists);
    }
}

TEST(ShopLogExists, NoFileThereIsNoShopLog) {
    test::TempDir dir;
    // A folder with the log's name is not a shop log.
    dir.mkdir("Folder/Playershoplog.html");
    EXPECT_FALSE(shopLogExists(disk(), dir.str() + nativePath("Folder\\Playershoplog.html")));
    // A missing parent folder gives false rather than an error.
    EXPECT_FALSE(shopLogExists(disk(), dir.str() + nativePath("Missing\\Playershoplog.html")));
}

TEST(NothingSoldLine, NamesTheEntryText) {
    EXPECT_EQ(nothingSoldLine("Trader"), "Der Char Trader hat nichts verkauft");
    // The name is put in as given, so an empty one leaves two spaces.
    EXPECT_EQ(nothingSoldLine(""), "Der Char  hat nichts verkauft");
}

TEST(LoadShopLog, AppendsTheCleanedLinesOfTheFileInAnyCase) {
    test::TempDir dir;
    // The wrapper tag is stripped, and both CRLF and LF end a line.
    dir.write("Acc/Char/Playershoplog.html", "<div indent=wrapped>sold 5</div>\r\nsold 7\n");
    LogLines lines;
    lines.append("before");
    // The lines go after the existing "before" line rather than replacing it.
    loadShopLog(disk(), dir.str() + nativePath("acc\\char\\PLAYERSHOPLOG.html"), lines);
    EXPECT_EQ(linesOf(lines), (std::vector<std::string>{"before", "sold 5", "sold 7"}));
}

TEST(LoadShopLog, FileThatCannotBeOpenedThrowsAndAddsNothing) {
    test::TempDir dir;
    // A folder where the file should be makes the open fail.
    dir.mkdir("Char/Playershoplog.html");
    const std::string path = dir.str() + nativePath("Char\\Playershoplog.html");
    LogLines lines;
    try {
        loadShopLog(disk(), path, lines);
        ADD_FAILURE() << "no error";
    } catch (const Error& e) {
        // The reason is the system's own text, in its own words on each platform.
        EXPECT_TRUE(std::string(e.what()).starts_with("Cannot open file \"" + path + "\". "))
            << e.what();
    }
    // A failed open leaves the lines exactly as they were.
    EXPECT_TRUE(lines.empty());
}

TEST(LoadAllShopLogs, EveryLogBelowPrefsInSearchOrder) {
    test::TempDir dir;
    dir.write("AO/Prefs/Acc2/Char2/Playershoplog.html", "two\n");
    dir.write("AO/Prefs/Acc1/Char0/PlayerShopLog.html", "char0\n");
    dir.write("AO/Prefs/Acc1/Char1/Playershoplog.html", "one a\r\n<div indent=wrapped>one b");
    dir.write("AO/Prefs/playershoplog.html", "top\n");
    dir.write("AO/Prefs/Acc1/Char1/Empty/Playershoplog.html", "");
    // The log directly in Prefs comes first, then accounts and characters by name. The last line
    // without a newline is still kept, and the empty log below Char1 adds no line.
    EXPECT_EQ(linesOf(loadAllShopLogs(disk(), dir.str() + nativePath("AO\\"))),
              (std::vector<std::string>{"top", "char0", "one a", "one b", "two"}));
    // A missing folder yields an empty result rather than an error.
    EXPECT_TRUE(loadAllShopLogs(disk(), dir.str() + nativePath("Missing\\")).empty());
}

TEST(LoadAllShopLogs, FirstUnreadableLogEndsTheLoad) {
    test::TempDir dir;
    dir.write("AO/Prefs/Acc/A/Playershoplog.html", "a\n");
    dir.write("AO/Prefs/Acc/Locked/Playershoplog.html", "locked\n");
    dir.write("AO/Prefs/Acc/Z/Playershoplog.html", "z\n");
    test::FaultyFileSystem fs;
    // Any path containing "Locked" throws on read, and the files are read in the order A, Locked,
    // Z.
    fs.unreadable = "Locked";
    const std::string prefs = dir.str() + nativePath("AO\\Prefs\\");
    try {
        loadAllShopLogs(fs, dir.str() + nativePath("AO\\"));
        ADD_FAILURE() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), "Cannot open file \"" + prefs +
                                             nativePath("Acc\\Locked\\Playershoplog.html") +
                                             "\". Permission denied");
    }
    // A is read, Locked throws, and Z is never reached, so reads is 2.
    EXPECT_EQ(fs.reads, 2) << "the logs after the unreadable one are not read";
}

// A load asked to stop reads no further file; the lines it gives then are of no use to anyone.
TEST(LoadShopLogs, StopsAtTheNextFileWhenAsked) {
    test::TempDir dir;
    dir.write("A/Playershoplog.html", "a 1\n");
    dir.write("B/Playershoplog.html", "b 2\n");
    const std::vector<std::string> paths = {dir.str() + nativePath("A\\Playershoplog.html"),
                                            dir.str() + nativePath("B\\Playershoplog.html")};
    test::FaultyFileSystem fs;
    // A token from a fresh stop_source is never stopped, so both files are read.
    const LogLines all = loadShopLogs(fs, paths, std::stop_source().get_token());
    EXPECT_EQ(linesOf(all), (std::vector<std::string>{"a 1", "b 2"}));
    // The credits are 1 from "a 1" and 2 from "b 2", which gives 3.
    EXPECT_EQ(sumCredits(all), 3);
    EXPECT_EQ(fs.reads, 2);

    std::stop_source stop;
    stop.request_stop();
    EXPECT_TRUE(loadShopLogs(fs, paths, stop.get_token()).empty());
    // The count is still 2 after the first load, so the stopped load opened no file.
    EXPECT_EQ(fs.reads, 2);
}

}  // namespace
}  // namespace lw
