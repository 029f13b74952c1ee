#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/text_encoding.h"

namespace lw {

// The blanks that profile-format text drops around names and values.
inline constexpr std::string_view kIniBlanks = " \t\r\n\v\f";

// The line end of a file that the program creates on this platform.
#ifdef _WIN32
inline constexpr std::string_view kPlatformLineEnd = "\r\n";
#else
inline constexpr std::string_view kPlatformLineEnd = "\n";
#endif

// Whether `text` holds a CR or an LF: such a text cannot be a section, a key or a value, since
// the line it is written on would end there.
bool holdsLineBreak(std::string_view text);

// A settings file's bytes parsed once into lines, with every section and key found through an
// index, so that reading any number of keys and setting any number of them costs about one pass
// over the text. Reading and writing follow the profile (INI) rules:
// - Section and key names match without regard to ASCII case; of two sections of a name only
//   the first counts, of two keys of a name in it the first. A value is everything after the
//   first "=", blanks dropped at both ends, then one matching pair of quotes (" or ') around it.
//   CR LF, LF and CR end lines; lines starting with ";" are comments; a UTF-8 byte order mark
//   at the start is skipped.
// - Setting a key changes only its value and keeps its line's place and spelling; a missing key
//   is added right after the last key line of its section, a missing section at the end (with a
//   line break first when the text does not end in one). New lines use the line end of the
//   first line, else `newFileLineEnd`. Every other byte stays as it was.
// Setting keys one after the other gives the same bytes as making each change on the text by
// itself, key by key.
// Bytes that begin with the UTF-16 byte order mark (FF FE little-endian, FE FF big-endian) are
// read as UTF-16 and written back in it; values come and go as UTF-8 then. Any other bytes are
// single-byte text, taken and written as they are.
class IniDocument {
  public:
    // `newFileLineEnd` is CR LF, LF or CR.
    explicit IniDocument(std::string_view bytes = {},
                         std::string_view newFileLineEnd = kPlatformLineEnd);
    IniDocument(const IniDocument&) = delete;
    IniDocument& operator=(const IniDocument&) = delete;
    IniDocument(IniDocument&&) noexcept = default;
    IniDocument& operator=(IniDocument&&) noexcept = default;
    ~IniDocument() = default;

    // The key's value, or nullopt when the section or the key is not there. In a UTF-16
    // document, names are matched as write stores them.
    std::optional<std::string> read(std::string_view section, std::string_view key) const;

    // The key's value, or `defaultValue` with blanks at its end dropped when the key is not
    // there. A key with an empty value reads as the empty text.
    std::string readString(std::string_view section, std::string_view key,
                           std::string_view defaultValue) const;

    // The key's value taken as an integer (see tryStrToInt): not 0 is true, 0 is false; a
    // missing, empty or non-integer value gives `defaultValue`.
    bool readBool(std::string_view section, std::string_view key, bool defaultValue) const;

    // The names of the sections in the order of their headers, blanks dropped as reading drops
    // them; a name that heads two sections is given twice.
    std::vector<std::string> sections() const;

    // Sets the key to `value`, written as key=value with the value exactly as given (in a
    // UTF-16 document, bytes that are no UTF-8 are taken as Windows-1252). Throws Error, and
    // changes nothing, when the section, the key or the value holds a line break (CR or LF),
    // which would end the line and let the rest be read as lines of their own.
    void write(std::string_view section, std::string_view key, std::string_view value);

    // Writes "1" for true and "0" for false, as write does.
    void writeBool(std::string_view section, std::string_view key, bool value);

    // The whole file's bytes, in the encoding it was read in.
    std::string bytes() const;

  private:
    static constexpr std::uint32_t kNone = 0xFFFFFFFF;

    enum class Encoding : std::uint8_t { kSingleByte, kUtf16Le, kUtf16Be };
    enum class LineEnd : std::uint8_t { kNone, kLf, kCr, kCrLf };

    // The lines form a list in file order; a line added later goes to the end of lines_ and
    // is linked in where it belongs. Texts lie in source_ or, once written, in edited_; both
    // keep every text for the document's life, so the names in the index can point into them.
    struct Line {
        std::string_view text;  // without its line end
        std::uint32_t next = kNone;
        LineEnd end = LineEnd::kNone;  // kNone only for a last line without a line break
    };

    // Names compared and hashed without regard to ASCII case.
    struct NameHash {
        std::size_t operator()(std::string_view name) const noexcept;
    };
    struct NameEqual {
        bool operator()(std::string_view a, std::string_view b) const noexcept;
    };
    // A key of the first section of a name: that section's number and the key's name.
    struct KeyName {
        std::uint32_t section = 0;
        std::string_view name;
    };
    struct KeyHash {
        std::size_t operator()(const KeyName& key) const noexcept;
    };
    struct KeyEqual {
        bool operator()(const KeyName& a, const KeyName& b) const noexcept;
    };
    struct Key {
        std::uint32_t line = kNone;
        std::size_t valueBegin = 0;  // offset in the line just after its first "="
    };

    // Makes `text` (without its encoding's byte order mark) the document's text and indexes
    // it, in place of what the document held.
    void parse(std::string text);
    std::string text() const;
    // Adds a line after `after` (kNone: as the first) and returns its index.
    std::uint32_t insertLine(std::uint32_t after, std::string_view text, LineEnd end);
    // Takes a line into the index as the parse does, the lines before it being indexed and
    // `section` the first section of a name that it lies in (kNone: none); returns the
    // section that the next line lies in.
    std::uint32_t indexLine(std::uint32_t line, std::uint32_t section);
    // Adds the key line `entry` after `after`, in `section` (kNone: one that does not count).
    void addKeyLine(std::uint32_t after, std::string entry, LineEnd end, std::uint32_t section);
    std::uint32_t findSection(std::string_view name) const;
    // Text as the document keeps it: in a UTF-16 document UTF-8, bytes that are none taken as
    // Windows-1252 (converted into `buffer`); else the bytes as given.
    std::string_view asStored(std::string_view text, std::string& buffer) const;
    LineEnd newLineEnd() const;
    ByteOrder byteOrder() const;

    Encoding encoding_ = Encoding::kSingleByte;
    LineEnd newFileLineEnd_ = LineEnd::kLf;
    bool byteOrderMark_ = false;  // the text begins with the UTF-8 one
    std::string oddByte_;         // the last byte of UTF-16 bytes of odd length
    std::unique_ptr<const std::string> source_;
    std::deque<std::string> edited_;
    std::vector<Line> lines_;
    std::uint32_t first_ = kNone;
    std::uint32_t last_ = kNone;
    std::vector<std::string_view> sectionNames_;  // of every header, in file order
    std::vector<std::uint32_t> lastKeyLine_;      // of each first section: else its header
    std::unordered_map<std::string_view, std::uint32_t, NameHash, NameEqual> sectionNumbers_;
    std::unordered_map<KeyName, Key, KeyHash, KeyEqual> keys_;  // the first of each name
};

}  // namespace lw
