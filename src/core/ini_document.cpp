/*
 * Parses INI text into a linked list of lines whose text views point either into the kept source
 * text or into strings held in edited_. Sections and keys are indexed by names that compare
 * without regard to ASCII case, so reads and writes touch only the lines they need. Input that
 * starts with a UTF-16 mark is converted to UTF-8 for parsing and back in bytes(); other input is
 * parsed as its bytes are. A write changes or inserts one line and keeps every other line and its
 * line ending, and it reparses the whole text only when an edit makes a line read as a section
 * header. text() follows the links from first_ to rebuild the file.
 */
#include "core/ini_document.h"

#include <cstddef>
#include <utility>

#include "core/ascii_case.h"
#include "core/error.h"
#include "core/int_conversion.h"
#include "core/text_encoding.h"

namespace lw {
namespace {

// Marks tested at the start of the bytes; the UTF-8 one is three bytes long, which parse skips by
// offset.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeMark = "\xFF\xFE";
constexpr std::string_view kUtf16BeMark = "\xFE\xFF";

// Empty and all-blank input give the empty view; once a non-blank exists, find_last_not_of cannot
// be npos.
std::string_view trimBlanks(std::string_view s) {
    const std::size_t first = s.find_first_not_of(kIniBlanks);
    if (first == std::string_view::npos) {
        return {};
    }
    return s.substr(first, s.find_last_not_of(kIniBlanks) - first + 1);
}

enum class Kind { kOther, kHeader, kKey };

struct Classified {
    Kind kind = Kind::kOther;
    std::string_view name;       // section or key name, blanks dropped
    std::size_t valueBegin = 0;  // for a key: offset in the line just after its first "="
};

// Blank lines and lines starting with ';' are kOther. A '[' line is a header only when a ']'
// follows it, and the last ']' closes it, so "[a]b]" names "a]b". Otherwise the line, like any
// other, is a key when it holds an '='; the name is everything before the first '=', trimmed, so
// "=x" gives the key "" with valueBegin 1.
Classified classify(std::string_view line) {
    const std::size_t first = line.find_first_not_of(kIniBlanks);
    if (first == std::string_view::npos || line[first] == ';') {
        return {};
    }
    if (line[first] == '[') {
        const std::size_t close = line.rfind(']');
        if (close != std::string_view::npos && close > first) {
            return {Kind::kHeader, trimBlanks(line.substr(first + 1, close - first - 1)), 0};
        }
    }
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos) {
        return {};
    }
    return {Kind::kKey, trimBlanks(line.substr(0, eq)), eq + 1};
}

// Removes one pair of matching quotes: "'a'" gives "a", while "'a\"" and a lone quote stay as they
// are.
std::string_view withoutQuotePair(std::string_view value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        return value.substr(1, value.size() - 2);
    }
    return value;
}

}  // namespace

bool holdsLineBreak(std::string_view text) {
    return text.find_first_of("\r\n") != std::string_view::npos;
}

std::size_t IniDocument::NameHash::operator()(std::string_view name) const noexcept {
    // Upper-casing makes names that differ only in ASCII case hash alike, as NameEqual needs.
    std::size_t hash = 14695981039346656037u;  // FNV-1a over the upper-cased bytes
    for (const char c : name) {
        hash = (hash ^ static_cast<unsigned char>(asciiUpper(c))) * 1099511628211u;
    }
    return hash;
}

bool IniDocument::NameEqual::operator()(std::string_view a, std::string_view b) const noexcept {
    return equalsIgnoreAsciiCase(a, b);
}

std::size_t IniDocument::KeyHash::operator()(const KeyName& key) const noexcept {
    // The section number is mixed in, so the same key name in different sections usually hashes
    // differently.
    return NameHash{}(key.name) ^ (std::size_t{key.section} * 0x9E3779B97F4A7C15u);
}

bool IniDocument::KeyEqual::operator()(const KeyName& a, const KeyName& b) const noexcept {
    return a.section == b.section && equalsIgnoreAsciiCase(a.name, b.name);
}

