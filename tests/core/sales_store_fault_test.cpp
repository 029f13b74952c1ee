// The sales history under faults: a file that is no store is set aside, never overwritten, and a
// new store begins; a second copy of the program finds the store held; a folder that takes no
// writes or a full disk stop the storing, not the program; the game's folders are never
// written; a take-in of a million lines killed at any moment leaves, after the next start, the
// sales a fresh take-in gives.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "core/file_system.h"
#include "core/path.h"
#include "core/sales_store.h"
#include "core/sqlite_db.h"
#include "support/file_times.h"
#include "support/temp_dir.h"
#include "support/test_time_zones.h"
#include "support/text_lines.h"

#ifndef _WIN32
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/immutable.h"
#include "support/killed_child.h"
#endif

namespace lw {
namespace {

namespace stdfs = std::filesystem;
using test::utc;

using test::shopLogLine;

class SalesStoreFaults : public ::testing::Test {
  protected:
    test::TempDir dir;
    std::string aoDir = dir.mkdir("AO").string() + kSep;
    stdfs::path app = dir.mkdir("App");
    std::string appFolder = app.string();
    std::string storePath = (app / "LedgerwickVerlauf.db").string();
    const FileSystem& fs = platformFileSystem();
    const UtcSeconds now = utc(2024, 5, 6, 10, 0);
    const test::FixedZone zone{0};

