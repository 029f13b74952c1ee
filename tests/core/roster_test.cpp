/*
 * Tests the roster scan: the paths built on the game directory, getallchars turning the prefs.xml
 * files found below Prefs into character entries of a character folder and its account folder, and
 * mergeNewChars adding to a saved roster only the character folders it lacks. The helper scan
 * chains FindFiles and getallchars as the window does, so most tests build a folder tree in a
 * temporary directory and compare the entries that come back. Letter case, line breaks in names,
 * folders named with a leading dot, the depth of the game directory and the callback run for each
 * path each have a test of their own.
 */
#include "core/roster.h"

#include <gtest/gtest.h>

#include "core/find_files.h"
#include "core/path.h"
#include "support/temp_dir.h"

namespace lw {
namespace {

using Roster = std::vector<TCharacter>;

// Builds an entry in the form the scan yields: the first field empty, then the character folder,
// then the account folder.
TCharacter scanned(const char* charDir, const char* accountDir) {
    return {"", charDir, accountDir};
}

// What the window's scan does: search, turn paths into entries, merge.
Roster scan(const std::string& aoDir) {
    std::vector<std::string> paths;
    FindFiles(prefsSearchPath(aoDir), paths);
    return getallchars(platformFileSystem(), aoDir, paths);
}

TEST(RosterPaths, BuiltOnTheGameDirectory) {
    // The directory is expected to end in its separator, since each path is joined to it by plain
    // concatenation; each search path names its file directly below Prefs, and FindFiles takes it
    // to reach the folders beneath.
    const std::string ao = nativePath("C:\\AO\\");
    EXPECT_EQ(shopLogPath(ao, {"Trader", "Char1", "acc"}),
              nativePath("C:\\AO\\Prefs\\acc\\Char1\\Playershoplog.html"));
    EXPECT_EQ(prefsSearchPath(ao), nativePath("C:\\AO\\Prefs\\prefs.xml"));
    EXPECT_EQ(shopLogSearchPath(ao), nativePath("C:\\AO\\Prefs\\Playershoplog.html"));
    EXPECT_EQ(shopLogPath(nativePath("C:\\AO"), {"", "c", "a"}),
              nativePath("C:\\AOPrefs\\a\\c\\Playershoplog.html"))
        << "plain concatenation onto a directory stored without its separator";
}

TEST(Getallchars, CharacterFoldersTwoLevelsBelowPrefs) {
    test::TempDir dir;
    for (const char* file : {
             "AO/Prefs/prefs.xml",
             "AO/Prefs/Acc1/prefs.xml",
             "AO/Prefs/Acc1/Char11/prefs.xml",
             "AO/Prefs/Acc1/char0/prefs.xml",
             "AO/Prefs/Acc1/Char12/Sub/prefs.xml",
             "AO/Prefs/Acc1/Char13/prefs.xml",
             "AO/Prefs/Acc1/Char14/prefs.xml",
             "AO/Prefs/Acc1/Char14/Sub/Deeper/prefs.xml",
             "AO/Prefs/Acc1/NoPrefs/other.xml",
             "AO/Prefs/Acc1/.Dotted/prefs.xml",
             "AO/Prefs/.hidden/CharH/prefs.xml",
             // In another account, as Windows keeps no two names that differ only in case.
             "AO/Prefs/Acc2/Char0/prefs.xml",
             "AO/Prefs/Acc2/Char13/prefs.xml",
             "AO/Prefs/Acc2/Extra/prefs.xml",
         }) {
        dir.write(file);
    }
    // An entry is made of the two folders right below Prefs, whatever the depth of the file:
    // Char12 is found only through Sub, and Char14 is listed twice because it holds two prefs.xml
    // files. Files at the Prefs and account levels give nothing, nor do NoPrefs without a
    // prefs.xml, the folders with a leading dot, or a folder named exactly Char0, while char0 in
    // lower case is kept.
    const Roster entries = scan(dir.str() + nativePath("AO\\"));
    EXPECT_EQ(entries, (Roster{scanned("char0", "Acc1"), scanned("Char11", "Acc1"),
                               scanned("Char12", "Acc1"), scanned("Char13", "Acc1"),
                               scanned("Char14", "Acc1"), scanned("Char14", "Acc1"),
                               scanned("Char13", "Acc2"), scanned("Extra", "Acc2")}));

    Roster roster;
    std::int32_t count = 0;
    // Merging matches on the character folder alone, so the second Char14 and Acc2's Char13, which
    // Acc1's Char13 precedes, are dropped, leaving 6.
    mergeNewChars(roster, count, entries);
    EXPECT_EQ(count, 6);
    EXPECT_EQ(roster, (Roster{scanned("char0", "Acc1"), scanned("Char11", "Acc1"),
                              scanned("Char12", "Acc1"), scanned("Char13", "Acc1"),
                              scanned("Char14", "Acc1"), scanned("Extra", "Acc2")}));
}

TEST(Getallchars, LetterCaseOfFoldersAndFilesDoesNotMatter) {
    test::TempDir dir;
    dir.write("AO/PREFS/Acc/Upper/PREFS.XML");
    dir.write("AO/PREFS/Acc/Mixed/Prefs.Xml");
    // Prefs, the file name prefs.xml and, in the second tree, the game directory itself are all
    // matched in any letter case.
    EXPECT_EQ(scan(dir.str() + nativePath("AO\\")),
              (Roster{scanned("Mixed", "Acc"), scanned("Upper", "Acc")}));
    test::TempDir lower;
    lower.write("AO/prefs/acc/char/prefs.xml");
    EXPECT_EQ(scan(lower.str() + nativePath("ao\\")), (Roster{scanned("char", "acc")}))
        << "a game directory typed in another case";
}

// Only a file system that tells case apart can hold both spellings in one folder.
#ifndef _WIN32
TEST(Getallchars, PrefsWinsOverPrefsInLowerCaseForEveryPath_OnPosix) {
    test::TempDir dir;
    dir.write("AO/Prefs/Acc/Upper/prefs.xml");
    dir.write("AO/Prefs/Acc/Upper/Playershoplog.html", "upper 1\n");
    dir.write("AO/prefs/Acc/Lower/prefs.xml");
    dir.write("AO/prefs/Acc/Lower/Playershoplog.html", "lower 2\n");
    dir.write("AO/prefs/Other/Only/prefs.xml");
    const std::string ao = dir.str() + "AO/";
    // With both Prefs and prefs in one folder only Prefs is used: Lower and prefs/Other give no
    // entries, the log path built for Lower leads to no file, and the log search finds only
    // Upper's log.
    EXPECT_EQ(scan(ao), (Roster{scanned("Upper", "Acc")}))
        << "the search and the folder test reach the same folder";
    const FileSystem& fs = platformFileSystem();
    EXPECT_EQ(fs.readFile(shopLogPath(ao, scanned("Upper", "Acc"))), "upper 1\n");
    EXPECT_FALSE(fs.lastWriteYear(shopLogPath(ao, scanned("Lower", "Acc"))).has_value());
    std::vector<std::string> logs;
    FindFiles(shopLogSearchPath(ao), logs);
    EXPECT_EQ(logs, std::vector<std::string>{ao + "Prefs/Acc/Upper/Playershoplog.html"});
}
#endif

// Names with a line break exist on Linux; the settings file keeps one value a line and could
// never store such a character, so the scan leaves it out.
#ifndef _WIN32
TEST(Getallchars, FolderNamesWithALineBreakAreNoCharacters_OnPosix) {
    test::TempDir dir;
    for (const char* file : {
             "AO/Prefs/Acc/Good/prefs.xml",
             "AO/Prefs/Acc/Bad\nChar/prefs.xml",
             "AO/Prefs/Acc/Bad\rChar/prefs.xml",
             "AO/Prefs/Bad\nAcc/Char1/prefs.xml",
             "AO/Prefs/Bad\r\nAcc/Char2/prefs.xml",
         }) {
        dir.write(file);
    }
    // A carriage return or a line feed, in the character folder's name or in the account folder's
    // name, drops that entry.
    EXPECT_EQ(scan(dir.str() + nativePath("AO\\")), (Roster{scanned("Good", "Acc")}));
}
#endif

TEST(Getallchars, SameCharactersWhateverTheDepthOfTheGameDirectory) {
    for (const char* ao : {"AO", "Games\\Anarchy\\Online\\AO"}) {
        SCOPED_TRACE(ao);
        test::TempDir dir;
        // The entries are the two folders right below the Prefs of the given directory, however
        // many folders lie above it.
        dir.write(nativePath(std::string(ao) + "\\Prefs\\Acc\\Char\\prefs.xml"));
        EXPECT_EQ(scan(dir.str() + nativePath(std::string(ao) + "\\")),
                  (Roster{scanned("Char", "Acc")}));
    }
    test::TempDir dir;
    dir.write("AOPrefs/Acc/Char/prefs.xml");
    EXPECT_EQ(scan(dir.str() + "AO"), (Roster{scanned("Char", "Acc")}))
        << "a directory stored without its separator joins the next name directly";
}

TEST(Getallchars, NoPrefsFolderGivesNothing) {
    test::TempDir dir;
    dir.write("AO/Anarchy.exe");
    // A game directory without Prefs, or one that is not there, gives an empty roster rather than
    // an error.
    EXPECT_TRUE(scan(dir.str() + nativePath("AO\\")).empty());
    EXPECT_TRUE(scan(dir.str() + nativePath("Missing\\")).empty());
}

TEST(Getallchars, OnPathRunsOncePerPathBeforeItIsLookedAt) {
    test::TempDir dir;
    dir.write("AO/Prefs/prefs.xml");
    dir.write("AO/Prefs/Acc/Char/prefs.xml");
    std::string ao = dir.str() + nativePath("AO\\");
    std::vector<std::string> paths;
    FindFiles(prefsSearchPath(ao), paths);
    paths.push_back("not below Prefs");
    int calls = 0;
    const auto entries = getallchars(platformFileSystem(), ao, paths, [&] {
        ++calls;
        // A handler that runs here may change the game directory; the running scan keeps
        // the one it started with.
        ao.assign(ao.size(), 'x');
    });
    // Three paths give three calls: the Prefs/prefs.xml file and the made-up path yield no entry
    // but still run the callback, and the change it makes to ao does not alter the result.
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(entries, (Roster{scanned("Char", "Acc")}));
}

TEST(Getallchars, NoLimitOnTheNumberOfCharacters) {
    test::TempDir dir;
    Roster expected;
    for (int i = 100; i < 250; ++i) {
        const std::string name = "Char" + std::to_string(i);
        dir.write("AO/Prefs/Acc/" + name + "/prefs.xml");
        expected.push_back({"", name, "Acc"});
    }
    const Roster entries = scan(dir.str() + nativePath("AO\\"));
    EXPECT_EQ(entries, expected);
    Roster roster;
    std::int32_t count = 0;
    mergeNewChars(roster, count, entries);
    // All 150 folders become entries and are merged in the order the scan gives them, with none
    // dropped.
    EXPECT_EQ(count, 150);
    EXPECT_EQ(roster, expected);
}

TEST(MergeNewChars, AppendsOnlyCharDirsTheRosterLacks) {
    const Roster saved = {{"Trader", "Char13", "OldAcc"}, {"", "Char11", "Acc1"}};
    struct Case {
        const char* name;
        Roster roster;
        std::int32_t count;
        Roster scanned;
        Roster expected;
        std::int32_t expectedCount;
    };
    // Only the first count entries of the roster are matched against; on an append, the entries
    // past the count are cut away before the new ones are added, and otherwise they stay; a
    // negative count acts as an empty roster when something is appended and is left as it is when
    // nothing is. Matching is exact, so char13 is new beside Char13, and a known folder keeps its
    // saved name and account even when it is found under another account.
    const Case cases[] = {
        {"known character keeps its account and name",
         saved,
         2,
         {scanned("Char13", "Acc2"), scanned("Char12", "Acc1")},
         {saved[0], saved[1], scanned("Char12", "Acc1")},
         3},
        {"second run adds nothing", saved, 2, {scanned("Char11", "Acc1")}, saved, 2},
        {"entries appended in the same merge take part",
         {},
         0,
         {scanned("A", "1"), scanned("B", "1"), scanned("A", "2")},
         {scanned("A", "1"), scanned("B", "1")},
         2},
        {"comparison is exact",
         saved,
         2,
         {scanned("char13", "Acc1")},
         {saved[0], saved[1], scanned("char13", "Acc1")},
         3},
        {"entries beyond the count are no roster entries",
         {saved[0], saved[1], scanned("Stale", "x")},
         2,
         {scanned("Stale", "Acc")},
         {saved[0], saved[1], scanned("Stale", "Acc")},
         3},
        {"spare room is cut to the count on an append",
         {saved[0], saved[1], {}, {}, {}},
         2,
         {scanned("New", "Acc")},
         {saved[0], saved[1], scanned("New", "Acc")},
         3},
        {"spare room stays when nothing is appended",
         {saved[0], saved[1], {}, {}},
         2,
         {scanned("Char11", "Acc1")},
         {saved[0], saved[1], {}, {}},
         2},
        {"negative count is an empty roster",
         {saved[0]},
         -4,
         {scanned("Char13", "Acc")},
         {scanned("Char13", "Acc")},
         1},
        {"negative count stays without an append", {saved[0]}, -4, {}, {saved[0]}, -4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Roster roster = c.roster;
        std::int32_t count = c.count;
        mergeNewChars(roster, count, c.scanned);
        EXPECT_EQ(roster, c.expected);
        EXPECT_EQ(count, c.expectedCount);
    }
}

}  // namespace
}  // namespace lw
