/*
 * Tests the program's ini settings through an in-memory file system: the file's path, the comma
 * line that stores one character, the save that writes the roster, org tax and game folder, and
 * the reads of every key. Each fixture test builds a TIniFile over kPath on a fresh
 * MemoryFileSystem, seeds fs.files with text, then checks the exact bytes a save leaves or the
 * values read back from ini.Read(). Saves are checked for key order, kept line ends, untouched
 * comments and sections, and keys written only once they differ from their defaults. Reads are
 * checked for section and key names in any case, trimmed values, defaults on bad input, and the
 * Error raised for counts or taxes that are not integers.
 */
#include "core/settings.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/error.h"
#include "core/path.h"
#include "support/memory_file_system.h"
#include "support/per_key_ini.h"
#include "support/text_lines.h"

namespace lw {
namespace {

// The one path every fixture test reads and writes; file() looks it up in fs.files under this
// exact key.
const std::string kPath = "/opt/ledgerwick/LedgerwickCfg.ini";

// Takes the fields in the order a settings line holds them (CharDir, account, name) and returns
// them in the brace order the struct takes, name first; the name defaults to empty.
TCharacter character(std::string charDir, std::string accountDir, std::string name = {}) {
    return {std::move(name), std::move(charDir), std::move(accountDir)};
}

// fs is declared before ini, so it is already built when ini is constructed from it; every test
// gets fresh copies of both.
class SettingsTest : public ::testing::Test {
  protected:
    test::MemoryFileSystem fs;
    TIniFile ini{kPath, fs};

