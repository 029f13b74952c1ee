/*
 * These tests check FindFiles and matchesPattern against real temporary trees and against fake
 * file systems. The fakes derive from test::EmptyFileSystem and override list, resolve, folderId
 * or onPseudoFileSystem. The result order they fix is the start folder's matches first, then each
 * subfolder depth first. They also fix which attributes and dot names hide an entry, and that each
 * real folder is searched once, judged by folderId, even when links reach it many times. Folders
 * on pseudo file systems are skipped, and depth must not use up the stack. Path literals pass
 * through nativePath or kSep to suit the platform.
 */
#include "core/find_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/path.h"
#include "support/file_system_bases.h"
#include "support/link_trees.h"
#include "support/temp_dir.h"

namespace lw {
namespace {

namespace stdfs = std::filesystem;
using Paths = std::vector<std::string>;

// A tree given as listings, for attributes Linux never has and failures it cannot be made to
// show. Folder paths end in the separator; a folder without a listing cannot be listed.
class FakeTree : public test::EmptyFileSystem {
  public:
    // std::less<> lets find take a string_view without building a std::string.
    std::map<std::string, std::vector<DirEntry>, std::less<>> listings;

    // Every path is accepted exactly as it is given.
    std::optional<std::string> resolve(std::string_view path) const override {
        return std::string(path);
    }
    // A folder without an entry gives an empty listing, the same answer the real file system gives
    // for something that is not a folder.
    std::vector<DirEntry> list(std::string_view folder) const override {
        const auto it = listings.find(folder);
        return it == listings.end() ? std::vector<DirEntry>{} : it->second;
    }
};

TEST(MatchesPattern, WindowsWildcardsWithoutRegardToCase) {
    struct Case {
        const char* name;
        const char* pattern;
        bool matches;
    };
    // A pattern without wildcards must match the whole name. "*" matches any run of characters,
    // including an empty one, and "?" matches exactly one. "*.*" also takes names without a dot,
    // and in "*sip*" the star must retry after the partial match at "sis".
    const Case cases[] = {
        {"prefs.xml", "prefs.xml", true},
        {"Prefs.XML", "prefs.xml", true},
        {"prefs.xml.bak", "prefs.xml", false},
        {"prefs.xm", "prefs.xml", false},
        {"xprefs.xml", "prefs.xml", false},
        {"Playershoplog.html", "playershoplog.html", true},
        {"no dot", "*.*", true},
        {".hidden", "*.*", true},
        {"anything", "*", true},
        {"", "*", true},
        {"log.txt", "*.txt", true},
        {"log.txt.old", "*.txt", false},
        {"a.b.c", "*.c", true},
        {"abc", "a?c", true},
        {"ac", "a?c", false},
        {"aXbXc", "a*b*c", true},
        {"aXbX", "a*b*c", false},
        {"mississippi", "*sip*", true},
        {"\xE4rger.xml", "\xC4RGER.xml", false},  // only ASCII letters fold
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " ~ " + c.pattern);
        EXPECT_EQ(matchesPattern(c.name, c.pattern), c.matches);
    }
}

// The files are written out of their expected order, so the order of the result comes from
// FindFiles and not from creation. other.xml in C1 does not match.
TEST(FindFiles, OwnMatchesFirstThenEachSubFolderDepthFirst) {
    test::TempDir dir;
    dir.write("Prefs/B/C2/prefs.xml");
    dir.write("Prefs/A/C1/prefs.xml");
    dir.write("Prefs/A/prefs.xml");
    dir.write("Prefs/prefs.xml");
    dir.write("Prefs/A/C1/other.xml");
    Paths found;
    FindFiles(dir.str() + nativePath("Prefs\\prefs.xml"), found);
    const std::string prefs = dir.str() + nativePath("Prefs\\");
    EXPECT_EQ(found, (Paths{prefs + "prefs.xml", prefs + nativePath("A\\prefs.xml"),
                            prefs + nativePath("A\\C1\\prefs.xml"),
                            prefs + nativePath("B\\C2\\prefs.xml")}));
}

// The start folder keeps the caller's spelling "prefs", while every name below it keeps its case
// on disk, such as PREFS.XML.
TEST(FindFiles, CallersFolderSpellingThenNamesAsOnDisk) {
    test::TempDir dir;
    dir.write("Prefs/Acc1/Char11/PREFS.XML");
    dir.write("Prefs/Acc1/Char11/Sub/Prefs.xml");
    Paths found;
    FindFiles(dir.str() + nativePath("prefs\\prefs.xml"), found);
    const std::string prefs = dir.str() + nativePath("prefs\\");
    EXPECT_EQ(found, (Paths{prefs + nativePath("Acc1\\Char11\\PREFS.XML"),
                            prefs + nativePath("Acc1\\Char11\\Sub\\Prefs.xml")}));
}

TEST(FindFiles, DotNamesAreHiddenAndOnlyFilesAreFound) {
    test::TempDir dir;
    dir.write("R/.hidden/prefs.xml");
    dir.write("R/.hidden/.prefs.xml");
    dir.write("R/my.chars/prefs.xml");
    dir.write("R/prefs.xml/prefs.xml");
    dir.write("R/.prefs.xml");
    const std::string r = dir.str() + nativePath("R\\");
    Paths found;
    FindFiles(r + "prefs.xml", found);
    EXPECT_EQ(found, (Paths{r + nativePath("my.chars\\prefs.xml"),
                            r + nativePath("prefs.xml\\prefs.xml")}))
        << "a dot folder is not searched, a folder named like the file is searched, not found";
    found.clear();
    // A dot-named file is still found in the start folder when the pattern names it. Only dot
    // folders are left out of the descent.
    FindFiles(r + ".prefs.xml", found);
    EXPECT_EQ(found, (Paths{r + ".prefs.xml"}));
}

TEST(FindFiles, FiltersFollowTheAttributes) {
    const std::string r = nativePath("R\\");
    FakeTree tree;
    // Several entries share the name "prefs.xml", which no real folder allows, so that each
    // attribute combination is seen in one listing.
    tree.listings[r] = {
        {"a", kDirectory},
        {"hiddenAttr", kDirectory | kHidden},
        {"prefs.xml", kArchive | kHidden},
        {"prefs.xml", kReadOnly},
        {"prefs.xml", kArchive | kSystem},
        {"prefs.xml", kDirectory},
        {"system", kDirectory | kSystem},
        {"unlistable", kDirectory},
        {"z", kDirectory},
    };
    // The hidden and system folders do have listings, so their absence from the result comes from
    // the attribute filter, not from an empty listing.
    tree.listings[r + "a" + kSep] = {{"prefs.xml", 0}};
    tree.listings[r + "hiddenAttr" + kSep] = {{"prefs.xml", kArchive}};
    tree.listings[r + "system" + kSep] = {{"prefs.xml", kArchive}};
    tree.listings[r + "prefs.xml" + kSep] = {{"prefs.xml", kArchive}};
    tree.listings[r + "z" + kSep] = {{"prefs.xml", kArchive}};
    Paths found;
    FindFiles(r + "prefs.xml", found, tree);
    const std::string sep(1, kSep);
    // As a trace, R's own hidden and read-only matches come first. Then a, prefs.xml and z follow
    // in listing order, and "a" shows that a file with attributes 0 is found.
    EXPECT_EQ(found, (Paths{r + "prefs.xml", r + "prefs.xml", r + "a" + sep + "prefs.xml",
                            r + "prefs.xml" + sep + "prefs.xml", r + "z" + sep + "prefs.xml"}))
        << "hidden and read-only files found, system files and folders not; hidden, system and "
           "unlistable folders add nothing while their siblings are searched";
}

TEST(FindFiles, AppendsToTheCallersListAndAddsNothingForAMissingFolder) {
    test::TempDir dir;
    dir.write("Prefs/A/prefs.xml");
    // The list is filled in advance, so the test sees that FindFiles appends instead of clearing.
    // Two identical calls add the same match twice.
    Paths found{"kept"};
    FindFiles(dir.str() + nativePath("Prefs\\prefs.xml"), found);
    FindFiles(dir.str() + nativePath("Prefs\\prefs.xml"), found);
    FindFiles(dir.str() + nativePath("Missing\\prefs.xml"), found);
    // A start "folder" that is really a file adds nothing.
    FindFiles(dir.str() + nativePath("Prefs\\A\\prefs.xml\\prefs.xml"), found);
    const std::string match = dir.str() + nativePath("Prefs\\A\\prefs.xml");
    EXPECT_EQ(found, (Paths{"kept", match, match}));
}

TEST(FindFiles, FoldersOfPseudoFileSystemsAreNotSearched) {
    // Each folder on a device of its own, the one named "proc" a pseudo one.
    class Tree : public FakeTree {
      public:
        // The ids differ by path length, so no folder here counts as already searched.
        std::optional<FolderId> folderId(std::string_view folder) const override {
            return FolderId{folder.size(), 0};
        }
        bool onPseudoFileSystem(std::string_view folder) const override {
            // Any path containing "proc" counts as pseudo, so R/proc/ is skipped and its prefs.xml
            // stays unfound.
            return folder.find("proc") != std::string_view::npos;
        }
    } tree;
    const std::string r = nativePath("R\\");
    tree.listings[r] = {{"a", kDirectory}, {"proc", kDirectory}};
    tree.listings[r + "a" + kSep] = {{"prefs.xml", kArchive}};
    tree.listings[r + "proc" + kSep] = {{"prefs.xml", kArchive}};
    Paths found;
    FindFiles(r + "prefs.xml", found, tree);
    EXPECT_EQ(found, (Paths{r + "a" + kSep + "prefs.xml"}));
}

// Links to folders need a privilege on Windows that tests do not have; /proc, /sys and /dev
// are Linux's.
#ifndef _WIN32
// Each real folder once: by its own path where one without links reaches it from the searched
// folder, wherever a link to it lists; a folder outside the tree under the first link's name.
// Paths are relative to the fixture; links name their target the same way.
TEST(FindFiles, EachRealFolderOnceByItsOwnPathWhereItHasOne_OnPosix) {
    struct Case {
        const char* name;
        std::vector<std::string> files;
        std::vector<std::pair<std::string, std::string>> links;  // link, target
        Paths found;
    };
    // As a trace for "linked twice", Outside is first reached through B and reported under that
    // name. B2 and C lead to folders already seen, so they add nothing.
    const Case cases[] = {
        {"a link listed before its target",
         {"Prefs/acc/Real/prefs.xml"},
         {{"Prefs/acc/Linked", "Prefs/acc/Real"}},
         {"Prefs/acc/Real/prefs.xml"}},
        {"a link listed after its target",
         {"Prefs/acc/Real/prefs.xml"},
         {{"Prefs/acc/Zlinked", "Prefs/acc/Real"}},
         {"Prefs/acc/Real/prefs.xml"}},
        {"a link into another account, listed first",
         {"Prefs/A/prefs.xml", "Prefs/B/C/prefs.xml"},
         {{"Prefs/A/toC", "Prefs/B/C"}},
         {"Prefs/A/prefs.xml", "Prefs/B/C/prefs.xml"}},
        {"links up the tree and to the searched folder",
         {"Prefs/A/C1/prefs.xml"},
         {{"Prefs/A/C1/up", "Prefs"}, {"Prefs/A/back", "Prefs/A"}},
         {"Prefs/A/C1/prefs.xml"}},
        {"a folder outside the tree, linked twice",
         {"Outside/prefs.xml", "Outside/Sub/prefs.xml"},
         {{"Prefs/B", "Outside"}, {"Prefs/B2", "Outside"}, {"Prefs/C", "Outside/Sub"}},
         {"Prefs/B/prefs.xml", "Prefs/B/Sub/prefs.xml"}},
        {"a folder of the tree that only a hidden folder holds",
         {"Prefs/.hidden/x/prefs.xml"},
         {{"Prefs/L", "Prefs/.hidden/x"}},
         {"Prefs/L/prefs.xml"}},
        {"a ladder whose links list before its rungs",
         {"Prefs/r0/prefs.xml", "Prefs/r0/r1/prefs.xml", "Prefs/r0/r1/r2/prefs.xml"},
         {{"Prefs/r0/a1", "Prefs/r0/r1"},
          {"Prefs/r0/a2", "Prefs/r0/r1/r2"},
          {"Prefs/r0/r1/a1", "Prefs/r0/r1/r2"}},
         {"Prefs/r0/prefs.xml", "Prefs/r0/r1/prefs.xml", "Prefs/r0/r1/r2/prefs.xml"}},
        {"a ladder outside the tree leading back into it",
         {"Outside/r0/prefs.xml", "Outside/r0/r1/prefs.xml", "Prefs/z/prefs.xml"},
         {{"Prefs/in", "Outside/r0"},
          {"Outside/r0/a1", "Outside/r0/r1"},
          {"Outside/r0/r1/back", "Prefs/z"},
          {"Outside/r0/r1/deeper", "Prefs/z"}},
         {"Prefs/in/prefs.xml", "Prefs/in/a1/prefs.xml", "Prefs/z/prefs.xml"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        for (const std::string& file : c.files) {
            dir.write(file);
        }
        for (const auto& [link, target] : c.links) {
            // create_directory_symlink does not create missing parents, so they are made first.
            stdfs::create_directories(dir.path() / stdfs::path(link).parent_path());
            stdfs::create_directory_symlink(dir.path() / target, dir.path() / link);
        }
        Paths found;
        FindFiles(dir.str() + "Prefs/prefs.xml", found);
        // The fixture's prefix is stripped, so each case is written relative to it.
        for (std::string& path : found) {
            path.erase(0, dir.str().size());
        }
        EXPECT_EQ(found, c.found);
    }
}

// Forty rungs, each linking to the next two: the paths to the last rung grow like the
// Fibonacci numbers (over 10^8), while there are only 41 real folders to search.
TEST(FindFiles, LadderOfLinksSearchesEachRungOnce_OnPosix) {
    test::TempDir dir;
    const auto rungs = test::makeLinkLadder(dir.path() / "Prefs", 40);
    Paths found;
    FindFiles(dir.str() + "Prefs/prefs.xml", found);
    Paths expected;
    for (const auto& rung : rungs) {
        expected.push_back((rung / "prefs.xml").string());
    }
    // The expected order is the order in which makeLinkLadder returns the rungs.
    EXPECT_EQ(found, expected);
}

TEST(OnPseudoFileSystem, ToldByTheKindOfFileSystem_OnPosix) {
    test::TempDir dir;
    dir.mkdir("real");
    // A link to /proc must count as pseudo, so the check follows where the link leads and does not
    // stop at the link's own name.
    stdfs::create_directory_symlink("/proc", dir.path() / "proc-link");
    const FileSystem& fs = platformFileSystem();
    // /dev is expected to count as pseudo only when its device differs from that of "/".
    const bool devMounted = fs.folderId("/dev")->device != fs.folderId("/")->device;
    struct Case {
        std::string folder;
        bool pseudo;
    };
    const Case cases[] = {
        {dir.str() + "real", false},
        {stdfs::temp_directory_path().string(), false},
        {"/", false},
        {dir.str() + "proc-link", true},
        {"/proc", true},
        {"/proc/self", true},
        {"/sys", true},
        {"/sys/kernel", true},
        {"/dev", devMounted},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        EXPECT_EQ(fs.onPseudoFileSystem(c.folder), c.pseudo);
    }
}

TEST(FindFiles, LinksIntoPseudoFileSystemsAreNotFollowed_OnPosix) {
    test::TempDir dir;
    dir.write("Prefs/A/own");
    for (const char* target : {"/proc", "/sys", "/dev", "/proc/self"}) {
        std::string name = std::string("to") + target;
        // The slashes after the first character are replaced. For example, "to/proc/self" becomes
        // "to-proc-self".
        std::replace(std::next(name.begin()), name.end(), '/', '-');
        stdfs::create_directory_symlink(target, dir.path() / "Prefs" / name);
    }
    Paths found;
    // The pattern "*" matches every file, so anything found through one of the links would show up
    // here.
    FindFiles(dir.str() + "Prefs/*", found);
    EXPECT_EQ(found, (Paths{dir.str() + "Prefs/A/own"}));
}

// The whole machine below a link to "/": every real folder once, nothing of /proc, /sys, /dev;
// the fixture's own folder, reached again through the link, is not searched twice.
TEST(FindFiles, LinkToTheTopFolderSearchesEveryRealFolderOnce_OnPosix) {
    test::TempDir dir;
    // The marker's name includes the temporary folder's own name, so a file elsewhere on the
    // machine is unlikely to match it.
    const std::string marker = "lw-marker-" + dir.path().filename().string() + ".xml";
    dir.write("Prefs/A/" + marker);
    // Through B the whole machine is reachable, including the fixture's own folder a second time.
    stdfs::create_directory_symlink("/", dir.path() / "Prefs/B");
    Paths found;
    FindFiles(dir.str() + "Prefs/" + marker, found);
    EXPECT_EQ(found, (Paths{dir.str() + "Prefs/A/" + marker}));
}
#endif

// Windows paths end at MAX_PATH characters, far short of this; the next test shows the depth
// on every platform.
#ifndef _WIN32
TEST(FindFiles, ThousandFoldersDeep_OnPosix) {
    test::TempDir dir;
    std::string rel = "Prefs";
    dir.mkdir(rel);
    // This makes 1000 nested folders named "d" below Prefs. Because z sorts after d, finding z
    // shows that the search climbs back from full depth and continues.
    for (int i = 0; i < 1000; ++i) {
        rel += "/d";
        stdfs::create_directory(dir.path() / rel);
    }
    dir.write(rel + "/prefs.xml");
    dir.write("Prefs/z/prefs.xml");
    Paths found;
    FindFiles(dir.str() + "Prefs/prefs.xml", found);
    EXPECT_EQ(found, (Paths{dir.str() + rel + "/prefs.xml", dir.str() + "Prefs/z/prefs.xml"}));
}
#endif

// Deeper than any real path may be, to show that depth costs no stack.
class EndlessChain : public FakeTree {
  public:
    explicit EndlessChain(std::size_t depth) : depth_(depth) {}
    // Each level above depth_ holds a single folder "d", and the bottom level holds the file.
    std::vector<DirEntry> list(std::string_view folder) const override {
        if (levelOf(folder) < depth_) {
            return {{"d", kDirectory}};
        }
        return {{"prefs.xml", kArchive}};
    }
    // Each level has its own id, so no folder in the chain is skipped as already seen.
    std::optional<FolderId> folderId(std::string_view folder) const override {
        return FolderId{1, levelOf(folder)};
    }

  private:
    // "R/" then one "d/" per level.
    static std::size_t levelOf(std::string_view folder) { return folder.size() / 2 - 1; }
    std::size_t depth_;
};

TEST(FindFiles, DepthIsNotBoundedByTheStack) {
    constexpr std::size_t kDepth = 200'000;
    EndlessChain chain(kDepth);
    Paths found;
    FindFiles(nativePath("R\\prefs.xml"), found, chain);
    ASSERT_EQ(found.size(), 1u);
    // The length adds up as 2 for "R" and its separator, then 2 per level, then 9 for "prefs.xml".
    EXPECT_EQ(found[0].size(), 2 + 2 * kDepth + 9);
}

}  // namespace
}  // namespace lw
