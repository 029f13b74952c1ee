// The sales history's store: what a take-in adds, with which time, from a log added to,
// rewritten, replaced or followed; what is kept across a restart; the names of the logs; the
// period totals of one character and of all; clearing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "core/file_system.h"
#include "core/path.h"
#include "core/sales_store.h"
#include "support/faulty_file_system.h"
#include "support/file_times.h"
#include "support/hostile_file_system.h"
#include "support/temp_dir.h"
#include "support/test_time_zones.h"
#include "support/text_lines.h"

namespace lw {
namespace {

namespace stdfs = std::filesystem;
using test::utc;

// A sale as a test compares it.
struct Held {
    // The line's text as stored, so a comparison catches any change to what was kept.
    std::string text;
    // Credits read from the text; "007" is read as 7, as the first test checks.
    std::int32_t credits;
    // In these tests kFoundFirst marks what a log held when first taken in, kFoundLater what a
    // later whole take-in found, and kLive what came in with the live flag set.
    SeenHow how;
    // For a first take-in the log's change time, held back to the take-in's now when it lies
    // ahead.
    UtcSeconds seen;
    // Defaulted equality over all four fields, so comparing vectors of Held checks order as well
    // as content.
    friend bool operator==(const Held&, const Held&) = default;
    // Lets gtest print a differing sale readably in a failure message.
    friend std::ostream& operator<<(std::ostream& out, const Held& h) {
        return out << '"' << h.text << "\" " << h.credits << " how " << static_cast<int>(h.how)
                   << " seen " << h.seen;
    }
};

using test::shopLogLine;

// Each test gets a fresh temporary folder with a game folder "AO" and an app folder for the store,
// so no two tests share a store file.
class SalesStoreTest : public ::testing::Test {
  protected:
    test::TempDir dir;
    // Ends in the separator, as historyLog takes it as the prefix the log paths must start with.
    std::string aoDir = dir.mkdir("AO").string() + kSep;
    std::string appFolder = dir.mkdir("App").string();
    const FileSystem& fs = platformFileSystem();
    // written is the change time given to the logs, now the clock passed to take-ins, 21 hours
    // later, so a test can tell a sale dated at the log's change from one dated at the take-in.
    const UtcSeconds written = utc(2024, 3, 1, 12, 0);
    const UtcSeconds now = utc(2024, 3, 2, 9, 0);

    // The layout Prefs/account/character/Playershoplog.html, which historyLog names with an
    // account and a character.
    std::string logPath(std::string_view account, std::string_view character) const {
        return aoDir + "Prefs" + kSep + std::string(account) + kSep + std::string(character) +
               kSep + "Playershoplog.html";
    }
    // Dereferenced unchecked, so only for paths below the game folder's Prefs.
    HistoryLog nameOf(const std::string& path) const { return *historyLog(aoDir, path); }

    // Writes a log file (replacing it when `replace`, else rewriting it in place) changed at
    // `when`.
    void writeLog(const std::string& path, std::string_view bytes, UtcSeconds when,
                  bool replace = false) const {
        // The folder of a new character may not exist yet.
        stdfs::create_directories(stdfs::path(path).parent_path());
        // Removing first gives a new file with a new node, so the store sees a replaced log;
        // without it the truncating write keeps the same file and the store sees it rewritten in
        // place.
        if (replace) {
            stdfs::remove(path);
        }
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
        // Set after the write, which would otherwise leave the real clock's time.
        test::setLastWriteTime(path, static_cast<std::time_t>(when));
    }
    // Appends in place, keeping the file's identity, and sets the change time the store will read.
    void appendLog(const std::string& path, std::string_view bytes, UtcSeconds when) const {
        std::ofstream(path, std::ios::binary | std::ios::app) << bytes;
        test::setLastWriteTime(path, static_cast<std::time_t>(when));
    }

