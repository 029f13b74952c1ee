// Where the settings file lives: beside the executable wherever that folder can be written and
// holds no install mark, else in the per-user folder, seeded from the file beside the executable.
// The folder is made unwritable with the immutable flag, which stops root as well (CI runs as
// root); those tests are skipped where the file system does not have the flag.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>

#include "core/ini_file.h"
#include "core/settings.h"
#include "core/settings_location.h"
#include "support/temp_dir.h"

#ifndef _WIN32
#include "support/immutable.h"
#endif

namespace lw {
namespace {

namespace stdfs = std::filesystem;

std::set<std::string> namesIn(const stdfs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : stdfs::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

Environment environment(std::map<std::string, std::string> variables) {
    return [variables = std::move(variables)](const char* name) -> std::optional<std::string> {
        const auto it = variables.find(name);
        if (it == variables.end()) {
            return std::nullopt;
        }
        return it->second;
    };
}

struct FolderCase {
    const char* name;
    std::map<std::string, std::string> variables;
    std::string folder;
};

void expectFolders(std::span<const FolderCase> cases) {
    for (const FolderCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(userSettingsFolder(environment(c.variables)), c.folder);
    }
}

#ifdef _WIN32
TEST(UserSettingsFolder, IsLedgerwickInAppData_OnWindows) {
    const FolderCase cases[] = {
        {"roaming application data",
         {{"APPDATA", R"(C:\Users\Anna\AppData\Roaming)"}},
         R"(C:\Users\Anna\AppData\Roaming\Ledgerwick)"},
        {"separator at the end", {{"APPDATA", R"(D:\Profile\)"}}, R"(D:\Profile\Ledgerwick)"},
        {"a drive's root", {{"APPDATA", R"(E:\)"}}, R"(E:\Ledgerwick)"},
        {"not set", {{"USERPROFILE", R"(C:\Users\Anna)"}}, ""},
        {"empty", {{"APPDATA", ""}}, ""},
    };
    expectFolders(cases);
}
#else
TEST(UserSettingsFolder, IsLedgerwickInTheXdgConfigFolder_OnPosix) {
    const FolderCase cases[] = {
        {"XDG_CONFIG_HOME",
         {{"XDG_CONFIG_HOME", "/home/anna/cfg"}, {"HOME", "/home/anna"}},
         "/home/anna/cfg/Ledgerwick"},
        {"separators at its end", {{"XDG_CONFIG_HOME", "/cfg//"}}, "/cfg/Ledgerwick"},
        {"the root", {{"XDG_CONFIG_HOME", "/"}}, "/Ledgerwick"},
        {"unset: HOME's .config", {{"HOME", "/home/anna"}}, "/home/anna/.config/Ledgerwick"},
        {"empty: HOME's .config",
         {{"XDG_CONFIG_HOME", ""}, {"HOME", "/home/anna/"}},
         "/home/anna/.config/Ledgerwick"},
        {"relative, so ignored",
         {{"XDG_CONFIG_HOME", "cfg"}, {"HOME", "/home/anna"}},
         "/home/anna/.config/Ledgerwick"},
        {"HOME is the root", {{"HOME", "/"}}, "/.config/Ledgerwick"},
        {"neither set", {}, ""},
        {"HOME empty", {{"HOME", ""}}, ""},
    };
    expectFolders(cases);
}
#endif

const std::string kStored = "[ProgrammIntern]\nFirstrun=0\n[AnarchyOnline]\nOrgsteuer=12\n";

class SettingsLocation : public ::testing::Test {
  protected:
    test::TempDir dir;
    stdfs::path exe = dir.mkdir("Programs/Ledgerwick");
    // Two levels that do not exist yet, as on a new account.
    stdfs::path user = dir.path() / "home" / ".config" / "Ledgerwick";

    std::string choose() const { return settingsFolder(exe.string(), user.string()); }
};

TEST_F(SettingsLocation, WritableProgramFolderKeepsTheFileBesideTheExecutable) {
    for (const bool withFile : {false, true}) {
        SCOPED_TRACE(withFile ? "a settings file there" : "no settings file yet");
        if (withFile) {
            dir.write("Programs/Ledgerwick/LedgerwickCfg.ini", kStored);
        }
        const std::set<std::string> before = namesIn(exe);
        EXPECT_EQ(choose(), exe.string());
        EXPECT_EQ(namesIn(exe), before) << "the test file is removed again";
        EXPECT_FALSE(stdfs::exists(dir.path() / "home")) << "no per-user folder is made";
    }
}

TEST_F(SettingsLocation, WithoutAPerUserFolderTheProgramFolderStays) {
    EXPECT_EQ(settingsFolder(exe.string(), ""), exe.string());
    dir.write("Programs/Ledgerwick/ledgerwick.installed");
    EXPECT_EQ(settingsFolder(exe.string(), ""), exe.string()) << "installed, but no APPDATA";
}

// The setup program marks the folder it installs into, which may be the user's own and so
// writable: the settings go per user all the same, where an update or an uninstall of the
// program's files leaves them be.
TEST_F(SettingsLocation, InstallMarkSendsTheSettingsPerUserFromAWritableFolder) {
    struct Case {
        const char* name;
        const char* mark;  // made as a file, or as a folder when it ends in "/"
        bool installed;
    };
    const Case cases[] = {
        {"the mark", "ledgerwick.installed", true},
        {"the mark in other letter case", "Ledgerwick.INSTALLED", true},
        {"a folder of the mark's name", "ledgerwick.installed/", false},
        {"a name close to it", "ledgerwick.installed.txt", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir fresh;
        const stdfs::path program = fresh.mkdir("Programs/Ledgerwick");
        const stdfs::path perUser = fresh.path() / "AppData" / "Ledgerwick";
        const std::string mark = c.mark;
        if (mark.ends_with('/')) {
            fresh.mkdir("Programs/Ledgerwick/" + mark);
        } else {
            fresh.write("Programs/Ledgerwick/" + mark, "installed by the setup program\n");
        }
        fresh.write("Programs/Ledgerwick/LedgerwickCfg.ini", kStored);
        EXPECT_EQ(isInstalled(program.string()), c.installed);
        const std::string chosen = settingsFolder(program.string(), perUser.string());
        if (c.installed) {
            EXPECT_EQ(chosen, perUser.string());
            EXPECT_EQ(fresh.read("AppData/Ledgerwick/LedgerwickCfg.ini"), kStored)
                << "seeded from the file beside the executable";
        } else {
            EXPECT_EQ(chosen, program.string());
            EXPECT_FALSE(stdfs::exists(fresh.path() / "AppData"));
        }
        EXPECT_EQ(fresh.read("Programs/Ledgerwick/LedgerwickCfg.ini"), kStored);
    }
}

// An update installs over the program's files; the per-user file is the user's and stays.
TEST_F(SettingsLocation, InstalledProgramKeepsItsPerUserFile) {
    const std::string own = "[AnarchyOnline]\nOrgsteuer=30\n";
    dir.write("Programs/Ledgerwick/ledgerwick.installed");
    dir.write("Programs/Ledgerwick/LedgerwickCfg.ini", kStored);
    dir.write("home/.config/Ledgerwick/LedgerwickCfg.ini", own);
    ASSERT_EQ(choose(), user.string());
    EXPECT_EQ(dir.read("home/.config/Ledgerwick/LedgerwickCfg.ini"), own);
    EXPECT_EQ(namesIn(user), std::set<std::string>{"LedgerwickCfg.ini"});
}

#ifndef _WIN32
TEST_F(SettingsLocation, UnwritableProgramFolderMovesToTheSeededPerUserFolder_OnPosix) {
    dir.write("Programs/Ledgerwick/LedgerwickCfg.ini", kStored);
    const test::Immutable locked(exe);
    if (!locked.set()) {
        GTEST_SKIP() << "the file system here has no immutable flag";
    }
    ASSERT_EQ(choose(), user.string());
    EXPECT_EQ(dir.read("home/.config/Ledgerwick/LedgerwickCfg.ini"), kStored);
    EXPECT_EQ(dir.read("Programs/Ledgerwick/LedgerwickCfg.ini"), kStored);
    EXPECT_EQ(namesIn(exe), std::set<std::string>{"LedgerwickCfg.ini"});

    // The close that failed in the program's folder now reaches the file.
    TIniFile ini(settingsPath(user.string()));
    saveSettings(ini, {{"Anna", "Char1", "Acc1"}}, 1, 15, "/games/ao/");
    TIniFile again(settingsPath(user.string()));
    EXPECT_EQ(readOrgTax(again.Read()), 15);
    EXPECT_EQ(readGameDir(again.Read()), "/games/ao/");
}

TEST_F(SettingsLocation, PerUserFileWinsOverTheCopyBesideTheExecutable_OnPosix) {
    const std::string own = "[AnarchyOnline]\nOrgsteuer=30\n";
    dir.write("Programs/Ledgerwick/LedgerwickCfg.ini", kStored);
    dir.write("home/.config/Ledgerwick/LedgerwickCfg.ini", own);
    const test::Immutable locked(exe);
    if (!locked.set()) {
        GTEST_SKIP() << "the file system here has no immutable flag";
    }
    ASSERT_EQ(choose(), user.string());
    EXPECT_EQ(dir.read("home/.config/Ledgerwick/LedgerwickCfg.ini"), own);
}

// A per-user folder that cannot be made (XDG_CONFIG_HOME names a file) or written: the settings
// beside the executable are read, not taken for a first start. Without them, the per-user
// folder stays the place, which the error of the first write names.
TEST_F(SettingsLocation, UnusablePerUserFolderReadsTheFileBesideTheExecutable_OnPosix) {
    dir.write("config-file", "not a folder");
    const stdfs::path belowAFile = dir.path() / "config-file" / "Ledgerwick";
    const stdfs::path lockedUser = dir.mkdir("locked/Ledgerwick");
    for (const bool withFile : {true, false}) {
        SCOPED_TRACE(withFile ? "a settings file beside the executable" : "none there");
        if (withFile) {
            dir.write("Programs/Ledgerwick/LedgerwickCfg.ini", kStored);
        } else {
            stdfs::remove(exe / "LedgerwickCfg.ini");
        }
        const test::Immutable locked(exe);
        const test::Immutable lockedUserFolder(lockedUser);
        if (!locked.set() || !lockedUserFolder.set()) {
            GTEST_SKIP() << "the file system here has no immutable flag";
        }
        for (const stdfs::path& userFolder : {belowAFile, lockedUser}) {
            SCOPED_TRACE(userFolder.string());
            EXPECT_EQ(settingsFolder(exe.string(), userFolder.string()),
                      withFile ? exe.string() : userFolder.string());
        }
        EXPECT_TRUE(namesIn(lockedUser).empty());
    }
    EXPECT_EQ(namesIn(exe), std::set<std::string>{}) << "nothing left beside the executable";
}

TEST_F(SettingsLocation, UnwritableProgramFolderWithoutFileGivesAnEmptyPerUserFolder_OnPosix) {
    const test::Immutable locked(exe);
    if (!locked.set()) {
        GTEST_SKIP() << "the file system here has no immutable flag";
    }
    ASSERT_EQ(choose(), user.string());
    EXPECT_TRUE(stdfs::is_directory(user));
    EXPECT_TRUE(namesIn(user).empty()) << "a first start happens there";
}
#endif

}  // namespace
}  // namespace lw
