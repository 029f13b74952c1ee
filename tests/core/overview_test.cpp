#include "core/overview.h"

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/earnings.h"
#include "core/find_files.h"
#include "core/log_export.h"
#include "core/path.h"
#include "core/shop_log.h"
#include "support/csv_reader.h"
#include "support/temp_dir.h"

namespace lw {
namespace {

// A game folder: "Seller" and "M\xC3\xBCller" (named) with logs, "Idle" without, a log in a
// "Char0" folder and one a folder deeper than a character's, which belong to no character.
class OverviewTest : public ::testing::Test {
  protected:
    test::TempDir dir;
    std::vector<TCharacter> roster = {
        {"", "Seller", "acc1"},
        {"", "Idle", "acc1"},
        {"H\xC3\xA4ndler; \"A\"", "Trader", "acc2"},
    };

    void SetUp() override {
        dir.write("Prefs/acc1/Seller/Playershoplog.html", "Sold Ring for 100\r\nSold Gear 20\r\n");
        dir.write("Prefs/acc1/Idle/prefs.xml");
        dir.write("Prefs/acc2/Trader/Playershoplog.html", "Sold 5000\n");
        dir.write("Prefs/acc2/Char0/Playershoplog.html", "old 7\nold 8\nold\n");
        dir.write("Prefs/acc2/Trader/bak/Playershoplog.html", "copy 1\n");
    }
    std::string aoDir() const { return dir.str(); }
};

TEST_F(OverviewTest, RowPerCharacterAndPerOtherLogAndTheTotalOfAlle) {
    const Overview overview = buildOverview(platformFileSystem(), aoDir(), roster, 3);
    ASSERT_EQ(overview.rows.size(), 5u);
    const auto expectRow = [](const OverviewRow& row, std::string name, std::string account,
                              bool character, bool hasLog, std::int64_t lines, std::int64_t total) {
        SCOPED_TRACE(name);
        EXPECT_EQ(row.name, name);
        EXPECT_EQ(row.account, account);
        EXPECT_EQ(row.character, character);
        EXPECT_EQ(row.hasLog, hasLog);
        EXPECT_EQ(row.lines, lines);
        EXPECT_EQ(row.total, total);
    };
    expectRow(overview.rows[0], "Seller", "acc1", true, true, 2, 120);
    expectRow(overview.rows[1], "Idle", "acc1", true, false, 0, 0);
    expectRow(overview.rows[2], "H\xC3\xA4ndler; \"A\"", "acc2", true, true, 1, 5000);
    // The others in search order: a folder's own files first, then its sub-folders.
    std::vector<std::string> others = {overview.rows[3].name, overview.rows[4].name};
    EXPECT_EQ(others[0], nativePath("Prefs\\acc2\\Char0\\Playershoplog.html"));
    EXPECT_EQ(overview.rows[3].account, "acc2");
    EXPECT_EQ(overview.rows[3].lines, 3);
    EXPECT_EQ(overview.rows[3].total, 15);
    EXPECT_EQ(others[1], nativePath("Prefs\\acc2\\Trader\\bak\\Playershoplog.html"));
    EXPECT_EQ(overview.rows[4].account, "");  // deeper than an account's characters
    EXPECT_FALSE(overview.rows[4].character);

    // The total is what "Alle" sums.
    const LogLines all = loadAllShopLogs(platformFileSystem(), aoDir());
    EXPECT_EQ(overview.total, sumCredits(all));
    EXPECT_EQ(overview.lines, static_cast<std::int64_t>(all.size()));
    EXPECT_EQ(overview.total, 5136);
}

TEST_F(OverviewTest, CharacterRowsCountWhatAClickShows) {
    // A roster entry spelled in other letter case finds its log as a click does; a character of
    // no log and a log that is a folder count nothing.
    dir.mkdir("Prefs/acc1/Folder/Playershoplog.html");
    const std::vector<TCharacter> others = {{"", "SELLER", "ACC1"}, {"", "Folder", "acc1"}};
    const Overview overview = buildOverview(platformFileSystem(), aoDir(), others, 2);
    EXPECT_EQ(overview.rows[0].total, 120);
    EXPECT_FALSE(overview.rows[1].hasLog);
    // Seller's log now belongs to "SELLER"; Trader's is another log, after Char0's.
    ASSERT_EQ(overview.rows.size(), 5u);
    EXPECT_EQ(overview.rows[3].name, nativePath("Prefs\\acc2\\Trader\\Playershoplog.html"));
    EXPECT_EQ(overview.total, 5136);

    // No game folder: the characters, nothing searched.
    const Overview none = buildOverview(platformFileSystem(), "", roster, 3);
    EXPECT_EQ(none.rows.size(), 3u);
    EXPECT_EQ(none.total, 0);
}

TEST_F(OverviewTest, ExportsItsTableAsCsv) {
    LW_SKIP_WITHOUT_PYTHON();
    const Overview overview = buildOverview(platformFileSystem(), aoDir(), roster, 3);
    const auto file = dir.write("out/overview.csv", overviewCsv(overview, 10));
    const auto rows = test::readCsvWithPython(file);
    ASSERT_TRUE(rows) << "python3 could not read " << file;
    using Row = std::vector<std::string>;
    ASSERT_EQ(rows->size(), 7u);
    EXPECT_EQ((*rows)[0],
              (Row{"Charakter", "Konto", "Zeilen", "Einnahmen", "An die Org", "Gewinn"}));
    EXPECT_EQ((*rows)[1], (Row{"Seller", "acc1", "2", "120", "12", "108"}));
    EXPECT_EQ((*rows)[2], (Row{"Idle", "acc1", "0", "0", "0", "0"}));
    EXPECT_EQ((*rows)[3], (Row{"H\xC3\xA4ndler; \"A\"", "acc2", "1", "5000", "500", "4500"}));
    EXPECT_EQ((*rows)[6], (Row{"Gesamt", "", "7", "5136", "514", "4622"}));

    // In the order a sorted table shows, "Gesamt" still last.
    const auto sorted = dir.write("out/sorted.csv", overviewCsv(overview, 10, {2, 0, 4, 3, 1}));
    const auto sortedRows = test::readCsvWithPython(sorted);
    ASSERT_TRUE(sortedRows) << "python3 could not read " << sorted;
    ASSERT_EQ(sortedRows->size(), 7u);
    for (const std::size_t i : {0u, 6u}) {
        EXPECT_EQ((*sortedRows)[i], (*rows)[i]) << i;
    }
    EXPECT_EQ((*sortedRows)[1], (*rows)[3]);
    EXPECT_EQ((*sortedRows)[2], (*rows)[1]);
    EXPECT_EQ((*sortedRows)[3], (*rows)[5]);
    EXPECT_EQ((*sortedRows)[4], (*rows)[4]);
    EXPECT_EQ((*sortedRows)[5], (*rows)[2]);
}

// A log that holds a run of digits too large for a sum: its row says so and has no total, and
// "Gesamt" and the CSV leave it out.
TEST_F(OverviewTest, ARowWhoseSumCannotBeFormedStaysOutOfGesamt) {
    LW_SKIP_WITHOUT_PYTHON();
    dir.write("Prefs/acc2/Trader/Playershoplog.html", "Sold 5000\nSold 2147483648\n");
    const Overview overview = buildOverview(platformFileSystem(), aoDir(), roster, 3);
    ASSERT_EQ(overview.rows.size(), 5u);
    EXPECT_EQ(overview.rows[2].error, "'2147483648' is not a valid integer value");
    EXPECT_EQ(overview.rows[2].lines, 2);
    for (const std::size_t i : {0u, 1u, 3u, 4u}) {
        EXPECT_FALSE(overview.rows[i].error) << i;
    }
    EXPECT_EQ(overview.total, 136);
    EXPECT_EQ(overview.lines, 6);

    const auto file = dir.write("out/overview.csv", overviewCsv(overview, 10));
    const auto rows = test::readCsvWithPython(file);
    ASSERT_TRUE(rows) << "python3 could not read " << file;
    using Row = std::vector<std::string>;
    EXPECT_EQ((*rows)[3], (Row{"H\xC3\xA4ndler; \"A\"", "acc2", "2", "", "", ""}));
    EXPECT_EQ((*rows)[6], (Row{"Gesamt", "", "6", "136", "14", "122"}));
}

// The game folder, or its Prefs folder, that is not there is named by a line of its own.
TEST_F(OverviewTest, AGameFolderThatIsNotThereIsNamed) {
    const std::string gone = dir.str() + "gone" + std::string(1, kSep);
    dir.mkdir("empty");
    const std::string empty = dir.str() + "empty" + std::string(1, kSep);
    const FileSystem& fs = platformFileSystem();
    EXPECT_EQ(gameFolderMissing(fs, aoDir()), std::nullopt);
    EXPECT_EQ(gameFolderMissing(fs, ""), std::nullopt);
    EXPECT_EQ(gameFolderMissing(fs, gone),
              "Das Anarchy Online Verzeichnis " + gone + " wurde nicht gefunden");
    EXPECT_EQ(gameFolderMissing(fs, empty),
              "Im Anarchy Online Verzeichnis " + empty + " wurde der Ordner Prefs nicht gefunden");

    // Where it can go or come back: the folder that holds it (none at the top), it, Prefs.
    const std::string sep(1, kSep);
    EXPECT_EQ(gameFolderChain(gone),
              (std::vector<std::string>{dir.str().substr(0, dir.str().size() - 1),
                                        dir.str() + "gone", gone + "Prefs"}));
    EXPECT_EQ(gameFolderChain(sep), (std::vector<std::string>{sep, sep + "Prefs"}));

    // The overview knows no amount then: no row is "nothing sold".
    const Overview overview = buildOverview(fs, gone, roster, 3);
    EXPECT_EQ(overview.missingFolder, gameFolderMissing(fs, gone));
    EXPECT_EQ(overview.rows.size(), 3u);
    EXPECT_NE(overviewCsv(overview, 10).find("Seller;acc1;0;;;"), std::string::npos);
}

// The overview counts what the lines in view hold of the logs in view: lines that went in since
// it was built, a line still without its end left out as the view leaves it out, whichever
// spelling of the path the view read.
TEST_F(OverviewTest, FollowsTheLinesInView) {
    const FileSystem& fs = platformFileSystem();
    Overview overview = buildOverview(fs, aoDir(), roster, 3);
    FollowedLogs followed;
    const std::vector<std::string> seller{shopLogPath(aoDir(), {"", "SELLER", "ACC1"})};
    LogLines lines = loadShopLogs(fs, seller, {}, &followed);
    dir.write("Prefs/acc1/Seller/Playershoplog.html",
              "Sold Ring for 100\r\nSold Gear 20\r\nSold 7\r\nSold 2");
    ASSERT_EQ(followed.update(fs, lines), FollowedLogs::Result::kAppended);
    ASSERT_TRUE(followView(overview, fs, followed.figures(lines)));
    EXPECT_EQ(overview.rows[0].lines, 3);
    EXPECT_EQ(overview.rows[0].total, 127);
    EXPECT_EQ(overview.lines, 8);
    EXPECT_EQ(overview.total, 5143);

    // A log that appeared since is none of the overview's.
    dir.write("Prefs/acc1/Idle/Playershoplog.html", "first 1\n");
    FollowedLogs idle;
    const std::vector<std::string> idlePath{shopLogPath(aoDir(), roster[1])};
    const LogLines idleLines = loadShopLogs(fs, idlePath, {}, &idle);
    EXPECT_FALSE(followView(overview, fs, idle.figures(idleLines)));
    EXPECT_EQ(overview.total, 5143);
}

#ifndef _WIN32
// A log reached by two paths, the account folder's own and a link to it ("AAA"): whichever the
// search takes and whichever the roster names, the log is its character's, matched by the
// file's identity: counted once, in the character's row, and the export of "Alle" names the
// character as its source.
TEST_F(OverviewTest, ALogReachedThroughALinkIsItsCharacters_OnPosix) {
    std::filesystem::create_directory_symlink(dir.path() / "Prefs" / "acc1",
                                              dir.path() / "Prefs" / "AAA");
    const FileSystem& fs = platformFileSystem();
    for (const char* account : {"acc1", "AAA"}) {
        SCOPED_TRACE(account);
        std::vector<TCharacter> characters = roster;
        characters[0].AccountDir = account;
        const Overview overview = buildOverview(fs, aoDir(), characters, 3);
        std::int64_t rows = 0;
        for (const OverviewRow& row : overview.rows) {
            SCOPED_TRACE(row.name);
            EXPECT_EQ(row.name.find("Seller"), row.name == "Seller" ? 0 : std::string::npos);
            rows += row.total;
        }
        EXPECT_EQ(overview.rows[0].total, 120);
        EXPECT_EQ(rows, overview.total);
        EXPECT_EQ(overview.total, 5136);

        std::vector<std::string> found;
        FindFiles(shopLogSearchPath(aoDir()), found, fs);
        std::vector<std::size_t> firstLines;
        loadShopLogs(fs, found, {}, nullptr, &firstLines);
        const std::vector<LineSource> sources =
            lineSourcesOf(LogOwners(fs, aoDir(), characters, 3), found, firstLines, characters);
        EXPECT_EQ(sources.front().character, "Seller");
        EXPECT_EQ(sources.front().account, account);
    }
}
#endif

}  // namespace
}  // namespace lw