namespace {

constexpr std::string_view lineEndText(std::uint8_t end) {
    // The table is indexed by LineEnd's value, so its order must follow the enumerators kNone,
    // kLf, kCr and kCrLf.
    constexpr std::string_view kTexts[] = {"", "\n", "\r", "\r\n"};
    return kTexts[end];
}

}  // namespace

IniDocument::IniDocument(std::string_view bytes, std::string_view newFileLineEnd)
    : newFileLineEnd_(newFileLineEnd == "\r\n" ? LineEnd::kCrLf
                      : newFileLineEnd == "\r" ? LineEnd::kCr
                                               : LineEnd::kLf) {
    // UTF-16 is recognised by its mark alone; without a mark, the bytes are parsed as they are.
    if (bytes.starts_with(kUtf16LeMark)) {
        encoding_ = Encoding::kUtf16Le;
    } else if (bytes.starts_with(kUtf16BeMark)) {
        encoding_ = Encoding::kUtf16Be;
    } else {
        parse(std::string(bytes));
        return;
    }
    // A trailing odd byte cannot be converted, so it is held back and appended unchanged by
    // bytes().
    if (bytes.size() % 2 == 1) {
        oddByte_ = bytes.back();
        bytes.remove_suffix(1);
    }
    // The byte order mark becomes the UTF-8 one, which the parse keeps as it keeps any.
    parse(utf16ToUtf8(bytes, byteOrder()));
}

// Callers such as write pass text(), which is built before anything here is cleared. The source is
// held behind a unique_ptr, so the line views stay valid when the document is moved.
void IniDocument::parse(std::string text) {
    byteOrderMark_ = text.starts_with(kByteOrderMark);
    source_ = std::make_unique<const std::string>(std::move(text));
    edited_.clear();
    lines_.clear();
    first_ = last_ = kNone;
    sectionNames_.clear();
    lastKeyLine_.clear();
    sectionNumbers_.clear();
    keys_.clear();

    // The UTF-8 mark is kept out of the lines; byteOrderMark_ makes text() put it back.
    const std::string_view all = std::string_view(*source_).substr(byteOrderMark_ ? 3 : 0);
    std::uint32_t section = kNone;
    std::size_t pos = 0;
    // Lines end at CR, LF or CR LF, and only a final piece without a break gets kNone. For
    // example, "a\r\nb" gives "a" with kCrLf and "b" with kNone, and text that ends in a break has
    // no empty last line.
    while (pos < all.size()) {
        const std::size_t stop = all.find_first_of("\r\n", pos);
        if (stop == std::string_view::npos) {
            section = indexLine(insertLine(last_, all.substr(pos), LineEnd::kNone), section);
            break;
        }
        LineEnd end = LineEnd::kLf;
        if (all[stop] == '\r') {
            end = stop + 1 < all.size() && all[stop + 1] == '\n' ? LineEnd::kCrLf : LineEnd::kCr;
        }
        section = indexLine(insertLine(last_, all.substr(pos, stop - pos), end), section);
        pos = stop + (end == LineEnd::kCrLf ? 2 : 1);
    }
}

// lines_ only grows, so indexes held in keys_, lastKeyLine_ and the links stay valid; order comes
// only from the `next` links.
std::uint32_t IniDocument::insertLine(std::uint32_t after, std::string_view text, LineEnd end) {
    const auto index = static_cast<std::uint32_t>(lines_.size());
    Line line{text, kNone, end};
    if (after == kNone) {
        line.next = first_;
        first_ = index;
    } else {
        line.next = lines_[after].next;
        lines_[after].next = index;
    }
    // A CR before an empty LF line reads as one CR LF: take that line in, so that the lines
    // stay the ones a fresh parse of the text finds (the unlinked one is no longer written).
    if (end == LineEnd::kCr && line.next != kNone && lines_[line.next].text.empty() &&
        lines_[line.next].end == LineEnd::kLf) {
        line.end = LineEnd::kCrLf;
        line.next = lines_[line.next].next;
    }
    if (line.next == kNone) {
        last_ = index;
    }
    lines_.push_back(line);
    return index;
}

