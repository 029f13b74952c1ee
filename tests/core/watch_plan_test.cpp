#include "core/watch_plan.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <stop_token>
#include <string>
#include <vector>

#include "core/path.h"
#include "core/time_zone.h"
#include "support/file_system_bases.h"
#include "support/file_times.h"
#include "support/temp_dir.h"

namespace lw {
namespace {

using Paths = std::vector<std::string>;
using namespace std::chrono_literals;

TEST(WatchBudget, AnEighthOfTheSystemsLimitAndNeverMoreThanTheWindowAddsAtOnce) {
    struct Case {
        std::optional<std::uint64_t> limit;
        std::size_t budget;
    };
    const Case cases[] = {
        {std::nullopt, 2048},  // no limit named (Windows)
        {8192, 1024},          // an older kernel's default
        {32768, 4096},
        {192530, 4096},  // the user's limit where a wide tree took every
                         // watch
        {1'000'000, 4096},
        {100, 12},
        {7, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.limit ? std::to_string(*c.limit) : "none");
        EXPECT_EQ(watchBudget(c.limit), c.budget);
    }
}

TEST(FindShopLogTree, TheLogsAndTheAccountAndCharacterFoldersTheSearchSearches) {
    test::TempDir dir;
    dir.write("game/Prefs/Playershoplog.html");
    dir.write("game/Prefs/acc1/Seller/Playershoplog.html");
    dir.mkdir("game/Prefs/acc1/Idle");
    dir.mkdir("game/Prefs/.hidden/Char");
    dir.write("game/Prefs/acc2/Deep/Er/Playershoplog.html");  // found, but no folder kept below
    dir.mkdir("game/Prefs/acc2/Deep/Other");
    dir.write("game/Prefs/notes.txt");
    const std::string aoDir = dir.str() + "game" + kSep;
    const std::string prefs = aoDir + "Prefs" + kSep;
    const auto at = [&](const std::string& rel) { return prefs + nativePath(rel); };

    const ShopLogTree tree = findShopLogTree(platformFileSystem(), aoDir).value();
    EXPECT_EQ(tree.logs, (Paths{at("Playershoplog.html"), at("acc1\\Seller\\Playershoplog.html"),
                                at("acc2\\Deep\\Er\\Playershoplog.html")}));
    EXPECT_EQ(tree.folders, (Paths{at("acc1"), at("acc1\\Idle"), at("acc1\\Seller"), at("acc2"),
                                   at("acc2\\Deep")}));

    // Seven folders below Prefs are searched (not the hidden one): a search cut short, or
    // stopped, gives no tree.
    EXPECT_EQ(findShopLogTree(platformFileSystem(), aoDir, {}, 7), tree);
    EXPECT_EQ(findShopLogTree(platformFileSystem(), aoDir, {}, 6), std::nullopt);
    std::stop_source stopped;
    stopped.request_stop();
    EXPECT_EQ(findShopLogTree(platformFileSystem(), aoDir, stopped.get_token()), std::nullopt);
    // No Prefs folder: no logs, nowhere to watch.
    EXPECT_EQ(findShopLogTree(platformFileSystem(), dir.str() + "none" + kSep), ShopLogTree{});
}

// The paths in the platform's form.
Paths native(const Paths& paths) {
    Paths out;
    for (const std::string& path : paths) {
        out.push_back(nativePath(path));
    }
    return out;
}

// After a search, the folders it listed tell whether an entry came, went or was renamed in one
// of them since: then the tree must be searched again. What was written into a file does not
// count (its own watch tells that); a folder stamped a moment before the search began counts,
// since a file system's clock may lag; one whose time cannot be told counts as changed.
TEST(TreeChangedSince, AnEntryMadeRemovedOrRenamedInAListedFolder) {
    namespace fs = std::filesystem;
    struct Case {
        const char* name;
        std::function<void(const test::TempDir&)> change;
        bool changed;
    };
    const auto now = std::chrono::system_clock::now();
    const Case cases[] = {
        {"nothing", [](const test::TempDir&) {}, false},
        {"a log in a character folder",
         [](const test::TempDir& d) { d.write("game/Prefs/acc1/Idle/Playershoplog.html"); }, true},
        {"a character in an account",
         [](const test::TempDir& d) { d.mkdir("game/Prefs/acc1/New"); }, true},
        {"an account in Prefs", [](const test::TempDir& d) { d.mkdir("game/Prefs/acc3"); }, true},
        {"a log renamed",
         [](const test::TempDir& d) {
             fs::rename(d.path() / "game/Prefs/acc1/Seller/Playershoplog.html",
                        d.path() / "game/Prefs/acc1/Seller/old.html");
         },
         true},
        {"a character removed",
         [](const test::TempDir& d) { fs::remove(d.path() / "game/Prefs/acc1/Idle"); }, true},
        {"a log written to",
         [](const test::TempDir& d) {
             d.write("game/Prefs/acc1/Seller/Playershoplog.html", "a 1\n");
         },
         false},
        {"stamped a moment before the search",
         [&](const test::TempDir& d) {
             test::setFolderTime(d.path() / "game/Prefs/acc2", now - 1s);
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        dir.write("game/Prefs/acc1/Seller/Playershoplog.html");
        dir.mkdir("game/Prefs/acc1/Idle");
        dir.mkdir("game/Prefs/acc2/Other");
        for (const char* folder :
             {"game/Prefs/acc1/Seller", "game/Prefs/acc1/Idle", "game/Prefs/acc1",
              "game/Prefs/acc2/Other", "game/Prefs/acc2", "game/Prefs"}) {
            test::setFolderTime(dir.path() / folder, now - 1h);
        }
        const std::string aoDir = dir.str() + "game" + kSep;
        if (!platformFileSystem().folderChangeTime(aoDir + "Prefs")) {
            GTEST_SKIP() << "this file system keeps no folder times";
        }
        const ShopLogTree tree = findShopLogTree(platformFileSystem(), aoDir).value();
        const std::int64_t since = utcNow();
        c.change(dir);
        EXPECT_EQ(treeChangedSince(platformFileSystem(), aoDir, tree, since), c.changed);
    }

    // A file system that tells no folder's time.
    struct NoFolderTimes : test::ForwardingFileSystem {
        std::optional<std::int64_t> folderChangeTime(std::string_view) const override {
            return std::nullopt;
        }
    };
    test::TempDir dir;
    dir.mkdir("game/Prefs/acc1/Idle");
    const std::string aoDir = dir.str() + "game" + kSep;
    const ShopLogTree tree = findShopLogTree(platformFileSystem(), aoDir).value();
    EXPECT_TRUE(treeChangedSince(NoFolderTimes(), aoDir, tree, utcNow() + 3600));
}

TEST(PlanWatches, TakesWhatMattersMostFirstAsFarAsTheBudgetGoes) {
    // The chain of the game folder, a log in view, and a tree of two accounts: the first holds
    // a log itself, the second a character with the log in view and one without a log.
    const Paths first = native({"G", "G\\Prefs"});
    const Paths view = native({"G\\Prefs\\b\\s\\log"});
    const ShopLogTree tree{
        native({"G\\Prefs\\a\\log", "G\\Prefs\\b\\s\\log"}),
        native({"G\\Prefs\\a", "G\\Prefs\\b", "G\\Prefs\\b\\i", "G\\Prefs\\b\\s"})};
    struct Case {
        std::size_t budget;
        Paths files;
        Paths folders;
        Paths unwatchedFiles;
        bool partial;
    };
    const Paths bothLogs{"G\\Prefs\\b\\s\\log", "G\\Prefs\\a\\log"};
    const Case cases[] = {
        {100,
         bothLogs,
         {"G", "G\\Prefs", "G\\Prefs\\a", "G\\Prefs\\b\\s", "G\\Prefs\\b", "G\\Prefs\\b\\i"},
         {},
         false},
        // Exactly enough: "a" holds a log and is an account, "b\s" holds one and is a
        // character; each is named once.
        {8,
         bothLogs,
         {"G", "G\\Prefs", "G\\Prefs\\a", "G\\Prefs\\b\\s", "G\\Prefs\\b", "G\\Prefs\\b\\i"},
         {},
         false},
        // The characters without a log are left out before the accounts.
        {7, bothLogs, {"G", "G\\Prefs", "G\\Prefs\\a", "G\\Prefs\\b\\s", "G\\Prefs\\b"}, {}, true},
        {5, bothLogs, {"G", "G\\Prefs", "G\\Prefs\\a"}, {}, true},
        // The log in view before the tree's other logs, which then go unwatched.
        {3, {"G\\Prefs\\b\\s\\log"}, {"G", "G\\Prefs"}, {"G\\Prefs\\a\\log"}, true},
        {1, {}, {"G"}, bothLogs, true},
        {0, {}, {}, bothLogs, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.budget);
        const WatchPlan plan = planWatches(first, view, tree, c.budget);
        EXPECT_EQ(plan.files, native(c.files));
        EXPECT_EQ(plan.folders, native(c.folders));
        EXPECT_EQ(plan.unwatchedFiles, native(c.unwatchedFiles));
        EXPECT_EQ(plan.partial, c.partial);
    }
    // Without a tree, only what the view needs.
    EXPECT_EQ(planWatches(first, view, {}, 100), (WatchPlan{view, first, {}, false}));
}

}  // namespace
}  // namespace lw
