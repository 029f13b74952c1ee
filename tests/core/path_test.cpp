/*
 * Tests the path helpers that turn backslashes into the platform separator, read path bytes as
 * text for wide system calls, tell a top folder that has no folder above it, and take the folder
 * of a picked file. Each test is a short table or list of expectations, written with kSep or an
 * explicit separator so that it holds on any platform.
 */
#include "core/path.h"

#include <string>

#include <gtest/gtest.h>

namespace lw {
namespace {

TEST(NativePath, EveryBackslashBecomesTheSeparator) {
    // The expected text is built from kSep, so this passes where the separator is a slash and
    // where it is a backslash; doubled and trailing backslashes are each kept, one separator for
    // one backslash, and none are collapsed.
    const std::string expected = std::string("a") + kSep + "b" + kSep + kSep + "c" + kSep;
    EXPECT_EQ(nativePath("a\\b\\\\c\\"), expected);
    EXPECT_EQ(nativePath("plain"), "plain");
    EXPECT_EQ(nativePath(""), "");
}

// A path's text for the system's wide calls: UTF-8 where its bytes are, else Windows-1252.
TEST(WidePath, ReadsUtf8ElseWindows1252) {
    const struct Case {
        const char* name;
        std::string path;
        std::u16string text;
    } cases[] = {
        {"ASCII", "C:\\Games\\AO\\", u"C:\\Games\\AO\\"},
        {"UTF-8", "C:\\M\xC3\xBCller\\\xE2\x82\xAC", u"C:\\M\u00FCller\\\u20AC"},
        {"a character beyond 16 bits", "\xF0\x9F\x98\x80", u"\U0001F600"},
        {"Windows-1252", "C:\\M\xFCller\\\x80", u"C:\\M\u00FCller\\\u20AC"},
        {"its unassigned bytes as C1 controls", "\x81\x8D\x8F\x90\x9D\x9F",
         u"\u0081\u008D\u008F\u0090\u009D\u0178"},
        {"empty", "", u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(widePath(c.path), c.text);
    }
}

// An empty path and a bare drive are top folders; a folder below a drive, a rooted POSIX folder
// and a relative name all have a folder above them.
TEST(IsTopFolder, TheRootAndDrivesHaveNoFolderAbove) {
    EXPECT_TRUE(isTopFolder(""));
    EXPECT_TRUE(isTopFolder("C:"));
    EXPECT_FALSE(isTopFolder("C:\\Games"));
    EXPECT_FALSE(isTopFolder("/home"));
    EXPECT_FALSE(isTopFolder("Prefs"));
}

TEST(PickedFileDirectory, FolderOfThePickWithOneSeparatorAppended) {
    struct Case {
        const char* name;
        const char* picked;
        char sep;
        const char* directory;
    };
    // The separator is passed in, not taken from the platform, so both the Windows and POSIX rules
    // are checked on every build; a colon further in than the drive is an ordinary character, and
    // under '/' a backslash is an ordinary character too, so the whole pick is then a file name
    // and only the separator comes back.
    const Case cases[] = {
        {"windows folder", "C:\\Games\\AO\\Anarchy.exe", '\\', "C:\\Games\\AO\\"},
        {"drive top keeps its separator", "D:\\Anarchy.exe", '\\', "D:\\\\"},
        {"lower-case drive", "d:\\Anarchy.exe", '\\', "d:\\\\"},
        {"colon deeper is no drive", "C:\\a:\\Anarchy.exe", '\\', "C:\\a:\\"},
        {"posix folder", "/home/u/AO/Anarchy.exe", '/', "/home/u/AO/"},
        {"posix root", "/Anarchy.exe", '/', "/"},
        {"posix colon is no drive", "/a:/Anarchy.exe", '/', "/a:/"},
        {"no separator", "Anarchy.exe", '/', "/"},
        {"other platform's separator is a plain character", "C:\\AO\\Anarchy.exe", '/', "/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(pickedFileDirectory(c.picked, c.sep), c.directory);
    }
}

}  // namespace
}  // namespace lw
