// The sales history's file from an older program: it is brought up to date in place and what
// it held goes on.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/file_system.h"
#include "core/path.h"
#include "core/sales_store.h"
#include "core/sqlite_db.h"
#include "support/temp_dir.h"
#include "support/text_lines.h"

namespace lw {
namespace {

namespace stdfs = std::filesystem;
using test::shopLogLine;

// The store file is built by hand as a version-one program would have left it, then opened by
// SalesStore, which must bring it to kStoreVersion in place without setting it aside and keep its
// log row, its read offset and its totals.
TEST(SalesStoreSchema, AFileOfVersionOneIsMigratedAndKeepsWhatItHeld) {
    test::TempDir dir;
    const std::string aoDir = dir.mkdir("AO").string() + kSep;
    const std::string appFolder = dir.mkdir("App").string();
    const std::string storePath = appFolder + kSep + std::string(kSalesStoreFileName);
    const std::string path =
        aoDir + "Prefs" + kSep + "Acc" + kSep + "Trader" + kSep + "Playershoplog.html";
    const std::string bytes = shopLogLine("Sold for 100");
    stdfs::create_directories(stdfs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
    const FileSystem& fs = platformFileSystem();
    const FileStamp stamp = *fs.fileStamp(path);
    {
        // What a program of version 1 left: the log taken in up to its end, one sale of
        // unknown time.
        SqliteDb db(storePath, true);
        // prepareSchema from an empty file up to version 1 lays down the older layout; the assert
        // confirms schemaState sees it as older, so opening the store below goes through the
        // migration.
        prepareSchema(db, SchemaState::kEmpty, 1);
        ASSERT_EQ(schemaState(db), SchemaState::kOlder);
        // The row carries the real log's stamp (device, node, size, change time) and a taken
        // offset equal to the whole file, so the store finds nothing new to read until the append
        // below.
        SqliteStatement log(db,
                            "INSERT INTO logs (path, account, character, device, node, size, "
                            "modified, taken, seam, sales) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 1)");
        log.bindText(1, "Acc\\Trader\\Playershoplog.html")
            .bindText(2, "Acc")
            .bindText(3, "Trader")
            .bind(4, static_cast<std::int64_t>(stamp.device))
            .bind(5, static_cast<std::int64_t>(stamp.node))
            .bind(6, static_cast<std::int64_t>(stamp.size))
            .bind(7, stamp.modified)
            .bind(8, static_cast<std::int64_t>(bytes.size()))
            .bindBlob(9, bytes)
            .run();
        // Totals as the older program kept them; after the migration the day totals must still
        // report these 100 credits as earlier.
        db.exec("INSERT INTO totals VALUES (1, -1, 1, 100), (0, -1, 1, 100)");
    }
    const HistoryLog log = *historyLog(aoDir, path);
    {
        SalesStore store(appFolder);
        ASSERT_TRUE(store.storing()) << store.troubleDetail();
        EXPECT_FALSE(store.setAside());
        EXPECT_EQ(store.logs(), std::vector<HistoryLog>{log});
        // The offset survives the migration; a reset offset would read the file again from its
        // start.
        EXPECT_EQ(store.takenUpTo(log), bytes.size());
        EXPECT_EQ(store.periodTotals(PeriodKind::kDay, std::nullopt).earlierCredits, 100);
        // Nothing it held counts as new; what comes now does.
        EXPECT_TRUE(store.unshown().empty());
        std::ofstream(path, std::ios::binary | std::ios::app) << shopLogLine("Sold for 20");
        // Only the appended line is news: one sale of 20 credits for this log.
        EXPECT_EQ(store.takeInLog(log, fs, path, false).news,
                  (std::vector<NewLogSales>{{log, 1, 20}}));
    }
    // Opened after the store is gone, to check on disk that the version was raised and that the
    // sale taken in after the migration is counted in the logs row.
    SqliteDb db(storePath, false);
    EXPECT_EQ(schemaState(db), SchemaState::kCurrent);
    EXPECT_EQ(db.integer("PRAGMA user_version"), kStoreVersion);
    EXPECT_EQ(db.integer("SELECT unshown FROM logs"), 1);
}

}  // namespace
}  // namespace lw