    // Uses at(), so a test that reads the file when no save created it fails with
    // std::out_of_range instead of comparing against an empty string.
    const std::string& file() const { return fs.files.at(kPath); }
};

// The file name is joined with exactly one separator, whether or not the folder already ends in
// kSep: both calls give the same path.
TEST(SettingsPath, PutsTheFileInTheExecutableFolder) {
    const std::string folder = std::string("opt") + kSep + "lw";
    const std::string expected = folder + kSep + "LedgerwickCfg.ini";
    EXPECT_EQ(settingsPath(folder), expected);
    EXPECT_EQ(settingsPath(folder + kSep), expected);
}

TEST(CharLine, ParsesTheFieldsOfASettingsLine) {
    struct Case {
        const char* name;
        std::string_view line;
        std::optional<TCharacter> parsed;
    };
    // The third field takes the whole rest of the line, commas included ("Char1,acc,Name,extra"
    // gives the name "Name,extra"); a missing account is just empty, but an empty CharDir or an
    // empty line gives no character at all.
    const Case cases[] = {
        {"named", "Char1,acc,Trader", character("Char1", "acc", "Trader")},
        {"unnamed ends in the comma", "Char1,acc,", character("Char1", "acc")},
        {"no third field", "Char1,acc", character("Char1", "acc")},
        {"one field", "Char1", character("Char1", "")},
        {"name with a comma read whole", "Char1,acc,Bob, the seller",
         character("Char1", "acc", "Bob, the seller")},
        {"four fields: the rest is the name", "Char1,acc,Name,extra",
         character("Char1", "acc", "Name,extra")},
        {"empty account", "Char1,,Name", character("Char1", "", "Name")},
        {"empty line holds no character", "", std::nullopt},
        {"empty CharDir holds no character", ",acc,Name", std::nullopt},
        {"commas only", ",,", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(parseCharLine(c.line), c.parsed);
    }
}

TEST(CharLine, WritesFieldsJoinedByCommasAndReadsThemBack) {
    const TCharacter characters[] = {
        character("Char1", "acc", "Trader"),
        character("Char2", "acc"),
        character("Char3", "acc", "Bob, the seller"),
    };
    // charLine always writes both commas, so an unnamed character's line ends in a comma.
    EXPECT_EQ(charLine(characters[0]), "Char1,acc,Trader");
    EXPECT_EQ(charLine(characters[1]), "Char2,acc,");
    // The round trip holds even for a name with a comma, because parsing keeps everything after
    // the second comma as the name.
    for (const TCharacter& c : characters) {
        EXPECT_EQ(parseCharLine(charLine(c)), c);
    }
}

TEST_F(SettingsTest, WorkedExampleOfAFirstRun) {
    // The game folder is written before the save, so [AnarchyOnline] is created first with
    // Verzeichnis, and the save later adds Orgsteuer under it; the other sections follow in the
    // order the save writes them.
    writeGameDir(ini, "C:\\Games\\AO\\");
    const std::vector<TCharacter> roster = {
        character("Char11111111", "acc1"),
        character("Char22222222", "acc1", "Trader"),
    };
    // Arguments are the roster, the character count (2), the org tax (10) and the game folder; the
    // count is written to [Charcount] and each character to its own [CharN] section.
    saveSettings(ini, roster, 2, 10, "C:\\Games\\AO\\");

    EXPECT_EQ(file(), test::newFileLines({
                          "[AnarchyOnline]",
                          "Verzeichnis=C:\\Games\\AO\\",
                          "Orgsteuer=10",
                          "[ProgrammIntern]",
                          "Firstrun=0",
                          "[Charcount]",
                          "Chars=2",
                          "[Char1]",
                          "Chars=Char11111111,acc1,",
                          "[Char2]",
                          "Chars=Char22222222,acc1,Trader",
                      }));

    EXPECT_FALSE(readFirstRun(ini.Read()));
    EXPECT_EQ(readGameDir(ini.Read()), "C:\\Games\\AO\\");
    // The vector starts with 100 entries yet equals the two-character roster afterwards, so a load
    // with a positive count leaves only the characters it read.
    std::vector<TCharacter> loaded(100);
    std::int32_t count = 0;
    loadRoster(ini.Read(), loaded, count);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(loaded, roster);
    EXPECT_EQ(readOrgTax(ini.Read()), 10);
}

TEST_F(SettingsTest, CancelledFirstRunSavesEmptyState) {
    // With no file at all, the program is in its first run.
    EXPECT_TRUE(readFirstRun(ini.Read()));
    // Even an empty roster writes every key, including an empty Verzeichnis. On an empty file the
    // order shows the save's key order: Firstrun, Chars, the CharN lines, Orgsteuer, Verzeichnis.
    saveSettings(ini, {}, 0, 0, "");
    EXPECT_EQ(file(),
              test::newFileLines({"[ProgrammIntern]", "Firstrun=0", "[Charcount]", "Chars=0",
                                  "[AnarchyOnline]", "Orgsteuer=0", "Verzeichnis="}));
    EXPECT_FALSE(readFirstRun(ini.Read()));
    EXPECT_EQ(readGameDir(ini.Read()), "");
}

// An existing file is changed key by key in place: the comment and blank line stay, [char2]
// matches Char2 in any case, the key keeps its spelling OrgSteuer, and [Char3] survives although
// the count drops to 2.
TEST_F(SettingsTest, SavingRewritesInPlaceAndLeavesHigherCharSections) {
    fs.files[kPath] =
        "[ProgrammIntern]\nFirstrun=1\n[AnarchyOnline]\nVerzeichnis=/old/\nOrgSteuer=5\n"
        "; kept\n\n[Charcount]\nChars=3\n[Char1]\nChars=A,acc,\n[char2]\nChars=B,acc,\n"
        "[Char3]\nChars=C,acc,\n";
    saveSettings(ini, {character("A", "acc", "Anna"), character("B", "acc")}, 2, 7, "/new/");
    EXPECT_EQ(file(),
              "[ProgrammIntern]\nFirstrun=0\n[AnarchyOnline]\nVerzeichnis=/new/\nOrgSteuer=7\n"
              "; kept\n\n[Charcount]\nChars=2\n[Char1]\nChars=A,acc,Anna\n[char2]\nChars=B,acc,\n"
              "[Char3]\nChars=C,acc,\n");
}

// Section and key names match in any case, and blanks around the value are dropped.
TEST_F(SettingsTest, ReadsValuesInAnyCaseWithBlanksDropped) {
    fs.files[kPath] =
        "[programmintern]\nFIRSTRUN = 0\n[anarchyonline]\nverzeichnis =  D:\\AO  \n"
        "ORGSTEUER=25\n";
    EXPECT_FALSE(readFirstRun(ini.Read()));
    EXPECT_EQ(readGameDir(ini.Read()), "D:\\AO");  // no backslash added
    EXPECT_EQ(readOrgTax(ini.Read()), 25);
}

// Only a value that reads as the integer 0 ends the first run; a missing key, another number, text
// or an empty value all count as a first run.
TEST_F(SettingsTest, FirstRunIsOverOnlyForAZeroFlag) {
    struct Case {
        const char* name;
        const char* file;
        bool firstRun;
    };
    const Case cases[] = {
        {"no flag", "[ProgrammIntern]\n", true},
        {"zero", "[ProgrammIntern]\nFirstrun=0\n", false},
        {"two", "[ProgrammIntern]\nFirstrun=2\n", true},
        {"no integer", "[ProgrammIntern]\nFirstrun=abc\n", true},
        {"empty", "[ProgrammIntern]\nFirstrun=\n", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs.files[kPath] = c.file;
        EXPECT_EQ(readFirstRun(ini.Read()), c.firstRun);
    }
}

TEST_F(SettingsTest, OrgTaxThatIsNoIntegerRaises) {
    // A missing file reads as tax 0, but a key that is present and not a whole integer (empty,
    // text, or a number followed by '%') raises an Error quoting the value.
    EXPECT_EQ(readOrgTax(ini.Read()), 0);  // no file
    struct Case {
        const char* file;
        const char* message;
    };
    const Case cases[] = {
        {"[AnarchyOnline]\nOrgSteuer=abc\n", "'abc' is not a valid integer value"},
        {"[AnarchyOnline]\nOrgSteuer=\n", "'' is not a valid integer value"},
        {"[AnarchyOnline]\nOrgSteuer=10%\n", "'10%' is not a valid integer value"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        fs.files[kPath] = c.file;
        try {
            readOrgTax(ini.Read());
            ADD_FAILURE() << "no error";
        } catch (const Error& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

// For a count N, loadRoster reads [Char1] to [CharN] and keeps only the lines that hold a
// character. Example: count 3 with only sections 1 and 3 gives two characters and count 2.
// Sections past N are ignored, trailing blanks are trimmed, and a count such as "$1" is accepted.
TEST_F(SettingsTest, LoadRosterKeepsTheLinesThatHoldACharacter) {
    struct Case {
        const char* name;
        std::string file;
        std::vector<TCharacter> roster;
    };
    const Case cases[] = {
        {"count 3 of five sections",
         "[Charcount]\nChars=3\n[Char1]\nChars=A,acc,\n[Char2]\nChars=B,acc,Bee\n"
         "[Char3]\nChars=C,acc,\n[Char4]\nChars=D,acc,\n[Char5]\nChars=E,acc,\n",
         {character("A", "acc"), character("B", "acc", "Bee"), character("C", "acc")}},
        {"four fields",
         "[Charcount]\nChars=1\n[Char1]\nChars=A,acc,Name,extra\n",
         {character("A", "acc", "Name,extra")}},
        {"short lines",
         "[Charcount]\nChars=2\n[Char1]\nChars=A,acc\n[Char2]\nChars=B\n",
         {character("A", "acc"), character("B", "")}},
        {"missing section left out",
         "[Charcount]\nChars=3\n[Char1]\nChars=A,acc,\n[Char3]\nChars=C,acc,\n",
         {character("A", "acc"), character("C", "acc")}},
        {"empty CharDir left out",
         "[Charcount]\nChars=2\n[Char1]\nChars=,acc,Ghost\n[Char2]\nChars=B,acc,\n",
         {character("B", "acc")}},
        {"name with commas and trailing blanks",
         "[Charcount]\nChars=1\n[Char1]\nChars=A,acc,Bob, the seller   \n",
         {character("A", "acc", "Bob, the seller")}},
        {"hex count", "[Charcount]\nChars=$1\n[Char1]\nChars=A,acc,\n", {character("A", "acc")}},
        {"no line holds a character", "[Charcount]\nChars=2\n", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs.files[kPath] = c.file;
        std::vector<TCharacter> characters(100);
        // Starts at -1 so the check shows that loadRoster overwrote it.
        std::int32_t count = -1;
        loadRoster(ini.Read(), characters, count);
        EXPECT_EQ(characters, c.roster);
        EXPECT_EQ(count, static_cast<std::int32_t>(c.roster.size()));
    }
}

// A missing, zero or negative count reads no section: count becomes 0 and the vector keeps its 100
// default entries, although a [Char1] line is present.
TEST_F(SettingsTest, LoadRosterReadsNoLineForACountBelowOne) {
    for (const char* countLine : {"", "Chars=0\n", "Chars=-2\n"}) {
        SCOPED_TRACE(countLine);
        fs.files[kPath] = std::string("[Charcount]\n") + countLine + "[Char1]\nChars=A,acc,\n";
        std::vector<TCharacter> characters(100);
        std::int32_t count = -1;
        loadRoster(ini.Read(), characters, count);
        EXPECT_EQ(count, 0);
        EXPECT_EQ(characters, std::vector<TCharacter>(100));
    }
}

// A count that is not an integer raises an Error, but only after count has been set to 0; the
// vector is left as it was.
TEST_F(SettingsTest, LoadRosterRaisesForACountThatIsNoInteger) {
    fs.files[kPath] = "[Charcount]\nChars=zwei\n[Char1]\nChars=A,acc,\n";
    std::vector<TCharacter> characters(100);
    std::int32_t count = 5;
    try {
        loadRoster(ini.Read(), characters, count);
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "'zwei' is not a valid integer value");
    }
    EXPECT_EQ(count, 0);
    EXPECT_EQ(characters, std::vector<TCharacter>(100));
}

// The close is one replace: when it fails, every key keeps its old value, and the next close
// writes them all.
TEST_F(SettingsTest, FailedSaveLeavesTheFileWhole) {
    const std::string before =
        "[ProgrammIntern]\nFirstrun=1\n[Charcount]\nChars=1\n[Char1]\nChars=Old1,old,\n"
        "[Char2]\nChars=Old2,old,\n[AnarchyOnline]\nOrgsteuer=5\nVerzeichnis=/old/\n";
    fs.files[kPath] = before;
    // Set to 1 here, the save's write fails; set back to 0 further on, the next save writes.
    fs.failFromWrite = 1;
    const std::vector<TCharacter> roster = {character("A", "acc"), character("B", "acc", "Bee")};
    try {
        saveSettings(ini, roster, 2, 10, "/new/");
        FAIL() << "the failed save raised nothing";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), ("Unable to write to " + kPath).c_str());
    }
    // One save is one write of the whole file, so the failed write leaves the old bytes exactly as
    // they were.
    EXPECT_EQ(fs.writes, 1);
    EXPECT_EQ(file(), before);

    fs.failFromWrite = 0;
    saveSettings(ini, roster, 2, 10, "/new/");
    // The retry writes every key again and leaves one more write on the count.
    EXPECT_EQ(fs.writes, 2);
    EXPECT_EQ(file(),
              "[ProgrammIntern]\nFirstrun=0\n[Charcount]\nChars=2\n[Char1]\nChars=A,acc,\n"
              "[Char2]\nChars=B,acc,Bee\n[AnarchyOnline]\nOrgsteuer=10\nVerzeichnis=/new/\n");
}

// The one-replace close against the close that wrote key by key, each key on the file's text
// as the previous write left it: from files of every shape, the same bytes.
TEST_F(SettingsTest, SaveGivesTheBytesOfTheKeyByKeyClose) {
    // Files of every shape: empty; CRLF line ends; leading odd bytes, a comment, lower- or
    // upper-case names, a blank line, sparse CharN sections and no final line end; duplicate
    // sections, a commented-out key, padded values, and lone CR line ends.
    const std::string_view fixtures[] = {
        "",
        "[AnarchyOnline]\r\nVerzeichnis=C:\\AO\\\r\n",
        "\xEF\xBB\xBF; Ledgerwick\r\n[programmintern]\r\nFIRSTRUN = 1\r\n\r\n[Charcount]\r\n"
        "Chars=7\r\n[Char1]\r\nChars=Old,acc,Olga\r\n[Char3]\r\nChars=C,acc,\r\n[Char7]\r\n"
        "Chars=G,acc,\r\n[AnarchyOnline]\r\nOrgSteuer=5",
        "[Char2]\nx=1\n[Char2]\nChars=dup\n[char1]\n;Chars=c\n[anarchyonline]\r\n"
        "Verzeichnis = /old/ \r\n[Charcount]\rChars=1\r",
    };
    // Names with a comma, a byte above ASCII, and trailing blanks check that the save writes a
    // name exactly as given.
    const std::vector<TCharacter> roster = {
        character("Char1", "acc1", "Bob, the seller"),
        character("Char2", "acc1"),
        character("Char3", "acc2",
                  "Tr\xE4"
                  "der  "),
        character("Char4", "acc2"),
    };
    for (const std::string_view fixture : fixtures) {
        SCOPED_TRACE(fixture);
        fs.files[kPath] = std::string(fixture);
        saveSettings(ini, roster, 4, 33, "/ao/");

        // Replays the save's writes one key at a time on a copy of the fixture, in the save's
        // order: Firstrun, Chars, Char1 to Char4, Orgsteuer, Verzeichnis. Each write passes the
        // line end a new file gets.
        std::string text(fixture);
        const auto write = [&](std::string_view section, std::string_view key,
                               std::string_view value) {
            text = test::perkey::iniWrite(text, section, key, value, test::kNewFileLineEnd);
        };
        write("ProgrammIntern", "Firstrun", "0");
        write("Charcount", "Chars", "4");
        for (std::size_t n = 1; n <= roster.size(); ++n) {
            write("Char" + std::to_string(n), "Chars", charLine(roster[n - 1]));
        }
        write("AnarchyOnline", "Orgsteuer", "33");
        write("AnarchyOnline", "Verzeichnis", "/ao/");
        EXPECT_EQ(file(), text);
    }
}

TEST_F(SettingsTest, SavedRosterLoadsBack) {
    const std::vector<TCharacter> roster = {
        character("A", "acc1", "Bob, the seller"),
        character("B", "acc2"),
        character("C", "acc1", "Trader"),
    };
    saveSettings(ini, roster, 3, 0, "/ao/");
    // Starts empty, so the load must fill the vector itself rather than only overwrite entries.
    std::vector<TCharacter> loaded;
    std::int32_t count = 0;
    loadRoster(ini.Read(), loaded, count);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(loaded, roster);
}

// The switches (the live view's, the history's, the notifications', the tray's) live in a
// section of their own after the close's keys: a file of a user who never turned one from its
// default keeps exactly the keys it had, and older files read as the default.
TEST_F(SettingsTest, SwitchesAreReadAndWrittenAfterTheOtherKeys) {
    // The file a save of an empty roster with "/ao/" gives when no switch differs from its
    // default; the cases below extend it.
    const std::string closeKeys =
        test::newFileLines({"[ProgrammIntern]", "Firstrun=0", "[Charcount]", "Chars=0",
                            "[AnarchyOnline]", "Orgsteuer=0", "Verzeichnis=/ao/"});
    // Each switch has its key as written, its lower-case spelling for the read check, a pointer to
    // the OwnSettings member it sets, and its default value.
    const struct Switch {
        std::string key;
        std::string lowerKey;
        bool OwnSettings::*on;
        bool byDefault;
    } switches[] = {{"Aktualisieren", "aktualisieren", &OwnSettings::liveRefresh, true},
                    {"Verlauf", "verlauf", &OwnSettings::keepHistory, true},
                    {"Benachrichtigen", "benachrichtigen", &OwnSettings::notifySales, true},
                    {"Infobereich", "infobereich", &OwnSettings::trayOnMinimise, false}};
    for (const Switch& sw : switches) {
        SCOPED_TRACE(sw.key);
        // The value written once the switch is away from its default ("0" for a switch on by
        // default); unchanged is the default's value.
        const std::string changed = sw.byDefault ? "0" : "1";
        const std::string unchanged = sw.byDefault ? "1" : "0";
        const struct Case {
            const char* name;
            std::string before;
            bool on;
            std::string after;
        } cases[] = {
            {"as by default, never written: no key", "", sw.byDefault, closeKeys},
            {"changed: the key after the others", "", !sw.byDefault,
             closeKeys + test::newFileLines({"[Ledgerwick]", sw.key + "=" + changed})},
            // The keys added to a file keep its line ends.
            {"back to the default: the key kept", "[Ledgerwick]\n" + sw.key + "=" + changed + "\n",
             sw.byDefault,
             "[Ledgerwick]\n" + sw.key + "=" + unchanged +
                 "\n[ProgrammIntern]\nFirstrun=0\n[Charcount]\nChars=0\n[AnarchyOnline]\n"
                 "Orgsteuer=0\nVerzeichnis=/ao/\n"},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            // Each case starts with no file, or with only its own "before" text.
            fs.files.erase(kPath);
            if (!c.before.empty()) {
                fs.files[kPath] = c.before;
            }
            OwnSettings own;
            // Only this switch is set; the others keep their defaults, so they add no key.
            own.*sw.on = c.on;
            saveSettings(ini, {}, 0, 0, "/ao/", own);
            EXPECT_EQ(file(), c.after);
            EXPECT_EQ(readOwnSettings(ini.Read()), own);
        }
        // Reads: "1" and "0" are taken in a section and key of any case, and any other value,
        // empty included, reads as the default.
        const struct Read {
            std::string text;
            bool on;
        } reads[] = {
            {"", sw.byDefault},
            {"[Ledgerwick]\n" + sw.key + "=1\n", true},
            {"[ledgerwick]\n" + sw.lowerKey + "=0\n", false},
            {"[Ledgerwick]\n" + sw.key + "=nein\n", sw.byDefault},
            {"[Ledgerwick]\n" + sw.key + "=\n", sw.byDefault},
        };
        for (const Read& r : reads) {
            SCOPED_TRACE(r.text);
            fs.files[kPath] = r.text;
            EXPECT_EQ(readOwnSettings(ini.Read()).*sw.on, r.on);
        }
    }
}

// The language is German until "Sprache" says English; the key is written once English was
// chosen, and then kept, so a user who never chose keeps the keys the file always had.
TEST_F(SettingsTest, LanguageIsWrittenOnceChosenAndReadAsGermanUnlessEnglish) {
    const std::string closeKeys =
        test::newFileLines({"[ProgrammIntern]", "Firstrun=0", "[Charcount]", "Chars=0",
                            "[AnarchyOnline]", "Orgsteuer=0", "Verzeichnis=/ao/"});
    const struct Save {
        const char* name;
        std::string before;
        bool english;
        std::string after;
    } saves[] = {
        {"never chosen: no key", "", false, closeKeys},
        {"English: the key after the others", "", true,
         closeKeys + test::newFileLines({"[Ledgerwick]", "Sprache=English"})},
        {"back to German: the key kept", "[Ledgerwick]\nSprache=English\n", false,
         "[Ledgerwick]\nSprache=Deutsch\n[ProgrammIntern]\nFirstrun=0\n[Charcount]\nChars=0\n"
         "[AnarchyOnline]\nOrgsteuer=0\nVerzeichnis=/ao/\n"},
    };
    // Once a file holds Sprache, a save back to German rewrites it as Deutsch in place rather than
    // removing it.
    for (const Save& c : saves) {
        SCOPED_TRACE(c.name);
        fs.files.erase(kPath);
        if (!c.before.empty()) {
            fs.files[kPath] = c.before;
        }
        OwnSettings own;
        own.english = c.english;
        saveSettings(ini, {}, 0, 0, "/ao/", own);
        EXPECT_EQ(file(), c.after);
        EXPECT_EQ(readOwnSettings(ini.Read()), own);
    }
    // Only "English", in any case and with blanks trimmed, reads as English; "Englisch", "en",
    // "Deutsch" and an empty value read as German.
    const struct Read {
        const char* text;
        bool english;
    } reads[] = {
        {"", false},
        {"[Ledgerwick]\nSprache=English\n", true},
        {"[ledgerwick]\nsprache = english \n", true},
        {"[Ledgerwick]\nSprache=Deutsch\n", false},
        {"[Ledgerwick]\nSprache=Englisch\n", false},
        {"[Ledgerwick]\nSprache=en\n", false},
        {"[Ledgerwick]\nSprache=\n", false},
    };
    for (const Read& r : reads) {
        SCOPED_TRACE(r.text);
        fs.files[kPath] = r.text;
        EXPECT_EQ(readOwnSettings(ini.Read()).english, r.english);
    }
}

// The export's folder, the window's place and the entry shown are written once they hold
// something, after the live view's switch, and read back as written.
TEST_F(SettingsTest, OwnKeysAreWrittenOnceUsedAndReadBack) {
    const std::string closeKeys =
        test::newFileLines({"[ProgrammIntern]", "Firstrun=0", "[Charcount]", "Chars=0",
                            "[AnarchyOnline]", "Orgsteuer=0", "Verzeichnis=/ao/"});
    OwnSettings exported;
    exported.exportFolder = "/home/a/Tabellen";
    OwnSettings moved;
    // A place holds x, y, width, height and whether the window is maximised; it is written as
    // Fenster=x,y,width,height plus Maximiert as 0 or 1, and a negative x is kept.
    moved.window = WindowPlace{-20, 30, 800, 600, false};
    OwnSettings all;
    all.liveRefresh = false;
    all.keepHistory = false;
    all.window = WindowPlace{4, 27, 576, 520, true};
    all.shownEntry = "Char2345678";
    // The last case shows the order of the [Ledgerwick] keys: Aktualisieren, Verlauf, Fenster,
    // Maximiert, Auswahl.
    const struct Case {
        const char* name;
        OwnSettings own;
        std::string after;
    } cases[] = {
        {"none used: the keys the file always had", {}, closeKeys},
        {"an export", exported,
         closeKeys + test::newFileLines({"[Ledgerwick]", "Exportordner=/home/a/Tabellen"})},
        {"a moved window", moved,
         closeKeys + test::newFileLines({"[Ledgerwick]", "Fenster=-20,30,800,600", "Maximiert=0"})},
        {"a maximised window, an entry shown, refresh and history off", all,
         closeKeys +
             test::newFileLines({"[Ledgerwick]", "Aktualisieren=0", "Verlauf=0",
                                 "Fenster=4,27,576,520", "Maximiert=1", "Auswahl=Char2345678"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs.files.erase(kPath);
        saveSettings(ini, {}, 0, 0, "/ao/", c.own);
        EXPECT_EQ(file(), c.after);
        EXPECT_EQ(readOwnSettings(ini.Read()), c.own);
    }

    // A place that cannot be used reads as none: the window opens as it first did.
    const char* const badPlaces[] = {"1,2,3",      "1,2,3,4,5", "a,2,3,4", "1,2,0,4",
                                     "1,2,300,-4", "",          ",,,",     "1;2;3;4"};
    for (const char* place : badPlaces) {
        SCOPED_TRACE(place);
        fs.files[kPath] = std::string("[Ledgerwick]\nFenster=") + place + "\nMaximiert=1\n";
        EXPECT_EQ(readOwnSettings(ini.Read()).window, std::nullopt);
    }
    // Blanks around the numbers and the line are dropped and the names match in any case, so this
    // place reads as 10, 20, 300 by 200, maximised.
    fs.files[kPath] = "[ledgerwick]\nfenster= 10, 20,300,200 \nmaximiert=1\nauswahl=Alle\n";
    const OwnSettings own = readOwnSettings(ini.Read());
    EXPECT_EQ(own.window, (WindowPlace{10, 20, 300, 200, true}));
    EXPECT_EQ(own.shownEntry, "Alle");
}

}  // namespace
}  // namespace lw