    // Every sale held for the log in the order forEachSale gives them, the text copied so each
    // Held stands on its own after the callback.
    static std::vector<Held> sales(SalesStore& store, const std::string& logPath) {
        std::vector<Held> held;
        store.forEachSale(logPath, [&](const StoredSale& s) {
            held.push_back({std::string(s.text), s.credits, s.how, s.seen});
        });
        return held;
    }
};

TEST_F(SalesStoreTest, FirstTakeInFindsTheSalesAtTheLatestAtTheLogsChangeTime) {
    const std::string path = logPath("Acc", "Trader");
    // Two whole sale lines, a line with no digits, an empty sale line, a value too large for the
    // 32-bit credits, and a last line still open with no end.
    writeLog(path,
             shopLogLine("Sold Copper Gear for 120 credits.") + "no digits here\r\n" +
                 shopLogLine("") + shopLogLine("Sold Ring for 007 credits, 3 left.") +
                 shopLogLine("Too much: 99999999999 credits") +
                 "<div indent=wrapped>Sold Lamp for 5",  // still being written
             written);
    SalesStore store(appFolder);
    ASSERT_TRUE(store.storing()) << store.troubleDetail();
    EXPECT_FALSE(store.setAside());
    EXPECT_EQ(store.path(), appFolder + kSep + "LedgerwickVerlauf.db");

    // 2: Copper Gear at 120 and Ring at 7; the rest are dropped and the open line waits.
    EXPECT_EQ(store.takeInLog(nameOf(path), fs, path, false, now).added, 2u);
    const HistoryLog log = nameOf(path);
    EXPECT_EQ(sales(store, log.path),
              (std::vector<Held>{
                  {"Sold Copper Gear for 120 credits.", 120, SeenHow::kFoundFirst, written},
                  {"Sold Ring for 007 credits, 3 left.", 7, SeenHow::kFoundFirst, written}}));
    // The half-written line is taken in once it has its end, as found later.
    const UtcSeconds later = written + 3600;
    // The appended bytes end the open line as "Sold Lamp for 50 credits.", so it and Cloak come
    // in, dated at the new change time.
    appendLog(path, "0 credits.</div>\r\n" + shopLogLine("Sold Cloak for 30 credits."), later);
    EXPECT_EQ(store.takeInLog(log, fs, path, false, now).added, 2u);
    // Unchanged since, the store goes on from its offset and finds nothing.
    EXPECT_EQ(store.takeInLog(log, fs, path, false, now).added, 0u);
    const std::vector<Held> all = sales(store, log.path);
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[2], (Held{"Sold Lamp for 50 credits.", 50, SeenHow::kFoundLater, later}));
    EXPECT_EQ(all[3], (Held{"Sold Cloak for 30 credits.", 30, SeenHow::kFoundLater, later}));
}

TEST_F(SalesStoreTest, AChangeTimeAheadOfTheClockCountsAsNow) {
    const std::string path = logPath("Acc", "Trader");
    // Changed a day after the take-in's clock; the sale is dated now, not in the future.
    writeLog(path, shopLogLine("Sold 1"), now + 86400);
    SalesStore store(appFolder);
    store.takeInLog(nameOf(path), fs, path, false, now);
    EXPECT_EQ(sales(store, nameOf(path).path).at(0).seen, now);
}

// takeInAppended takes bytes read past the store's offset; it takes them only when offset, file
// stamp and log match what the store holds, else it asks for a whole take-in.
TEST_F(SalesStoreTest, FollowedBytesAreTakenInWhereTheLastTakeInEnded) {
    const std::string path = logPath("Acc", "Trader");
    writeLog(path, shopLogLine("Sold 10"), written);
    SalesStore store(appFolder);
    const HistoryLog log = nameOf(path);
    // The live flag set: sales added after the first take-in are dated at the take-in's now and
    // marked kLive.
    store.takeInLog(log, fs, path, true, now);
    // After one whole line the offset is that line's size.
    const std::uint64_t from = *store.takenUpTo(log);
    EXPECT_EQ(from, shopLogLine("Sold 10").size());

    // An unended line, which must wait for its end.
    const std::string open = "<div indent=wrapped>Sold 4";
    const std::string more = shopLogLine("Sold 20") + shopLogLine("Sold 3") + open;
    appendLog(path, more, now);
    const FileStamp stamp = *fs.fileStamp(path);
    // Bytes that do not start where the store stopped, or of another file, are not taken.
    EXPECT_TRUE(store.takeInAppended(log, from + 1, more.substr(1), stamp, true, now).wholeNeeded);
    // Another node is another file at the same path.
    FileStamp other = stamp;
    other.node += 1;
    EXPECT_TRUE(store.takeInAppended(log, from, more, other, true, now).wholeNeeded);
    // A log the store does not hold has no offset to go on from.
    EXPECT_TRUE(store.takeInAppended(nameOf(logPath("Acc", "Other")), 0, more, stamp, true, now)
                    .wholeNeeded);

    const TakeInResult result = store.takeInAppended(log, from, more, stamp, true, now + 5);
    EXPECT_FALSE(result.wholeNeeded);
    EXPECT_EQ(result.added, 2u);
    // The offset moves past the two whole lines only; the open line is read again next time.
    EXPECT_EQ(*store.takenUpTo(log), from + more.size() - open.size());  // the open line waits
    EXPECT_EQ(sales(store, log.path),
              (std::vector<Held>{{"Sold 10", 10, SeenHow::kFoundFirst, written},
                                 {"Sold 20", 20, SeenHow::kLive, now + 5},
                                 {"Sold 3", 3, SeenHow::kLive, now + 5}}));
    // A whole take-in now goes on from there: the file has not changed since.
    EXPECT_EQ(store.takeInLog(log, fs, path, true, now + 6).added, 0u);
    // Ends the open "Sold 4" line as "Sold 40".
    appendLog(path, "0</div>\r\n", now + 7);
    EXPECT_EQ(store.takeInLog(log, fs, path, true, now + 8).added, 1u);
    EXPECT_EQ(sales(store, log.path).back(), (Held{"Sold 40", 40, SeenHow::kLive, now + 8}));
}

// A log rewritten in place, replaced by another file or cut short: the overlap rule decides,
// against the sales the store holds.
TEST_F(SalesStoreTest, RewrittenOrReplacedLogsAddOnlyTheirNewSales) {
    // The sale lines before and after the change, whether the file is replaced (new node) or
    // rewritten in place, and the lines expected to be added, in order.
    struct Case {
        const char* name;
        std::vector<const char*> before;
        std::vector<const char*> after;
        bool replace;
        std::vector<const char*> added;
    };
    // Each expectation adds the lines after the longest start of the new log that repeats the end
    // of the held sales; for example "lines that repeat" holds a1 a1 b2 a1, the new log starts a1
    // b2 a1, an overlap of three, so only b2 is added, while "the last line changed" overlaps
    // nowhere and adds both lines.
    const Case cases[] = {
        {"rewritten with more", {"a 1", "b 2"}, {"a 1", "b 2", "c 3"}, false, {"c 3"}},
        {"replaced with more", {"a 1", "b 2"}, {"a 1", "b 2", "c 3", "d 4"}, true, {"c 3", "d 4"}},
        {"rewritten the same", {"a 1", "b 2"}, {"a 1", "b 2"}, false, {}},
        {"emptied and restarted", {"a 1", "b 2"}, {"x 8"}, true, {"x 8"}},
        {"emptied", {"a 1", "b 2"}, {}, false, {}},
        {"oldest dropped", {"a 1", "b 2", "c 3"}, {"c 3", "d 4"}, true, {"d 4"}},
        {"other content", {"a 1", "b 2"}, {"b 9", "a 1"}, true, {"b 9", "a 1"}},
        {"lines that repeat",
         {"a 1", "a 1", "b 2", "a 1"},
         {"a 1", "b 2", "a 1", "b 2"},
         false,
         {"b 2"}},
        {"the last line changed", {"a 1", "b 2"}, {"a 1", "b 3"}, false, {"a 1", "b 3"}},
    };
    // Every case opens a store on the same app folder, so earlier cases' logs stay held; the case
    // name as character keeps each log apart.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = logPath("Acc", c.name);
        std::string before;
        for (const char* text : c.before) {
            before += shopLogLine(text);
        }
        // Lines without a credit value play no part.
        std::string after = "header\r\n";
        for (const char* text : c.after) {
            after += shopLogLine(text) + "\r\n";
        }
        writeLog(path, before, written);
        SalesStore store(appFolder);
        const HistoryLog log = nameOf(path);
        store.takeInLog(log, fs, path, false, now);
        // A later change time, so the store sees a changed log.
        writeLog(path, after, written + 60, c.replace);
        EXPECT_EQ(store.takeInLog(log, fs, path, false, now).added, c.added.size());
        const std::vector<Held> held = sales(store, log.path);
        // The held sales stay as they were, with the added ones after them.
        ASSERT_EQ(held.size(), c.before.size() + c.added.size());
        for (std::size_t i = 0; i < c.added.size(); ++i) {
            EXPECT_EQ(held[c.before.size() + i].text, c.added[i]);
            EXPECT_EQ(held[c.before.size() + i].how, SeenHow::kFoundLater);
        }
        // Then appended to as usual.
        appendLog(path, shopLogLine("z 5"), written + 120);
        // After the change the offset sits at the new end, so only "z 5" comes in.
        EXPECT_EQ(store.takeInLog(log, fs, path, false, now).added, 1u);
    }
}

