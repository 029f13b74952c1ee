/*
 * Tests TIniFile over an in-memory file system. Read returns an IniDocument of the file as it is
 * at that moment. WriteString and Update start from the current file, edit a document and replace
 * the file in a single write. The tests check that defaults apply only to missing keys, that a
 * first write creates the file with the platform line end, and that a write which changes nothing,
 * fails or holds a line break leaves the file as it was. They also check that an unreadable file
 * is never replaced, and that readBool takes values as integers.
 */
#include "core/ini_file.h"

#include <gtest/gtest.h>

#include <string>

#include "core/ini_document.h"

#include "core/error.h"
#include "support/memory_file_system.h"
#include "support/text_lines.h"

namespace lw {
namespace {

const std::string kPath = "/cfg/LedgerwickCfg.ini";

// Each test gets an empty file system and a TIniFile bound to kPath on it.
class IniFileTest : public ::testing::Test {
  protected:
    test::MemoryFileSystem fs;
    TIniFile ini{kPath, fs};
};

TEST_F(IniFileTest, MissingFileReadsDefaultsWithoutTrailingBlanks) {
    const IniDocument settings = ini.Read();
    // Defaults lose their trailing blanks but keep leading ones, so "   " becomes empty.
    EXPECT_EQ(settings.readString("s", "k", "one two  \t"), "one two");
    EXPECT_EQ(settings.readString("s", "k", "  lead"), "  lead");
    EXPECT_EQ(settings.readString("s", "k", "   "), "");
    EXPECT_TRUE(settings.readBool("s", "k", true));
    EXPECT_FALSE(settings.readBool("s", "k", false));
    // Reading a missing file never creates it.
    EXPECT_TRUE(fs.files.empty());
}

TEST_F(IniFileTest, EmptyValueIsNoDefault) {
    fs.files[kPath] = "[s]\nk=\n";
    // A key that exists with an empty value wins over the default.
    EXPECT_EQ(ini.Read().readString("s", "k", "dflt"), "");
    EXPECT_EQ(ini.Read().readString("s", "other", "dflt"), "dflt");
}

// A sequence reads the file once: its document stays as the file was then, and the next read
// sees the file as it is now.
TEST_F(IniFileTest, EachReadTakesTheFileAsItIsThen) {
    fs.files[kPath] = "[s]\nk=1\n";
    const IniDocument first = ini.Read();
    fs.files[kPath] = "[s]\nk=2\n";
    EXPECT_EQ(first.readString("s", "k", ""), "1");
    EXPECT_EQ(ini.Read().readString("s", "k", ""), "2");
    fs.files.erase(kPath);
    EXPECT_EQ(ini.Read().readString("s", "k", "gone"), "gone");
}

// With no file to take a line end from, newFileLines builds the expected text with the platform's
// line end.
TEST_F(IniFileTest, FirstWriteCreatesTheFileWithThePlatformLineEnd) {
    ini.WriteString("App", "key", "");
    EXPECT_EQ(fs.files.at(kPath), test::newFileLines({"[App]", "key="}));
    // The second write starts from the created file, so it keeps that line end. writeBool stores 1
    // and 0.
    ini.Update([](IniDocument& settings) {
        settings.writeBool("App", "flag", true);
        settings.writeBool("App", "off", false);
    });
    EXPECT_EQ(fs.files.at(kPath), test::newFileLines({"[App]", "key=", "flag=1", "off=0"}));
}

// Any number of keys reach the file in one replace, which starts from the file as it is then;
// the document returned is what the file now holds.
TEST_F(IniFileTest, UpdateReplacesTheFileOnce) {
    fs.files[kPath] = "[s]\r\nk=old\r\n";
    const IniDocument written = ini.Update([](IniDocument& settings) {
        for (int n = 1; n <= 100; ++n) {
            settings.write("Char" + std::to_string(n), "Chars", std::to_string(n));
        }
        settings.write("s", "k", "new");
    });
    // fs.writes counts replaces: 101 edits still reach the file once.
    EXPECT_EQ(fs.writes, 1);
    EXPECT_EQ(written.bytes(), fs.files.at(kPath));
    // The existing key changes in place, and the new sections follow it in the order they were
    // written.
    EXPECT_TRUE(fs.files.at(kPath).starts_with("[s]\r\nk=new\r\n[Char1]\r\nChars=1\r\n"));
    EXPECT_EQ(ini.Read().readString("Char100", "Chars", ""), "100");
}

TEST_F(IniFileTest, WriteKeepsTheFileLineEndAndOtherBytes) {
    fs.files[kPath] = "; mine\r\n[s]\r\nk=old\r\n\r\n[t]\r\n";
    ini.WriteString("S", "K", "new");
    ini.WriteString("t", "x", "1");
    EXPECT_EQ(fs.files.at(kPath), "; mine\r\n[s]\r\nk=new\r\n\r\n[t]\r\nx=1\r\n");
}

TEST_F(IniFileTest, WriteThatChangesNothingLeavesTheFileAlone) {
    fs.files[kPath] = "[s]\nk=v\n";
    // failFromWrite = 1 makes the first write fail, so the call would throw if it tried to write.
    fs.failFromWrite = 1;
    ini.WriteString("s", "k", "v");
    EXPECT_EQ(fs.writes, 0);
}

TEST_F(IniFileTest, FailedWriteRaisesAndChangesNothing) {
    const std::string before = "[s]\nk=old\n";
    fs.files[kPath] = before;
    fs.failFromWrite = 1;
    try {
        ini.WriteString("s", "k", "new");
        FAIL() << "the failed write raised nothing";
    } catch (const Error& e) {
        // The Error names the file that could not be written.
        EXPECT_STREQ(e.what(), ("Unable to write to " + kPath).c_str());
    }
    EXPECT_EQ(fs.files.at(kPath), before);
}

TEST_F(IniFileTest, FailedFirstWriteCreatesNoFile) {
    // A failed first write leaves no partial file behind.
    fs.failFromWrite = 1;
    EXPECT_THROW(ini.WriteString("s", "k", "1"), Error);
    EXPECT_TRUE(fs.files.empty());
}

TEST_F(IniFileTest, UnreadableFileIsNotReplaced) {
    const std::string before = "[s]\nk=precious\n";
    fs.files[kPath] = before;
    fs.unreadable.insert(kPath);
    EXPECT_EQ(ini.Read().readString("s", "k", "dflt"), "dflt");
    // Writing after a failed read throws instead of treating the file as missing and replacing it
    // with only the new key.
    EXPECT_THROW(ini.WriteString("s", "other", "v"), Error);
    EXPECT_EQ(fs.files.at(kPath), before);
    EXPECT_EQ(fs.writes, 0);
}

// A line break anywhere in the edit writes none of it; the message says which file could not
// be written and why.
TEST_F(IniFileTest, LineBreakInAnEditWritesNothing) {
    const std::string before = "[Charcount]\r\nChars=1\r\n[Char1]\r\nChars=A,acc,\r\n";
    fs.files[kPath] = before;
    try {
        ini.Update([](IniDocument& settings) {
            settings.write("Charcount", "Chars", "2");
            // This value carries a header and a key. Because of it, the Charcount write before it
            // and the Orgsteuer write after it are not saved either.
            settings.write("Char2", "Chars", "B,acc,Bob\r\n[Charcount]\r\nChars=0");
            settings.write("AnarchyOnline", "Orgsteuer", "10");
        });
        FAIL() << "the line break was written";
    } catch (const Error& e) {
        // The file's message is the path prefix followed by IniDocument's own reason.
        EXPECT_STREQ(e.what(), ("Unable to write to " + kPath +
                                ": the value of Chars in [Char2] holds a line break")
                                   .c_str());
    }
    EXPECT_EQ(fs.files.at(kPath), before);
    EXPECT_EQ(fs.writes, 0);
}

TEST_F(IniFileTest, ReadBoolTakesTheValueAsAnInteger) {
    struct Case {
        const char* name;
        const char* file;  // nullptr: no file
        bool defaultValue;
        bool read;
    };
    // "0x10" and "$0" are both taken as integers. 4294967296 is no integer in range, so the
    // default stays. Any nonzero integer is true.
    const Case cases[] = {
        {"one", "[s]\nk=1\n", false, true},
        {"two is true", "[s]\nk=2\n", false, true},
        {"negative is true", "[s]\nk=-1\n", false, true},
        {"hex is an integer", "[s]\nk=0x10\n", false, true},
        {"blanks dropped first", "[s]\nk= 1 \n", false, true},
        {"zero", "[s]\nk=0\n", true, false},
        {"hex zero", "[s]\nk=$0\n", true, false},
        {"no integer, default true", "[s]\nk=abc\n", true, true},
        {"no integer, default false", "[s]\nk=abc\n", false, false},
        {"text is no true", "[s]\nk=true\n", false, false},
        {"out of range is no integer", "[s]\nk=4294967296\n", true, true},
        {"empty, default true", "[s]\nk=\n", true, true},
        {"empty, default false", "[s]\nk=\n", false, false},
        {"missing key", "[s]\n", true, true},
        {"missing file", nullptr, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing the files first means a case without a file really reads a missing one.
        fs.files.clear();
        if (c.file) {
            fs.files[kPath] = c.file;
        }
        EXPECT_EQ(ini.Read().readBool("s", "k", c.defaultValue), c.read);
    }
}

}  // namespace
}  // namespace lw