// Returns the section number that later key lines belong to. A repeated header is still listed in
// sectionNames_, but it returns kNone, so its keys are ignored until the next new header. Keys
// before any header are not indexed. Within a section, the first key of a name wins. A new
// section's last key line starts as its header, so the first added key goes right below it.
std::uint32_t IniDocument::indexLine(std::uint32_t index, std::uint32_t section) {
    const Classified c = classify(lines_[index].text);
    if (c.kind == Kind::kHeader) {
        sectionNames_.push_back(c.name);
        const auto number = static_cast<std::uint32_t>(lastKeyLine_.size());
        if (!sectionNumbers_.try_emplace(c.name, number).second) {
            return kNone;  // only the first section of a name counts
        }
        lastKeyLine_.push_back(index);
        return number;
    }
    if (c.kind == Kind::kKey && section != kNone) {
        lastKeyLine_[section] = index;
        keys_.try_emplace(KeyName{section, c.name}, Key{index, c.valueBegin});
    }
    return section;
}

std::uint32_t IniDocument::findSection(std::string_view name) const {
    const auto it = sectionNumbers_.find(name);
    return it == sectionNumbers_.end() ? kNone : it->second;
}

std::optional<std::string> IniDocument::read(std::string_view section, std::string_view key) const {
    std::string buffer;
    // One buffer serves both names, which is safe because findSection is done with the section's
    // view before the key overwrites the buffer.
    const std::uint32_t number = findSection(asStored(section, buffer));
    if (number == kNone) {
        return std::nullopt;
    }
    const auto it = keys_.find(KeyName{number, asStored(key, buffer)});
    if (it == keys_.end()) {
        return std::nullopt;
    }
    const std::string_view line = lines_[it->second.line].text;
    // The value is everything after the first '=', trimmed of blanks and stripped of one quote
    // pair.
    return std::string(withoutQuotePair(trimBlanks(line.substr(it->second.valueBegin))));
}

std::string IniDocument::readString(std::string_view section, std::string_view key,
                                    std::string_view defaultValue) const {
    if (auto value = read(section, key)) {
        return std::move(*value);
    }
    // npos + 1 is 0, so an all-blank default reads as the empty text.
    return std::string(defaultValue.substr(0, defaultValue.find_last_not_of(kIniBlanks) + 1));
}

// For example, "1", "2" and "-1" read as true, "0" reads as false, and "yes" or a missing key
// gives the default.
bool IniDocument::readBool(std::string_view section, std::string_view key,
                           bool defaultValue) const {
    // A missing key reads as the empty text, which like any non-integer gives the default.
    if (const auto value = tryStrToInt(readString(section, key, ""))) {
        return *value != 0;
    }
    return defaultValue;
}

// Every header in file order, repeated names included, copied out as strings.
std::vector<std::string> IniDocument::sections() const {
    return {sectionNames_.begin(), sectionNames_.end()};
}