// Many logs in one take-in: one that cannot be read is named and left out, the others go in;
// a log named twice is taken in once.
TEST_F(SalesStoreTest, ALogThatCannotBeReadIsLeftOutOfATakeInOfMany) {
    const std::string good = logPath("Acc", "Good");
    const std::string locked = logPath("Acc", "Locked");
    writeLog(good, shopLogLine("Sold 1") + shopLogLine("Sold 2"), written);
    writeLog(locked, shopLogLine("Sold 3"), written);
    // Reads of the log named "Locked" fail through this file system.
    test::FaultyFileSystem faulty;
    faulty.unreadable = "Locked";
    SalesStore store(appFolder);
    // Good is listed twice; it must be taken in once.
    const std::vector<LogFile> logs{
        {nameOf(locked), locked}, {nameOf(good), good}, {nameOf(good), good}};
    // 2: good's two sales once; the locked log is named by its path and not held.
    const TakeInResult result = store.takeInLogs(logs, faulty, false, now);
    EXPECT_EQ(result.added, 2u);
    EXPECT_EQ(result.unreadable, std::vector<std::string>{locked});
    EXPECT_EQ(store.logs(), std::vector<HistoryLog>{nameOf(good)});
    // Readable now through the platform file system: its one sale comes in and good adds nothing.
    EXPECT_EQ(store.takeInLogs(logs, fs, false, now).added, 1u);
}