    std::string writeLog(std::string_view account, std::string_view character,
                         std::string_view bytes) const {
        const std::string s(1, kSep);
        const std::string rel = "AO" + s + "Prefs" + s + std::string(account) + s +
                                std::string(character) + s + "Playershoplog.html";
        const std::string path = dir.write(rel, bytes).string();
        test::setLastWriteTime(path, static_cast<std::time_t>(utc(2024, 5, 1, 8, 0)));
        return path;
    }
    std::size_t takeIn(SalesStore& store, const std::string& path) const {
        return store.takeInLog(*historyLog(aoDir, path), fs, path, false, now).added;
    }
    std::string read(const stdfs::path& path) const {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
};

TEST_F(SalesStoreFaults, AFileThatIsNoStoreIsSetAsideUnderTheDateAndANewStoreBegins) {
    const std::string log = writeLog("Acc", "Trader", shopLogLine("Sold 5"));
    // An intact store, for the damaged and the newer file.
    std::string intact;
    {
        SalesStore store(appFolder);
        takeIn(store, log);
    }
    intact = read(storePath);
    ASSERT_GT(intact.size(), 65536u);
    std::string damaged = intact;
    for (std::size_t i = 100; i < 65536; ++i) {
        damaged[i] = static_cast<char>(i * 7);
    }
    std::string other;
    {
        SqliteDb db(storePath + ".other", true);
        db.exec("CREATE TABLE notes (text TEXT); INSERT INTO notes VALUES ('mine');");
    }
    other = read(storePath + ".other");
    stdfs::remove(storePath + ".other");
    std::string newer;
    {
        SqliteDb db(storePath, false);
        db.exec("PRAGMA user_version = " + std::to_string(kStoreVersion + 1));
    }
    newer = read(storePath);

    struct Case {
        const char* name;
        std::string bytes;
        SetAsideReason reason;
    };
    const Case cases[] = {
        {"text", "this is no database, just text\n", SetAsideReason::kDamaged},
        {"damaged", damaged, SetAsideReason::kDamaged},
        {"another program's", other, SetAsideReason::kNotOurs},
        {"a newer program's", newer, SetAsideReason::kNewer},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& entry : stdfs::directory_iterator(app)) {
            stdfs::remove(entry.path());
        }
        dir.write("App/LedgerwickVerlauf.db", c.bytes);
        // A file of the first name is there already: it is not overwritten.
        dir.write("App/LedgerwickVerlauf-2024-05-06.db", "kept");
        {
            SalesStore store(appFolder, now, zone);
            ASSERT_TRUE(store.storing()) << store.troubleDetail();
            ASSERT_TRUE(store.setAside());
            EXPECT_EQ(store.setAside()->reason, c.reason);
            EXPECT_EQ(store.setAside()->path, (app / "LedgerwickVerlauf-2024-05-06-2.db").string());
            EXPECT_TRUE(store.logs().empty());
            EXPECT_EQ(takeIn(store, log), 1u);
        }
        EXPECT_TRUE(read(app / "LedgerwickVerlauf-2024-05-06-2.db") == c.bytes);
        EXPECT_EQ(read(app / "LedgerwickVerlauf-2024-05-06.db"), "kept");
        EXPECT_EQ(test::namesIn(app),
                  (std::set<std::string>{"LedgerwickVerlauf.db", "LedgerwickVerlauf-2024-05-06.db",
                                         "LedgerwickVerlauf-2024-05-06-2.db"}));
        // The new store is whole.
        SalesStore again(appFolder, now, zone);
        EXPECT_FALSE(again.setAside());
        EXPECT_EQ(again.logs().size(), 1u);
    }
}

TEST_F(SalesStoreFaults, ASecondCopyFindsTheStoreHeldAndLeavesItAlone) {
    const std::string log =
        writeLog("Acc", "Trader", shopLogLine("Sold 5") + shopLogLine("Sold 6"));
    {
        SalesStore first(appFolder);
        ASSERT_TRUE(first.storing());
        SalesStore second(appFolder);
        EXPECT_EQ(second.trouble(), StoreTrouble::kHeldElsewhere);
        EXPECT_FALSE(second.storing());
        EXPECT_FALSE(second.setAside());
        EXPECT_EQ(takeIn(second, log), 0u);
        EXPECT_TRUE(second.periodTotals(PeriodKind::kDay, std::nullopt).periods.empty());
        EXPECT_EQ(takeIn(first, log), 2u);
    }
    {
        SalesStore later(appFolder);
        ASSERT_TRUE(later.storing());
        EXPECT_EQ(later.periodTotals(PeriodKind::kDay, std::nullopt).earlierSales, 2);
    }
    EXPECT_EQ(test::namesIn(app), std::set<std::string>{"LedgerwickVerlauf.db"});
}

// The game's files are read, never written: their bytes and times stay, nothing is added.
TEST_F(SalesStoreFaults, TheGameFoldersAreNeverWritten) {
    const std::string log = writeLog("Acc", "Trader", shopLogLine("Sold 5"));
    const std::string other = writeLog("Acc", "Char0", shopLogLine("Sold 6"));
    const auto snapshot = [&] {
        std::map<std::string, std::pair<std::string, stdfs::file_time_type>> files;
        for (const auto& entry : stdfs::recursive_directory_iterator(dir.path() / "AO")) {
            files[entry.path().string()] = {
                entry.is_regular_file() ? read(entry.path()) : "<folder>",
                stdfs::last_write_time(entry.path())};
        }
        return files;
    };
    const auto before = snapshot();
    {
        SalesStore store(appFolder);
        takeIn(store, log);
        takeIn(store, other);
        store.periodTotals(PeriodKind::kWeek, std::nullopt);
        store.clear();
        takeIn(store, log);
    }
    EXPECT_EQ(snapshot(), before);
}

#ifndef _WIN32
std::string saleLines(int count, int seed) {
    std::string bytes;
    for (int i = 0; i < count; ++i) {
        bytes += shopLogLine("Sold item " + std::to_string(seed) + " for " +
                             std::to_string(i % 2999 + 1) + " credits.");
    }
    return bytes;
}

// A fingerprint of every sale of every log a store holds: its count and a hash of the texts,
// credits, times and kinds, in order.
std::map<std::string, std::pair<std::size_t, std::uint64_t>> contents(SalesStore& store) {
    std::map<std::string, std::pair<std::size_t, std::uint64_t>> logs;
    for (const HistoryLog& log : store.logs()) {
        auto& [count, hash] = logs[log.path];
        hash = 14695981039346656037u;
        const auto mix = [&hash](std::uint64_t value) { hash = (hash ^ value) * 1099511628211u; };
        store.forEachSale(log.path, [&](const StoredSale& s) {
            ++count;
            mix(std::hash<std::string_view>{}(s.text));
            mix(static_cast<std::uint64_t>(s.credits));
            mix(static_cast<std::uint64_t>(s.seen));
            mix(static_cast<std::uint64_t>(s.how));
        });
    }
    return logs;
}

// A folder that takes no new file: the store does not store and says why; nothing throws.
TEST_F(SalesStoreFaults, AFolderThatTakesNoWritesPausesTheStore) {
    const std::string log = writeLog("Acc", "Trader", shopLogLine("Sold 5"));
    const test::Immutable locked(app);
    if (!locked.set()) {
        GTEST_SKIP() << "the file system does not allow the immutable flag";
    }
    SalesStore store(appFolder);
    EXPECT_EQ(store.trouble(), StoreTrouble::kCannotWrite);
    EXPECT_FALSE(store.troubleDetail().empty());
    EXPECT_EQ(takeIn(store, log), 0u);
    EXPECT_TRUE(store.periodTotals(PeriodKind::kDay, std::nullopt).periods.empty());
    EXPECT_TRUE(test::namesIn(app).empty());
}

// A store file that may not be written: taken as a store that cannot store now.
TEST_F(SalesStoreFaults, AStoreFileThatMayNotBeWrittenPausesTheStore) {
    const std::string log = writeLog("Acc", "Trader", shopLogLine("Sold 5"));
    {
        SalesStore store(appFolder);
        takeIn(store, log);
    }
    const std::string bytes = read(storePath);
    const test::Immutable locked(storePath);
    if (!locked.set()) {
        GTEST_SKIP() << "the file system does not allow the immutable flag";
    }
    SalesStore store(appFolder);
    const std::string more = writeLog("Acc", "Other", shopLogLine("Sold 7"));
    EXPECT_EQ(takeIn(store, more), 0u);
    EXPECT_EQ(store.trouble(), StoreTrouble::kCannotWrite);
    EXPECT_FALSE(store.setAside());
    EXPECT_TRUE(read(storePath) == bytes);
}

// A disk that fills up during a take-in (a limit on the size of files the process may write):
// that take-in is not stored, the store says it cannot write, and the program goes on; the next
// start finds the store as it was before that take-in.
TEST_F(SalesStoreFaults, ADiskThatFillsUpStopsTheStoringNotTheProgram) {
    const std::string small = writeLog("Acc", "Small", shopLogLine("Sold 5"));
    const std::string big = writeLog("Acc", "Big", saleLines(200'000, 1));
    {
        SalesStore store(appFolder);
        takeIn(store, small);
    }
    const auto limit = static_cast<rlim_t>(stdfs::file_size(storePath) + 1'000'000);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit fileSize{limit, limit};
        ::setrlimit(RLIMIT_FSIZE, &fileSize);
        SalesStore store(appFolder);
        const bool opened = store.storing();
        const std::size_t added = takeIn(store, big);
        ::_exit(opened && added == 0 && store.trouble() == StoreTrouble::kCannotWrite ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);

    SalesStore store(appFolder);
    ASSERT_TRUE(store.storing()) << store.troubleDetail();
    EXPECT_EQ(store.logs().size(), 1u);
    EXPECT_EQ(takeIn(store, big), 200'000u);
}

// A child process takes in a game folder of a million lines and is killed after a random delay
// within the time the take-in takes; after each kill the next start's take-in leaves exactly the
// sales that a fresh take-in of the same logs gives, none twice, none lost.
TEST_F(SalesStoreFaults, TakeInKilledAtAnyMomentLeavesWhatAFreshTakeInGives) {
    std::vector<std::string> logs;
    for (int i = 0; i < 8; ++i) {
        logs.push_back(writeLog("Acc" + std::to_string(i % 3), "Char" + std::to_string(i),
                                saleLines(125'000, i)));
    }
    // All logs in one take-in, as a start does, or one by one, as clicks do.
    const auto takeInAll = [&](const std::string& folder, bool together) {
        SalesStore store(folder);
        if (together) {
            std::vector<LogFile> files;
            for (const std::string& log : logs) {
                files.push_back({*historyLog(aoDir, log), log});
            }
            store.takeInLogs(files, fs, false, now);
        }
        for (const std::string& log : logs) {
            takeIn(store, log);
        }
        return store.storing();
    };
    const std::string freshFolder = dir.mkdir("Fresh").string();
    const auto started = std::chrono::steady_clock::now();
    ASSERT_TRUE(takeInAll(freshFolder, false));
    const auto takeInTime = std::chrono::steady_clock::now() - started;
    RecordProperty("take_in_ms",
                   static_cast<int>(
                       std::chrono::duration_cast<std::chrono::milliseconds>(takeInTime).count()));
    SalesStore freshStore(freshFolder);
    const auto fresh = contents(freshStore);
    std::size_t freshSales = 0;
    for (const auto& [path, log] : fresh) {
        freshSales += log.first;
    }
    ASSERT_EQ(freshSales, 1'000'000u);

    std::mt19937 random(20240506);
    std::uniform_int_distribution<long long> delay(
        0, std::chrono::duration_cast<std::chrono::microseconds>(takeInTime).count() * 3 / 2);
    int whole = 0;
    for (int attempt = 0; attempt < 30; ++attempt) {
        SCOPED_TRACE("attempt " + std::to_string(attempt));
        for (const auto& entry : stdfs::directory_iterator(app)) {
            stdfs::remove(entry.path());
        }
        const std::optional<bool> ended =
            test::runKilledAfter([&] { return takeInAll(appFolder, attempt % 2 == 0); },
                                 std::chrono::microseconds(delay(random)));
        ASSERT_TRUE(ended);
        whole += *ended ? 1 : 0;

        // The next start.
        ASSERT_TRUE(takeInAll(appFolder, true));
        SalesStore store(appFolder);
        EXPECT_FALSE(store.setAside());
        EXPECT_EQ(contents(store), fresh);
    }
    RecordProperty("whole_take_ins", whole);
}
#endif  // _WIN32

}  // namespace
}  // namespace lw
