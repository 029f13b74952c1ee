// Shop logs that would take the program's memory or time: a text that ends at a NUL long before
// the file does, a file that reads without end, one on a pseudo file system or of no regular
// kind, one bigger than the memory free.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/earnings.h"
#include "core/followed_logs.h"
#include "core/memory_budget.h"
#include "core/overview.h"
#include "core/path.h"
#include "core/shop_log.h"
#include "support/hostile_file_system.h"
#include "support/log_lines_of.h"
#include "support/piece_file_system.h"
#include "support/temp_dir.h"

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace lw {
namespace {

constexpr std::size_t kPiece = std::size_t{128} << 10;

using test::linesOf;

// A log of zeros after its text: what follows the NUL is neither shown nor summed, nor read
// past the piece that holds the NUL.
TEST(HostileLogs, ReadingEndsAtTheFirstNul) {
    const std::string file = "a 1\nb 2" + std::string(std::size_t{8} << 20, '\0') + "c 3\n";
    for (const std::size_t piece : {std::size_t{4096}, std::size_t{1} << 20}) {
        SCOPED_TRACE(piece);
        LogLines lines;
        std::size_t text = 0;
        std::size_t given = 0;
        lines.appendFile(test::PieceFileSystem(file, piece), "log", {}, &text,
                         [&](std::string_view bytes) { given += bytes.size(); });
        EXPECT_EQ(linesOf(lines), (std::vector<std::string>{"a 1", "b 2"}));
        EXPECT_EQ(sumCredits(lines), 3);
        EXPECT_EQ(text, 7u);
        EXPECT_LE(given, kPiece);
    }
}

// Whatever size a file tells (a pseudo file system's tell 0 and read on for ever), its read
// ends a piece past it, with the lines read so far.
TEST(HostileLogs, AFileThatReadsWithoutEndIsReadNoFurtherThanAPiecePastItsSize) {
    test::TempDir dir;
    const std::string path = dir.write("Endless/Playershoplog.html").string();
    test::HostileFileSystem fs;
    fs.endless = "Endless";
    for (const std::uint64_t size : {std::uint64_t{0}, std::uint64_t{10}, std::uint64_t{1} << 20}) {
        SCOPED_TRACE(size);
        fs.endlessSize = size;
        FollowedLogs followed;
        const LogLines lines = loadShopLogs(fs, {path}, {}, &followed);
        EXPECT_GE(fs.endlessGiven, size);
        EXPECT_LE(fs.endlessGiven, size + kPiece);
        EXPECT_EQ(lines.size(), (fs.endlessGiven + 6) / 7);  // "sold 1\n", the last one cut
        EXPECT_TRUE(followed.unread().empty());
    }
}

// A shop log on a pseudo file system (a link into /proc or /dev, or one the fake puts there)
// or of no regular kind (a FIFO) is no shop log: no click reads it, "Alle" and the overview
// leave it out.
TEST(HostileLogs, ALogOnAPseudoFileSystemOrOfNoRegularKindIsNoShopLog) {
    test::TempDir dir;
    dir.write("Prefs/acc/Seller/Playershoplog.html", "sold 5\n");
    dir.write("Prefs/acc/Faked/Playershoplog.html", "sold 7\n");
    std::vector<TCharacter> roster = {{"", "Seller", "acc"}, {"", "Faked", "acc"}};
#ifdef __linux__
    for (const auto& [name, target] :
         {std::pair{"Pagemap", "/proc/self/pagemap"}, std::pair{"Status", "/proc/self/status"},
          std::pair{"Zero", "/dev/zero"}}) {
        std::filesystem::create_symlink(
            target, dir.mkdir("Prefs/acc/" + std::string(name)) / "Playershoplog.html");
        roster.push_back({"", name, "acc"});
    }
    const auto fifo = dir.mkdir("Prefs/acc/Fifo") / "Playershoplog.html";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    roster.push_back({"", "Fifo", "acc"});
    // The layer itself reads a pseudo file no further than the size it tells.
    EXPECT_EQ(platformFileSystem().readFile(dir.str() + "Prefs/acc/Status/Playershoplog.html"), "");
#endif
    test::HostileFileSystem fs;
    fs.pseudo = "Faked";
    const std::string aoDir = dir.str();
    const std::string seller = shopLogPath(aoDir, roster[0]);
    EXPECT_EQ(findShopLogs(fs, aoDir), std::vector<std::string>{seller});
    for (const TCharacter& c : roster) {
        SCOPED_TRACE(c.CharDir);
        EXPECT_EQ(shopLogExists(fs, shopLogPath(aoDir, c)), c.CharDir == "Seller");
    }
    EXPECT_EQ(linesOf(loadAllShopLogs(fs, aoDir)), std::vector<std::string>{"sold 5"});
    const Overview overview =
        buildOverview(fs, aoDir, roster, static_cast<std::int32_t>(roster.size()));
    ASSERT_EQ(overview.rows.size(), roster.size());
    for (std::size_t i = 1; i < roster.size(); ++i) {
        EXPECT_FALSE(overview.rows[i].hasLog) << roster[i].CharDir;
    }
    EXPECT_EQ(overview.total, 5);
}

// A log whose reading would take more than the memory free is left unread, with why; the logs
// before and after it are read, and the overview counts them without it.
TEST(HostileLogs, ALogTooBigForTheMemoryIsLeftUnreadAndTheOthersAreRead) {
    test::TempDir dir;
    dir.write("Prefs/acc/A/Playershoplog.html", "a 1\n");
    dir.write("Prefs/acc/Big/Playershoplog.html", "big 2\n");
    dir.write("Prefs/acc/C/Playershoplog.html", "c 3\n");
    const std::vector<TCharacter> roster = {{"", "A", "acc"}, {"", "Big", "acc"}, {"", "C", "acc"}};
    const std::string aoDir = dir.str();
    std::vector<std::string> paths;
    for (const TCharacter& c : roster) {
        paths.push_back(shopLogPath(aoDir, c));
    }
    test::HostileFileSystem fs;
    fs.huge = "Big";
    fs.memory = 1'000'000'000;

    FollowedLogs followed;
    std::vector<std::size_t> firstLines;
    LogLines lines = loadShopLogs(fs, paths, {}, &followed, &firstLines);
    EXPECT_EQ(linesOf(lines), (std::vector<std::string>{"a 1", "c 3"}));
    EXPECT_EQ(sumCredits(lines), 4);
    EXPECT_EQ(firstLines, (std::vector<std::size_t>{0, 1, 1}));
    const std::string why = tooBigText(paths[1], fs.hugeSize, 1'000'000'000 - 4);
    EXPECT_EQ(followed.unread(),
              (std::vector<std::pair<std::string, std::string>>{{paths[1], why}}));
    EXPECT_EQ(followed.figures(lines)[1].unread, why);

    // What the game appends to it changes nothing; once it shrinks, it is read again.
    EXPECT_EQ(followed.update(fs, lines), FollowedLogs::Result::kUnchanged);
    fs.hugeSize -= 1;
    EXPECT_EQ(followed.update(fs, lines), FollowedLogs::Result::kReadAgain);
    EXPECT_EQ(followed.readAgainPaths(), std::vector<std::string>{paths[1]});

    const Overview overview = buildOverview(fs, aoDir, roster, 3);
    ASSERT_EQ(overview.rows.size(), 3u);
    EXPECT_EQ(overview.rows[1].unread, tooBigText(paths[1], fs.hugeSize, 1'000'000'000));
    EXPECT_FALSE(overview.rows[1].summed());
    EXPECT_TRUE(overview.rows[0].summed());
    EXPECT_EQ(overview.total, 4);
    EXPECT_EQ(overview.lines, 2);
    EXPECT_NE(overviewCsv(overview, 10).find("Big;acc;0;;;"), std::string::npos);
}

TEST(MemoryBudget, ALogFitsWhenTwiceItsBytesAndTheProgramsShareAreFree) {
    EXPECT_EQ(memoryToRead(0), 100'000'000u);
    EXPECT_EQ(memoryToRead(1'000), 100'002'000u);
    EXPECT_EQ(memoryToRead(~std::uint64_t{0}), ~std::uint64_t{0});  // no overflow

    test::HostileFileSystem fs;
    fs.memory = 1'000'000'000;
    MemoryBudget budget(fs);
    EXPECT_TRUE(budget.fits(450'000'000));
    EXPECT_FALSE(budget.fits(450'000'001));
    EXPECT_TRUE(budget.take(300'000'000));
    EXPECT_EQ(budget.left(), 700'000'000u);
    EXPECT_TRUE(budget.fits(300'000'000));
    EXPECT_FALSE(budget.take(300'000'001));
    EXPECT_EQ(budget.left(), 700'000'000u);  // a log that does not fit takes nothing
}

TEST(MemoryBudget, SizesAndTheMessageInGerman) {
    const std::pair<std::uint64_t, const char*> sizes[] = {
        {0, "0 Bytes"},
        {1, "1 Byte"},
        {1023, "1023 Bytes"},
        {1024, "1,0 KiB"},
        {1536, "1,5 KiB"},
        {(std::uint64_t{1} << 20) - 1, "1,0 MiB"},
        {std::uint64_t{30} << 30, "30,0 GiB"},
        {std::uint64_t{128} << 40, "128,0 TiB"},
    };
    for (const auto& [bytes, text] : sizes) {
        EXPECT_EQ(sizeText(bytes), text) << bytes;
    }
    EXPECT_EQ(tooBigText("/g/Prefs/a/B\xFC/Playershoplog.html", std::uint64_t{30} << 30,
                         std::uint64_t{22} << 30),
              "Das Shoplog \"/g/Prefs/a/B\xC3\xBC/Playershoplog.html\" (30,0 GiB) ist zu "
              "gro\xC3\x9F f\xC3\xBCr den freien Arbeitsspeicher: Es br\xC3\xA4uchte 60,1 GiB, "
              "frei sind 22,0 GiB. Es wird nicht gelesen.");
    EXPECT_EQ(tooBigText("x.html", 1024, std::nullopt),
              "Das Shoplog \"x.html\" (1,0 KiB) ist zu gro\xC3\x9F f\xC3\xBCr den freien "
              "Arbeitsspeicher. Es wird nicht gelesen.");
}

}  // namespace
}  // namespace lw