void IniDocument::write(std::string_view section, std::string_view key, std::string_view value) {
    // Line breaks are rejected before anything changes, because a break would split one entry into
    // several lines.
    if (holdsLineBreak(section)) {
        throw Error("a section name holds a line break");
    }
    if (holdsLineBreak(key)) {
        throw Error(std::string("a key name in [").append(section).append("] holds a line break"));
    }
    if (holdsLineBreak(value)) {
        throw Error(std::string("the value of ")
                        .append(key)
                        .append(" in [")
                        .append(section)
                        .append("] holds a line break"));
    }
    std::string sectionBuffer;
    std::string keyBuffer;
    std::string valueBuffer;
    const std::string_view name = asStored(section, sectionBuffer);
    const std::string_view storedKey = asStored(key, keyBuffer);
    const std::string_view storedValue = asStored(value, valueBuffer);
    std::string entry = std::string(storedKey).append("=").append(storedValue);
    const LineEnd end = newLineEnd();

    const std::uint32_t number = findSection(name);
    // A missing section goes at the end of the text. A last line without a break gets one first,
    // and then the header and the key each end with `end`.
    if (number == kNone) {
        if (last_ != kNone && lines_[last_].end == LineEnd::kNone) {
            lines_[last_].end = end;
        }
        const std::string& header = edited_.emplace_back(std::string("[").append(name).append("]"));
        const std::uint32_t added = indexLine(insertLine(last_, header, end), kNone);
        addKeyLine(last_, std::move(entry), end, added);
        return;
    }
    // An existing key keeps everything up to and including its '=' and gets the new value: "  Name
    // = old" becomes "  Name =new", so the blank after '=' is not kept.
    if (const auto it = keys_.find(KeyName{number, storedKey}); it != keys_.end()) {
        Line& line = lines_[it->second.line];
        line.text = edited_.emplace_back(
            std::string(line.text.substr(0, it->second.valueBegin)).append(storedValue));
        // Only a key that starts with "[" can turn its line into a header.
        if (classify(line.text).kind == Kind::kHeader) {
            parse(text());
        }
        return;
    }
    // Right after the section's last key line; when that line ends the text without a line
    // break, it gets one and the new line ends the text instead.
    const std::uint32_t after = lastKeyLine_[number];
    LineEnd addedEnd = end;
    if (lines_[after].end == LineEnd::kNone) {
        lines_[after].end = end;
        addedEnd = LineEnd::kNone;
    }
    addKeyLine(after, std::move(entry), addedEnd, number);
}

void IniDocument::addKeyLine(std::uint32_t after, std::string entry, LineEnd end,
                             std::uint32_t section) {
    // The entry is classified before insertion, because a key that starts with "[" makes a header
    // and forces a full reparse.
    const bool header = classify(entry).kind == Kind::kHeader;
    const std::uint32_t line = insertLine(after, edited_.emplace_back(std::move(entry)), end);
    if (header) {
        parse(text());  // a key that starts with "[" began a section: index the text afresh
        return;
    }
    indexLine(line, section);
}

void IniDocument::writeBool(std::string_view section, std::string_view key, bool value) {
    write(section, key, value ? "1" : "0");
}

// In a single-byte document, names and values are used as given. Otherwise, text that is not valid
// UTF-8 is taken as Windows-1252 and converted, so it matches the UTF-8 that the parse stored.
std::string_view IniDocument::asStored(std::string_view text, std::string& buffer) const {
    if (encoding_ == Encoding::kSingleByte || isValidUtf8(text, true)) {
        return text;
    }
    buffer = windows1252ToUtf8(text);
    return buffer;
}

// Added lines copy the first line's ending; for example, a file whose first line ends in CR LF
// gets CR LF on new lines.
IniDocument::LineEnd IniDocument::newLineEnd() const {
    if (first_ != kNone && lines_[first_].end != LineEnd::kNone) {
        return lines_[first_].end;
    }
    return newFileLineEnd_;
}

ByteOrder IniDocument::byteOrder() const {
    return encoding_ == Encoding::kUtf16Be ? ByteOrder::kBigEndian : ByteOrder::kLittleEndian;
}

std::string IniDocument::text() const {
    // Reserves two bytes per line for the longest ending; lines that are no longer linked are
    // counted too, so this can only over-reserve.
    std::size_t size = byteOrderMark_ ? kByteOrderMark.size() : 0;
    for (const Line& line : lines_) {
        size += line.text.size() + 2;
    }
    std::string out;
    out.reserve(size);
    if (byteOrderMark_) {
        out += kByteOrderMark;
    }
    for (std::uint32_t i = first_; i != kNone; i = lines_[i].next) {
        out.append(lines_[i].text).append(lineEndText(static_cast<std::uint8_t>(lines_[i].end)));
    }
    return out;
}

std::string IniDocument::bytes() const {
    if (encoding_ == Encoding::kSingleByte) {
        return text();
    }
    // Output goes back to the UTF-16 byte order it was read in, and the held-back odd byte, if
    // any, goes last.
    return utf8ToUtf16(text(), byteOrder()) + oddByte_;
}

}  // namespace lw
