/*
 * Tests IniDocument, which parses INI text into an index that read and sections answer from, and
 * whose write edits the bytes in place while keeping that index current. The read cases pin the
 * lookup rules: case folding only for ASCII letters, trimming of blanks and of one matching pair
 * of quotes, the first section and first key of a name winning, and CR, LF or CR LF as line ends.
 * The write cases fix where a new key or section lands and which line end it gets. They are reused
 * to check that written values read back both from the live document and from its bytes parsed
 * again. Further tests compare a long series of writes against the key-by-key writer in
 * test::perkey, and check that UTF-16 files are written back in their own byte order.
 */
#include "core/ini_document.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/error.h"
#include "core/text_encoding.h"
#include "support/per_key_ini.h"

namespace lw {
namespace {

// Each case names the rule it shows. A value of nullopt means read must find no key at all, which
// differs from finding a key whose value is empty.
TEST(IniRead, FollowsTheProfileReadingRules) {
    struct Case {
        const char* name;
        std::string_view text;
        std::string_view section;
        std::string_view key;
        std::optional<std::string_view> value;
    };
    // Some traces: in "quotes after the blanks are dropped" the value is trimmed to the quoted
    // text first, then its outer pair is removed, leaving " v ". In "header name up to the last
    // bracket", "[a]b]" takes everything between the first and the last bracket. In "CR alone",
    // each lone CR ends a line, so m is found on a line of its own.
    const Case cases[] = {
        {"names ignore case", "[Section1]\nName1=val1\n", "section1", "NAME1", "val1"},
        {"stored names in another case", "[anarchyonline]\nORGSTEUER=25\n", "AnarchyOnline",
         "OrgSteuer", "25"},
        {"case only for ASCII letters", "[\xC4]\nk=1\n", "\xE4", "k", std::nullopt},
        {"blanks in a header", "[ sec ]\nk=v\n", "sec", "k", "v"},
        {"blanks inside a header name stay", "[my sec]\nk=v\n", "my sec", "k", "v"},
        {"blanks around a key", "[s]\n  k \t= v\n", "s", "k", "v"},
        {"value after the first equals sign", "[s]\nk=a=b\n", "s", "k", "a=b"},
        {"blanks around the value", "[s]\nk=  v x  \n", "s", "k", "v x"},
        {"tab, VT and FF are blanks", "[s]\nk=\t\v\fv\f\v\t\n", "s", "k", "v"},
        {"double quotes", "[s]\nk=\"val2\"\n", "s", "k", "val2"},
        {"single quotes", "[s]\nk='v'\n", "s", "k", "v"},
        {"quotes after the blanks are dropped", "[s]\nk= \" v \" \n", "s", "k", " v "},
        {"empty quotes", "[s]\nk=\"\"\n", "s", "k", ""},
        {"quote at one end", "[s]\nk=\"v\n", "s", "k", "\"v"},
        {"different quotes", "[s]\nk=\"v'\n", "s", "k", "\"v'"},
        {"a lone quote", "[s]\nk=\"\n", "s", "k", "\""},
        {"no inline comment", "[s]\nk=v ;c\n", "s", "k", "v ;c"},
        {"empty value", "[s]\nk=\n", "s", "k", ""},
        {"blank value", "[s]\nk=   \n", "s", "k", ""},
        {"line without equals sign", "[s]\nk\n", "s", "k", std::nullopt},
        {"first key wins", "[s]\nk=1\nk=2\n", "s", "k", "1"},
        {"only the first section of a name", "[s]\na=1\n[S]\nb=2\n", "s", "b", std::nullopt},
        {"first section's key", "[s]\na=1\n[S]\na=2\n", "s", "a", "1"},
        {"comment line", "[s]\n;k=1\n", "s", "k", std::nullopt},
        {"indented comment line", "[s]\n  ;k=1\n", "s", "k", std::nullopt},
        {"hash means nothing", "[s]\n#k=2\n", "s", "#k", "2"},
        {"before the first header", "k=1\n[s]\n", "s", "k", std::nullopt},
        {"key of another section", "[a]\nk=1\n[b]\n", "b", "k", std::nullopt},
        {"missing section", "[a]\nk=1\n", "b", "k", std::nullopt},
        {"header name up to the last bracket", "[a]b]\nk=1\n", "a]b", "k", "1"},
        {"text after the header ignored", "[s] ;note\nk=1\n", "s", "k", "1"},
        {"indented header", "  [s]\nk=1\n", "s", "k", "1"},
        {"no closing bracket, no header", "[s\nk=1\n", "s", "k", std::nullopt},
        {"such a line keeps the section going", "[s]\n[t\nk=1\n", "s", "k", "1"},
        {"blank lines between", "[s]\n\n\n\nk=1\n", "s", "k", "1"},
        {"CR LF", "[s]\r\nk=1\r\nm=2\r\n", "s", "k", "1"},
        {"CR alone", "[s]\rk=1\rm=2\r", "s", "m", "2"},
        {"mixed line ends", "[a]\r\nx=1\n[s]\rk=3", "s", "k", "3"},
        {"last line without a break", "[s]\nk=1", "s", "k", "1"},
        {"byte order mark", "\xEF\xBB\xBF[s]\nk=1\n", "s", "k", "1"},
        {"byte order mark only at the start", "[a]\n\xEF\xBB\xBF[s]\nk=1\n", "s", "k",
         std::nullopt},
        {"empty text", "", "s", "k", std::nullopt},
    };
    // Each case parses a fresh document, so no index state carries from one case to the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IniDocument(c.text).read(c.section, c.key), c.value);
    }
}

// A 5000-byte value must come back whole, so neither lines nor values are cut at any length up to
// that size.
TEST(IniRead, KeepsLongValuesWhole) {
    const std::string value(5000, 'x');
    EXPECT_EQ(IniDocument("[s]\nk=" + value + "\n").read("s", "k"), value);
}

TEST(IniSections, ListsTheHeadersThatReadingReadsFrom) {
    // Only some of these lines are headers. "k=[b]" is a key line and ";[d]" is a comment. "[e"
    // has no closing bracket. "[ c ] ;x" trims to "c", "[f]g]" runs to its last bracket, "[]"
    // gives an empty name, and the byte order mark is not part of "a".
    const IniDocument document("\xEF\xBB\xBF[a]\nk=[b]\n  [ c ] ;x\n;[d]\n[e\n[f]g]\r[A]\r\n[]\n");
    // Sections come in file order, and "a" and "A" are both listed even though read treats them as
    // one name.
    EXPECT_EQ(document.sections(), (std::vector<std::string>{"a", "c", "f]g", "A", ""}));
    // A text with no header lists no sections, even though it holds a key line.
    EXPECT_TRUE(IniDocument("k=1\n").sections().empty());
}

// One write and its exact result. The newline is the line end the document is built with. The
// cases show it is used only when the text has no line end of its own: "the file's CR" writes CR
// even with the default LF.
struct WriteCase {
    const char* name;
    std::string_view before;
    std::string_view section;
    std::string_view key;
    std::string_view value;
    std::string_view after;
    std::string_view newline = "\n";
};

// A missing key goes right after its section's last key line, before any trailing blank or comment
// lines. A missing section is appended at the end, with a line break added first if the text lacks
// one. An existing key keeps its spelling and the blanks before its equals sign. Its whole old
// value, quotes included, is replaced by the new value byte for byte.
const WriteCase kWriteCases[] = {
    {"new text", "", "App", "key", "", "[App]\nkey=\n"},
    {"new text with the given line end", "", "App", "key", "v", "[App]\r\nkey=v\r\n", "\r\n"},
    {"existing key keeps place and spelling", "[s]\nKey=old\nz=9\n", "S", "KEY", "new",
     "[s]\nKey=new\nz=9\n"},
    {"existing key with blanks before the equals sign", "[s]\n  k = old \nx=1\n", "s", "k", "new",
     "[s]\n  k =new\nx=1\n"},
    {"value written exactly as given", "[s]\nk=1\n", "s", "k", " v ;x ", "[s]\nk= v ;x \n"},
    {"quoted value replaced", "[s]\nk=\"old\"\n", "s", "k", "new", "[s]\nk=new\n"},
    {"missing key after the section's last key line", "[s]\nn1=v1\n\n;c\n[t]\nx=1\n", "s", "n5",
     "v5", "[s]\nn1=v1\nn5=v5\n\n;c\n[t]\nx=1\n"},
    {"a line without equals sign is no key line", "[s]\na=1\njunk\n", "s", "b", "2",
     "[s]\na=1\nb=2\njunk\n"},
    {"a commented key is no key", "[s]\n;k=1\n", "s", "k", "2", "[s]\nk=2\n;k=1\n"},
    {"section without keys", "[s]\n\n[t]\n", "s", "k", "v", "[s]\nk=v\n\n[t]\n"},
    {"section's key line ends the text", "[a]\nx=1", "a", "k", "v", "[a]\nx=1\nk=v"},
    {"header ends the text", "[a]", "a", "k", "v", "[a]\r\nk=v", "\r\n"},
    {"missing section, no final break", "[a]\nx=1", "b", "k", "v", "[a]\nx=1\n[b]\nk=v\n"},
    {"missing section, final break", "[a]\nx=1\n", "b", "k", "v", "[a]\nx=1\n[b]\nk=v\n"},
    {"missing section after blank and comment lines", "[a]\nx=1\n\n;end\n", "b", "k", "v",
     "[a]\nx=1\n\n;end\n[b]\nk=v\n"},
    {"the file's CR LF", "[a]\r\nx=1\r\n", "a", "k", "v", "[a]\r\nx=1\r\nk=v\r\n"},
    {"the file's CR", "[a]\rx=1\r", "b", "k", "v", "[a]\rx=1\r[b]\rk=v\r"},
    {"the first line end of a mixed file", "[a]\r\nx=1\n", "a", "k", "v", "[a]\r\nx=1\nk=v\r\n"},
    {"first of two sections", "[s]\na=1\n[S]\nb=2\n", "s", "b", "3", "[s]\na=1\nb=3\n[S]\nb=2\n"},
    {"first of two keys", "[s]\nk=1\nk=2\n", "s", "k", "3", "[s]\nk=3\nk=2\n"},
    {"text before the first header", "k=1\n; top\n[s]\n", "s", "k", "2", "k=1\n; top\n[s]\nk=2\n"},
    {"byte order mark kept", "\xEF\xBB\xBF[s]\nk=1\n", "s", "k", "2", "\xEF\xBB\xBF[s]\nk=2\n"},
    {"byte order mark only", "\xEF\xBB\xBF", "s", "k", "v", "\xEF\xBB\xBF[s]\nk=v\n"},
    {"other bytes stay", "x\t=\"1\" \r\n[s]\r\n;c\r\n\r\nk=old\r\n#h\r\n[t]\r\n", "s", "k", "new",
     "x\t=\"1\" \r\n[s]\r\n;c\r\n\r\nk=new\r\n#h\r\n[t]\r\n"},
};

TEST(IniWrite, ChangesOnlyWhatTheWriteNeeds) {
    for (const WriteCase& c : kWriteCases) {
        SCOPED_TRACE(c.name);
        // The document is built with the case's newline, so cases that start from text without a
        // line end get the one the case expects.
        IniDocument document(c.before, c.newline);
        document.write(c.section, c.key, c.value);
        EXPECT_EQ(document.bytes(), c.after);
    }
}

// From the document just written, whose index the write kept up to date, and from its bytes
// parsed afresh.
TEST(IniWrite, WrittenValuesReadBack) {
    // The same cases are written with "value" in place of their own values. This checks that every
    // placement rule above also leaves a key that reads back.
    for (const WriteCase& c : kWriteCases) {
        SCOPED_TRACE(c.name);
        IniDocument document(c.before, c.newline);
        document.write(c.section, c.key, "value");
        // This read goes through the index the write updated in place.
        EXPECT_EQ(document.read(c.section, c.key), "value");
        // This read parses the written bytes from scratch. An index that drifted from the bytes
        // would fail one of the two reads.
        EXPECT_EQ(IniDocument(document.bytes()).read(c.section, c.key), "value");
    }
}

// A line break in a name or value would end the line, and the rest would be read as lines of
// their own: a pasted name could add sections and keys.
TEST(IniWrite, RefusesALineBreakAndChangesNothing) {
    // The message is the exact Error text expected for each refused write.
    struct Case {
        const char* name;
        std::string_view section;
        std::string_view key;
        std::string_view value;
        const char* message;
    };
    // In the first case, the CR LF followed by "[Charcount]" would, if written, start a header
    // line and set Chars again under it.
    const Case cases[] = {
        {"CR LF in a value", "Char1", "Chars", "Char1,acc,Bob\r\n[Charcount]\r\nChars=0",
         "the value of Chars in [Char1] holds a line break"},
        {"LF in a value", "s", "k", "a\nb", "the value of k in [s] holds a line break"},
        {"CR in a value", "s", "k", "a\rb", "the value of k in [s] holds a line break"},
        {"line break at a value's end", "s", "k", "v\n",
         "the value of k in [s] holds a line break"},
        {"in a key", "s", "k\n", "v", "a key name in [s] holds a line break"},
        {"in a section", "s\r\n[t]", "k", "v", "a section name holds a line break"},
    };
    const std::string before = "[s]\r\nk=old\r\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IniDocument document(before);
        // Each case uses a fresh document built from the same bytes, so a refusal is checked
        // against an untouched start.
        try {
            document.write(c.section, c.key, c.value);
            // Reaching this line means write returned instead of throwing.
            ADD_FAILURE() << "the line break was written";
        } catch (const Error& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
        // After the throw, the bytes, the old value and the section list all match the start. The
        // refusal therefore comes before any change to the bytes or the index.
        EXPECT_EQ(document.bytes(), before);
        EXPECT_EQ(document.read("s", "k"), "old");
        EXPECT_EQ(document.sections(), std::vector<std::string>{"s"});
    }
}

// The document against the writer it replaced, which changed the text key by key: from every
// fixture, each write of a series leaves the same bytes, and every key and section reads the
// same. The series holds the close's keys and names that change the file's structure.
TEST(IniWrite, SeriesOfWritesGivesTheBytesOfWritingKeyByKey) {
    // The fixtures are an empty text, a lone UTF-8 byte order mark, a header with no line end, and
    // a settings-like file in CR LF. The last three hold duplicate sections and keys, mixed case,
    // CR-only line ends, a header missing its bracket and a commented key.
    const std::string_view fixtures[] = {
        "",
        "\xEF\xBB\xBF",
        "[Char2]",
        "[ProgrammIntern]\r\nFirstrun=1\r\n[AnarchyOnline]\r\nVerzeichnis=C:\\AO\\\r\n"
        "OrgSteuer=5\r\n; kept\r\n\r\n[Charcount]\r\nChars=3\r\n[Char1]\r\nChars=A,acc,\r\n"
        "[char2]\r\nChars=B,acc,\r\n[Char3]\r\nChars=C,acc,",
        "top=1\n; c\n[charcount]\n  CHARS = 2 \n[Char2]\n\n[Char1]\njunk\nChars=\"q\"\n"
        "[Char1]\nChars=dup\n[ProgrammIntern]\rFirstrun=0\r",
        "[AnarchyOnline]\rOrgsteuer=1\r[Char5]\rChars=E\r",
        "\n\n[s]\nk=1\nk=2\n[S]\nk=3\n[t\nz=1\n[ Char4 ]\n;Chars=x\n",
    };
    struct Write {
        std::string section;
        std::string key;
        std::string value;
    };
    // The series first sets Firstrun and Charcount, then one Chars key for each of Char1 to Char6,
    // which adds sections absent from most fixtures.
    std::vector<Write> writes = {{"ProgrammIntern", "Firstrun", "0"}, {"Charcount", "Chars", "6"}};
    for (int n = 1; n <= 6; ++n) {
        writes.push_back({"Char" + std::to_string(n), "Chars", "C" + std::to_string(n) + ",acc,"});
    }
    // The later writes give keys and sections whose written lines parse differently from what was
    // asked. A key holding an equals sign splits at its first one, a key starting with a semicolon
    // makes its line a comment, and a key starting with a bracket makes its line a header. Writes
    // then follow into the sections that result.
    writes.insert(writes.end(), {
                                    {"AnarchyOnline", "Orgsteuer", "10"},
                                    {"AnarchyOnline", "Verzeichnis", "/ao/"},
                                    {"s", "k", " spaced "},
                                    {"S", "NEW", "\"quoted\""},
                                    {"t", "k", ""},
                                    {" s ", "k", "blanks around a section name"},
                                    {"s", "a=b", "an equals sign in a key"},
                                    {"s", ";c", "a key that starts a comment"},
                                    {"s", "[k", "v] a key that makes its line a header"},
                                    {"s", "after", "the header"},
                                    {"k=v]", "k", "in the section the key made"},
                                    {"Char1", "Chars", "C1,acc,Named"},
                                });
    for (const std::string_view fixture : fixtures) {
        SCOPED_TRACE(fixture);
        // Both writers start from the same bytes, with CR LF as the line end for texts that have
        // none.
        IniDocument document(fixture, "\r\n");
        std::string text(fixture);
        for (const Write& w : writes) {
            SCOPED_TRACE(w.section + "/" + w.key);
            document.write(w.section, w.key, w.value);
            text = test::perkey::iniWrite(text, w.section, w.key, w.value, "\r\n");
            // ASSERT stops the fixture at the first write whose bytes differ, so one divergence
            // does not cascade into every later write.
            ASSERT_EQ(document.bytes(), text);
        }
        // After the whole series, the index must still answer each key and list the sections as
        // the per-key reader does on the final text.
        for (const Write& w : writes) {
            SCOPED_TRACE(w.section + "/" + w.key);
            EXPECT_EQ(document.read(w.section, w.key),
                      test::perkey::iniRead(text, w.section, w.key));
        }
        EXPECT_EQ(document.sections(), test::perkey::iniSections(text));
    }
}

// UTF-16 text with its byte order mark, from UTF-8 text.
std::string utf16(std::string_view utf8, ByteOrder order) {
    // The UTF-8 byte order mark goes in first, so the converted text starts with the mark in the
    // chosen byte order.
    return utf8ToUtf16("\xEF\xBB\xBF" + std::string(utf8), order);
}

// A file saved as "Unicode" is read and written in UTF-16, little- or big-endian as it came.
TEST(IniUtf16, WritesBackInTheFileEncoding) {
    // The cases are given in UTF-8 and converted for both byte orders. "byte order mark only"
    // starts from an empty before, which utf16 turns into just the mark, and takes CR LF from the
    // case's newline. In the last two cases, value and key bytes that are not UTF-8 are treated as
    // Windows-1252 and written converted.
    const WriteCase cases[] = {
        {"CR LF, existing key", "[s]\r\nk=old\r\nz=9\r\n", "S", "K", "new",
         "[s]\r\nk=new\r\nz=9\r\n"},
        {"LF, key added", "[s]\nk=1\n\n[t]\n", "s", "n", "2", "[s]\nk=1\nn=2\n\n[t]\n"},
        {"CR, section added", "[a]\rx=1\r", "b", "k", "v", "[a]\rx=1\r[b]\rk=v\r"},
        {"no final break, section added", "[a]\r\nx=1", "b", "k", "v",
         "[a]\r\nx=1\r\n[b]\r\nk=v\r\n"},
        {"no final break, key added", "[a]\r\nx=1", "a", "k", "v", "[a]\r\nx=1\r\nk=v"},
        {"byte order mark only", "", "App", "key", "v", "[App]\r\nkey=v\r\n", "\r\n"},
        {"other letters stay", "[s]\r\nName=J\xC3\xB6rg \xE2\x82\xAC\r\n", "s", "k",
         "Gr\xC3\xBC\xC3\x9F\x65",
         "[s]\r\nName=J\xC3\xB6rg \xE2\x82\xAC\r\nk=Gr\xC3\xBC\xC3\x9F\x65\r\n"},
        {"a Windows-1252 value is converted", "[s]\r\n", "s", "k", "J\xF6rg \x80",
         "[s]\r\nk=J\xC3\xB6rg \xE2\x82\xAC\r\n"},
        {"a Windows-1252 key is converted and found so", "[s]\r\n", "s",
         "Gr\xFC\xDF"
         "e",
         "v",
         "[s]\r\nGr\xC3\xBC\xC3\x9F"
         "e=v\r\n"},
    };
    for (const ByteOrder order : {ByteOrder::kLittleEndian, ByteOrder::kBigEndian}) {
        for (const WriteCase& c : cases) {
            SCOPED_TRACE(c.name);
            IniDocument document(utf16(c.before, order), c.newline);
            document.write(c.section, c.key, c.value);
            EXPECT_EQ(document.bytes(), utf16(c.after, order));
            // read returns UTF-8 whether the value was given as UTF-8 or as Windows-1252 bytes, so
            // the expectation goes through asUtf8.
            EXPECT_EQ(document.read(c.section, c.key), asUtf8(c.value));
        }
    }
}

TEST(IniUtf16, ReadsValuesAsUtf8) {
    const std::string text =
        "[AnarchyOnline]\r\nVerzeichnis= C:\\Spiele\\AO\\ \r\nOrgsteuer=10\r\n"
        "[Char1]\r\nChars=Char1,acc,J\xC3\xB6rg\r\n";
    // Names match without regard to ASCII case, and the blanks around the Verzeichnis value are
    // trimmed, just as in a single-byte file.
    for (const ByteOrder order : {ByteOrder::kLittleEndian, ByteOrder::kBigEndian}) {
        const IniDocument document(utf16(text, order));
        EXPECT_EQ(document.read("anarchyonline", "VERZEICHNIS"), "C:\\Spiele\\AO\\");
        EXPECT_EQ(document.read("AnarchyOnline", "OrgSteuer"), "10");
        EXPECT_EQ(document.read("Char1", "Chars"), "Char1,acc,J\xC3\xB6rg");
        EXPECT_EQ(document.sections(), (std::vector<std::string>{"AnarchyOnline", "Char1"}));
    }
}

// Units that are no text (a surrogate without its partner, a last byte without its pair) stay
// as they were when another key is written.
TEST(IniUtf16, KeepsUnitsThatAreNoText) {
    // Raw bytes in little-endian order, so they sit among the le() text as one unit.
    const std::string lone = std::string("\x00\xDC", 2);
    // le converts without a byte order mark, so the test adds "\xFF\xFE" to before by hand.
    const auto le = [](std::string_view ascii) {
        return utf8ToUtf16(ascii, ByteOrder::kLittleEndian);
    };
    // The final "A" is a lone byte at the end, half a UTF-16 unit.
    const std::string before = "\xFF\xFE" + le("[s]\r\nk=1\r\nx=") + lone + le("\r\n") + "A";
    IniDocument document(before);
    // Only k's value may change. The unpaired unit and the trailing byte must come back exactly.
    document.write("s", "k", "2");
    EXPECT_EQ(document.bytes(), "\xFF\xFE" + le("[s]\r\nk=2\r\nx=") + lone + le("\r\n") + "A");
}

// Bytes FF FE anywhere but at the start, and a UTF-8 byte order mark, leave the file single-byte.
TEST(IniUtf16, SingleByteFilesStaySingleByte) {
    // The first text holds FF FE inside a value, the second starts with a UTF-8 mark, and the
    // third has FF FE after a leading space. None of them starts with FF FE.
    for (const std::string_view before :
         {std::string_view("[s]\r\nk=\xFF\xFE\r\n"), std::string_view("\xEF\xBB\xBF[s]\nk=1\n"),
          std::string_view(" \xFF\xFE[s]\n")}) {
        SCOPED_TRACE(before);
        IniDocument document(before);
        document.write("s", "n", "J\xF6rg");
        // The expected bytes come from the single-byte per-key writer with LF.
        EXPECT_EQ(document.bytes(), test::perkey::iniWrite(before, "s", "n", "J\xF6rg", "\n"));
    }
}

}  // namespace
}  // namespace lw
