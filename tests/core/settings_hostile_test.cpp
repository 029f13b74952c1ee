// The settings file under a crash and under hostile sizes: a close killed at any moment leaves
// the old file or the new one, whole, and the next start removes what the kill left beside it;
// a file of 10,000 character sections and a value of a megabyte read as they should (their
// times are in bench/settings_bench.cpp).
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "core/error.h"
#include "core/ini_file.h"
#include "core/settings.h"
#include "support/temp_dir.h"

#ifndef _WIN32
#include "support/killed_child.h"
#endif

namespace lw {
namespace {

namespace stdfs = std::filesystem;

std::vector<TCharacter> roster(const std::string& prefix, int count) {
    std::vector<TCharacter> characters;
    for (int i = 0; i < count; ++i) {
        characters.push_back({prefix + " " + std::to_string(i), "Char" + std::to_string(i),
                              "acc" + std::to_string(i % 7)});
    }
    return characters;
}

class HostileSettings : public ::testing::Test {
  protected:
    test::TempDir dir;
    stdfs::path folder = dir.mkdir("App");
    std::string path = (folder / "LedgerwickCfg.ini").string();
    TIniFile ini{path};

    void write(std::string_view bytes) const { dir.write("App/LedgerwickCfg.ini", bytes); }
    std::string bytes() const { return dir.read("App/LedgerwickCfg.ini"); }
};

TEST_F(HostileSettings, StartRemovesTheLeftoversOfAKilledCloseAndNothingElse) {
    write("[ProgrammIntern]\nFirstrun=0\n");
    const std::set<std::string> kept = {
        "LedgerwickCfg.ini",
        "LedgerwickCfg.ini.bak",
        "LedgerwickCfg.ini.backup",
        "LedgerwickCfg.ini.a1B2c3",  // the name of a copy, or an old version's leftover
        "LedgerwickCfg.ini..tmp",
        "LedgerwickCfg.ini.12345678901.tmp",
        "LedgerwickCfg.ini.a-b.tmp",
        "Other.ini.a1B2c3.tmp",
        "LedgerwickCfg.ini.folder1.tmp",  // a folder
    };
    for (const std::string& name : kept) {
        if (name.find("folder") != std::string::npos) {
            dir.mkdir("App/" + name);
        } else if (name != "LedgerwickCfg.ini") {
            dir.write("App/" + name, "mine");
        }
    }
    for (const char* leftover : {"LedgerwickCfg.ini.a1B2c3.tmp", "ledgerwickcfg.INI.4711.TMP",
                                 "LedgerwickCfg.ini.Z.tmp"}) {
        dir.write(std::string("App/") + leftover, "[ProgrammIntern]\nFirst");
    }
    ini.RemoveStaleTemporaries();
    EXPECT_EQ(test::namesIn(folder), kept);
    EXPECT_EQ(bytes(), "[ProgrammIntern]\nFirstrun=0\n");
}

#ifndef _WIN32
// A child process runs the close of 3,000 characters and is killed after a random delay within
// the time a close takes; each time the file is the old one or the new one, byte for byte.
TEST_F(HostileSettings, CloseKilledAtAnyMomentLeavesTheOldOrTheNewFile) {
    const std::vector<TCharacter> oldRoster = roster("Old", 3000);
    const std::vector<TCharacter> newRoster = roster("New", 3000);
    saveSettings(ini, oldRoster, 3000, 5, "/old/");
    const std::string oldBytes = bytes();

    const auto started = std::chrono::steady_clock::now();
    saveSettings(ini, newRoster, 3000, 10, "/new/");
    const auto closeTime = std::chrono::steady_clock::now() - started;
    const std::string newBytes = bytes();
    ASSERT_NE(oldBytes, newBytes);

    std::mt19937 random(20240611);
    std::uniform_int_distribution<long long> delay(
        0, std::chrono::duration_cast<std::chrono::microseconds>(closeTime).count() * 3 / 2);
    int old = 0;
    int whole = 0;
    for (int attempt = 0; attempt < 30; ++attempt) {
        SCOPED_TRACE("attempt " + std::to_string(attempt));
        write(oldBytes);
        ASSERT_TRUE(test::runKilledAfter(
                        [&] {
                            saveSettings(ini, newRoster, 3000, 10, "/new/");
                            return true;
                        },
                        std::chrono::microseconds(delay(random)))
                        .has_value());

        const std::string after = bytes();
        EXPECT_TRUE(after == oldBytes || after == newBytes)
            << "a file of " << after.size() << " bytes, neither the old nor the new one";
        old += after == oldBytes ? 1 : 0;
        whole += after == newBytes ? 1 : 0;
        // What the kill left is a temporary file of the replace, which the next start removes.
        TIniFile(path).RemoveStaleTemporaries();
        EXPECT_EQ(test::namesIn(folder), std::set<std::string>{"LedgerwickCfg.ini"});
    }
    RecordProperty("old_files", old);
    RecordProperty("new_files", whole);
}
#endif  // _WIN32

// Every section is looked up in the one parse of the file.
TEST_F(HostileSettings, TenThousandCharacterSectionsLoadInOrder) {
    const std::vector<TCharacter> characters = roster("Trader", 10'000);
    saveSettings(ini, characters, 10'000, 10, "/ao/");
    std::vector<TCharacter> loaded;
    std::int32_t count = 0;
    loadRoster(ini.Read(), loaded, count);
    EXPECT_EQ(count, 10'000);
    EXPECT_EQ(loaded, characters);
}

// A megabyte of a rate that is no integer: the error quotes its start only.
TEST_F(HostileSettings, HugeBadValueGivesAShortError) {
    for (const char* section : {"AnarchyOnline", "Charcount"}) {
        SCOPED_TRACE(section);
        const std::string value(1 << 20, '9');
        write(std::string("[") + section + "]\r\nOrgSteuer=" + value + "x\r\nChars=" + value +
              "x\r\n");
        const IniDocument settings = ini.Read();
        try {
            if (std::string_view(section) == "Charcount") {
                std::vector<TCharacter> loaded;
                std::int32_t count = 0;
                loadRoster(settings, loaded, count);
            } else {
                readOrgTax(settings);
            }
            ADD_FAILURE() << "no error";
        } catch (const Error& e) {
            EXPECT_EQ(e.what(),
                      "'" + std::string(200, '9') + "\xE2\x80\xA6' is not a valid integer value");
        }
    }
}

}  // namespace
}  // namespace lw