// The store reads a log as the view does: a file on a pseudo file system or of no regular kind
// is no shop log; one whose read would take more than the memory free is left as it was, named
// with why, whether it is new to the store or one it holds that grew; one that reads without
// end is read no further than a piece past the size it told.
TEST_F(SalesStoreTest, HostileFilesAreLeftAsTheLogReaderLeavesThem) {
    const std::string good = logPath("Acc", "Good");
    const std::string faked = logPath("Acc", "Faked");
    const std::string big = logPath("Acc", "Big");
    const std::string grown = logPath("Acc", "Grown");
    const std::string endless = logPath("Acc", "Endless");
    // One sale line in each, so any log that goes in adds exactly one.
    for (const std::string& path : {good, faked, big, grown, endless}) {
        writeLog(path, shopLogLine("Sold 1"), written);
    }
    std::vector<LogFile> logs{{nameOf(good), good}, {nameOf(faked), faked}, {nameOf(big), big}};
#ifdef __linux__
    // A fifo and a link into /proc: no regular file and a pseudo file system, neither a shop log.
    const std::string fifo = logPath("Acc", "Fifo");
    stdfs::create_directories(stdfs::path(fifo).parent_path());
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string proc = logPath("Acc", "Proc");
    stdfs::create_directories(stdfs::path(proc).parent_path());
    stdfs::create_symlink("/proc/self/status", proc);
    logs.push_back({nameOf(fifo), fifo});
    logs.push_back({nameOf(proc), proc});
#endif
    // The hostile file system mistreats logs by name: "Faked" as on a pseudo file system, "Big"
    // too large for the memory it reports, "Endless" reading without end past a told size of 70
    // bytes.
    test::HostileFileSystem hostile;
    hostile.pseudo = "Faked";
    hostile.huge = "Big";
    hostile.memory = 1'000'000'000;
    hostile.endless = "Endless";
    hostile.endlessSize = 70;
    SalesStore store(appFolder);
    // Grown is taken in while it still reads normally.
    store.takeInLog(nameOf(grown), hostile, grown, false, now);
    const TakeInResult endlessRead = store.takeInLog(nameOf(endless), hostile, endless, false, now);
    EXPECT_TRUE(endlessRead.unreadable.empty());
    EXPECT_GE(endlessRead.added, 10u);
    // Reading stopped no further than 128 KiB past the 70 bytes the file told.
    EXPECT_LE(hostile.endlessGiven, 70u + (128u << 10));
    hostile.endless.clear();

    const TakeInResult result = store.takeInLogs(logs, hostile, false, now);
    // Only good adds a sale; the pseudo, fifo and /proc logs are dropped without being named, and
    // only the big one is named unreadable.
    EXPECT_EQ(result.added, 1u);
    EXPECT_EQ(result.unreadable, std::vector<std::string>{big});
    // Here the held logs are listed in the order they were first taken in.
    EXPECT_EQ(store.logs(),
              (std::vector<HistoryLog>{nameOf(grown), nameOf(endless), nameOf(good)}));

    // A held log that grew past the memory free is not read; once it fits again, it is.
    appendLog(grown, shopLogLine("Sold 2"), written + 60);
    // Grown now reads as too large: named unreadable, its one held sale unchanged.
    hostile.huge = "Grown";
    EXPECT_EQ(store.takeInLog(nameOf(grown), hostile, grown, false, now).unreadable,
              std::vector<std::string>{grown});
    EXPECT_EQ(sales(store, nameOf(grown).path).size(), 1u);
    hostile.huge.clear();
    // Once it fits, the one appended sale comes in.
    EXPECT_EQ(store.takeInLog(nameOf(grown), hostile, grown, false, now).added, 1u);
}

TEST_F(SalesStoreTest, NothingAfterANulIsTakenIn) {
    const std::string path = logPath("Acc", "Trader");
    writeLog(path, shopLogLine("Sold 1") + "Sold 2" + std::string(1, '\0') + shopLogLine("Sold 3"),
             written);
    SalesStore store(appFolder);
    const HistoryLog log = nameOf(path);
    // 2, then nothing more: what follows the NUL, including lines appended later, is never taken
    // in.
    EXPECT_EQ(store.takeInLog(log, fs, path, false, now).added, 2u);
    appendLog(path, shopLogLine("Sold 4"), written + 10);
    EXPECT_EQ(store.takeInLog(log, fs, path, false, now).added, 0u);
    EXPECT_EQ(sales(store, log.path).size(), 2u);
}

TEST_F(SalesStoreTest, WhatWasTakenInIsKeptAcrossARestart) {
    const std::string path = logPath("Acc", "Trader");
    writeLog(path, shopLogLine("Sold 1") + shopLogLine("Sold 2"), written);
    {
        // The store is destroyed at the block's end, so the next one opens the file afresh.
        SalesStore store(appFolder);
        store.takeInLog(nameOf(path), fs, path, false, now);
    }
    appendLog(path, shopLogLine("Sold 3"), written + 60);
    SalesStore store(appFolder);
    ASSERT_TRUE(store.storing()) << store.troubleDetail();
    EXPECT_EQ(store.logs(), std::vector<HistoryLog>{nameOf(path)});
    // The reopened store goes on from the kept offset, so only "Sold 3" is added.
    EXPECT_EQ(store.takeInLog(nameOf(path), fs, path, false, now).added, 1u);
    EXPECT_EQ(sales(store, nameOf(path).path).size(), 3u);
}

TEST_F(SalesStoreTest, LogsAreNamedBelowPrefsAndOneNameIsOneLogInAnyLetterCase) {
    struct Case {
        std::string path;
        std::optional<HistoryLog> log;
    };
    const std::string s(1, kSep);
    // Names use backslashes below Prefs, in any letter case; account and character are filled only
    // for exactly account/character/file, and a path not in Prefs or not under the game folder has
    // no name.
    const Case cases[] = {
        {aoDir + "Prefs" + s + "Acc" + s + "Char" + s + "Playershoplog.html",
         HistoryLog{"Acc\\Char\\Playershoplog.html", "Acc", "Char"}},
        {aoDir + "prefs" + s + "Acc" + s + "Char" + s + "x" + s + "playershoplog.html",
         HistoryLog{"Acc\\Char\\x\\playershoplog.html", "", ""}},
        {aoDir + "Prefs" + s + "Playershoplog.html", HistoryLog{"Playershoplog.html", "", ""}},
        {aoDir + "Other" + s + "Playershoplog.html", std::nullopt},
        {aoDir + "Prefsx" + s + "Playershoplog.html", std::nullopt},
        {"elsewhere" + s + "Prefs" + s + "Playershoplog.html", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(historyLog(aoDir, c.path), c.log);
    }
    const std::string path = logPath("Acc", "Trader");
    writeLog(path, shopLogLine("Sold 1"), written);
    SalesStore store(appFolder);
    store.takeInLog(nameOf(path), fs, path, false, now);
    // The same log in capitals adds nothing and no second log: names are matched without letter
    // case.
    const HistoryLog upper{"ACC\\TRADER\\PLAYERSHOPLOG.HTML", "ACC", "TRADER"};
    EXPECT_EQ(store.takeInLog(upper, fs, path, false, now).added, 0u);
    EXPECT_EQ(store.logs().size(), 1u);
}

TEST_F(SalesStoreTest, PeriodTotalsOfOneCharacterAndOfAll) {
    // Berlin's zone decides which day and month a sale falls in.
    const test::BerlinZone berlin;
    const std::string trader = logPath("Acc", "Trader");
    const std::string seller = logPath("Acc", "Seller");
    const std::string other = aoDir + "Prefs" + kSep + "Playershoplog.html";
    writeLog(trader, shopLogLine("Sold 100"), written);
    // Empty at first, so every later seller sale counts in the periods.
    writeLog(seller, "", written);
    writeLog(other, shopLogLine("Sold 5"), written);
    SalesStore store(appFolder);
    for (const std::string& path : {trader, seller, other}) {
        // Sales held at the first take-in count as earlier, outside the periods: trader's 100 and
        // other's 5.
        store.takeInLog(nameOf(path), fs, path, true, now);
    }
    // 22:30 UTC on 31 March is 1 April in Berlin (summer time).
    const UtcSeconds march31 = utc(2024, 3, 31, 22, 30);
    appendLog(trader, shopLogLine("Sold 7") + shopLogLine("Sold 8"), march31);
    // Live, at 22:30 UTC on 31 March: dated then, 1 April in Berlin.
    store.takeInLog(nameOf(trader), fs, trader, true, march31);
    appendLog(seller, shopLogLine("Sold 40"), march31);
    // Live with a clock of 12:00 UTC: dated then, still March in Berlin.
    store.takeInLog(nameOf(seller), fs, seller, true, utc(2024, 3, 31, 12, 0));
    appendLog(other, shopLogLine("Sold 1000"), march31);
    // Without the live flag the sale is dated at the change time, 22:30 UTC, so it falls in April.
    store.takeInLog(nameOf(other), fs, other, false, march31 + 3600);

    const auto day = [](unsigned m, unsigned d) {
        return std::chrono::sys_days{std::chrono::year{2024} / std::chrono::month{m} /
                                     std::chrono::day{d}};
    };
    const PeriodTotals one =
        store.periodTotals(PeriodKind::kDay, HistoryCharacter{"acc", "trader"}, berlin);
    // Letter case does not matter; trader's April: 7 + 8 = 15 over 2 sales.
    EXPECT_EQ(one.periods, (std::vector<PeriodTotal>{{day(4, 1), 2, 15}}));
    EXPECT_EQ(one.earlierSales, 1);
    EXPECT_EQ(one.earlierCredits, 100);

    const PeriodTotals all =
        store.periodTotals(PeriodKind::kMonth, std::nullopt, berlin, day(5, 3));
    // March 40; April 7 + 8 + 1000 = 1015 over 3 sales; May listed with nothing, as the range
    // reaches the given day 3 May.
    EXPECT_EQ(all.periods, (std::vector<PeriodTotal>{
                               {day(3, 1), 1, 40}, {day(4, 1), 3, 1015}, {day(5, 1), 0, 0}}));
    EXPECT_EQ(all.earlierSales, 2);
    EXPECT_EQ(all.earlierCredits, 105);

    // A character with no log gives no periods.
    EXPECT_TRUE(store.periodTotals(PeriodKind::kDay, HistoryCharacter{"Acc", "Nobody"}, berlin)
                    .periods.empty());
}

TEST_F(SalesStoreTest, ClearingForgetsEverySaleAndWhatWasTakenIn) {
    const std::string path = logPath("Acc", "Trader");
    writeLog(path, shopLogLine("Sold 1") + shopLogLine("Sold 2"), written);
    SalesStore store(appFolder);
    store.takeInLog(nameOf(path), fs, path, true, now);
    // Clearing leaves the store storing; the test checks that it holds no logs and no totals.
    store.clear();
    EXPECT_TRUE(store.storing());
    EXPECT_TRUE(store.logs().empty());
    EXPECT_EQ(store.periodTotals(PeriodKind::kDay, std::nullopt).earlierSales, 0);
    // A cleared log is new again: both sales come back as found first, though the live flag is
    // set.
    EXPECT_EQ(store.takeInLog(nameOf(path), fs, path, true, now).added, 2u);
    EXPECT_EQ(sales(store, nameOf(path).path).at(0).how, SeenHow::kFoundFirst);
}

TEST_F(SalesStoreTest, SalesThatCameInCountAsUnshownUntilTheirCharacterIsShown) {
    const std::string trader = logPath("Acc", "Trader");
    const std::string smith = logPath("Other", "Smith");
    // A log directly under Prefs, with no character.
    const std::string loose = aoDir + "Prefs" + kSep + "Playershoplog.html";
    writeLog(trader, shopLogLine("Sold for 100"), written);
    writeLog(smith, shopLogLine("Sold for 200"), written);
    writeLog(loose, shopLogLine("Sold for 300"), written);
    const std::vector<LogFile> files{
        {nameOf(trader), trader}, {nameOf(smith), smith}, {nameOf(loose), loose}};
    const std::optional<HistoryCharacter> traderWho = HistoryCharacter{"ACC", "trader"};
    const std::optional<HistoryCharacter> smithWho = HistoryCharacter{"Other", "Smith"};
    {
        SalesStore store(appFolder);
        // What the logs held before the store knew them is nothing new.
        const TakeInResult first = store.takeInLogs(files, fs, false, now);
        EXPECT_EQ(first.added, 3u);
        EXPECT_TRUE(first.news.empty());
        EXPECT_TRUE(store.unshown().empty());

        // Sales found at a click and sales followed both count, with their credits.
        appendLog(trader, shopLogLine("Sold for 40") + shopLogLine("Sold for 5"), now);
        appendLog(loose, shopLogLine("Sold for 6"), now);
        const TakeInResult found = store.takeInLogs(files, fs, false, now);
        // One entry per log with news, with its count and credits: trader 2 and 40 + 5 = 45, loose
        // 1 and 6; smith is untouched.
        EXPECT_EQ(found.news,
                  (std::vector<NewLogSales>{{nameOf(trader), 2, 45}, {nameOf(loose), 1, 6}}));
        const std::string more = shopLogLine("Sold for 7000");
        appendLog(smith, more, now);
        // Goes on from the store's own offset with the smith log's current stamp, so the bytes are
        // accepted.
        const TakeInResult followed = store.takeInAppended(
            nameOf(smith), *store.takenUpTo(nameOf(smith)), more, *fs.fileStamp(smith), true, now);
        EXPECT_EQ(followed.news, (std::vector<NewLogSales>{{nameOf(smith), 1, 7000}}));
        // A log rewritten with the same lines brings nothing new.
        writeLog(smith, shopLogLine("Sold for 200") + more, now + 60, true);
        EXPECT_TRUE(store.takeInLogs(files, fs, false, now).news.empty());

        const std::vector<UnshownSales> unshown = store.unshown();
        // Counts by character, matched in any letter case: trader 2, smith 1; for everyone 2 + 1 +
        // 1 = 4.
        EXPECT_EQ(unshownOf(unshown, traderWho), 2);
        EXPECT_EQ(unshownOf(unshown, smithWho), 1);
        EXPECT_EQ(unshownOf(unshown, std::nullopt), 4);  // the log of no character too

        // Showing a character (any letter case) clears its count only.
        store.markShown(traderWho);
        EXPECT_EQ(unshownOf(store.unshown(), traderWho), 0);
        EXPECT_EQ(unshownOf(store.unshown(), std::nullopt), 2);
    }
    {
        // The counts outlive the program.
        SalesStore store(appFolder);
        EXPECT_EQ(unshownOf(store.unshown(), traderWho), 0);
        EXPECT_EQ(unshownOf(store.unshown(), smithWho), 1);
        EXPECT_EQ(unshownOf(store.unshown(), std::nullopt), 2);
        appendLog(trader, shopLogLine("Sold for 8"), now + 120);
        store.takeInLogs(files, fs, false, now);
        // A sale that came in after the restart counts again.
        EXPECT_EQ(unshownOf(store.unshown(), traderWho), 1);
        // Showing them all clears every count, for good.
        store.markShown(std::nullopt);
        EXPECT_TRUE(store.unshown().empty());
    }
    // A store opened after the last one closed still finds nothing unshown.
    EXPECT_TRUE(SalesStore(appFolder).unshown().empty());
}

}  // namespace
}  // namespace lw
