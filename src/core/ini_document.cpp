#include "core/ini_document.h"

#include <cstddef>
#include <utility>

#include "core/ascii_case.h"
#include "core/error.h"
#include "core/int_conversion.h"
#include "core/text_encoding.h"

namespace lw {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeMark = "\xFF\xFE";
constexpr std::string_view kUtf16BeMark = "\xFE\xFF";
// The line ends that lines point to: static, so that a document can be copied and moved.
constexpr std::string_view kCrLf = "\r\n";
constexpr std::string_view kLf = "\n";
constexpr std::string_view kCr = "\r";

std::string_view trimBlanks(std::string_view s) {
    const std::size_t first = s.find_first_not_of(kIniBlanks);
    if (first == std::string_view::npos) {
        return {};
    }
    return s.substr(first, s.find_last_not_of(kIniBlanks) - first + 1);
}

std::string upper(std::string_view name) {
    std::string out(name);
    for (char& c : out) {
        c = asciiUpper(c);
    }
    return out;
}

std::string_view staticLineEnd(std::string_view lineEnd) {
    return lineEnd == kCrLf ? kCrLf : lineEnd == kCr ? kCr : kLf;
}

enum class Kind { kOther, kHeader, kKey };

struct Classified {
    Kind kind = Kind::kOther;
    std::string_view name;       // section or key name, blanks dropped
    std::size_t valueBegin = 0;  // for a key: offset in the line just after its first "="
};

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

std::string_view withoutQuotePair(std::string_view value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        return value.substr(1, value.size() - 2);
    }
    return value;
}

bool holdsLineBreak(std::string_view text) {
    return text.find_first_of("\r\n") != std::string_view::npos;
}

}  // namespace

IniDocument::IniDocument(std::string_view bytes, std::string_view newFileLineEnd)
    : newFileLineEnd_(staticLineEnd(newFileLineEnd)) {
    if (bytes.starts_with(kUtf16LeMark)) {
        encoding_ = Encoding::kUtf16Le;
    } else if (bytes.starts_with(kUtf16BeMark)) {
        encoding_ = Encoding::kUtf16Be;
    } else {
        parse(bytes);
        return;
    }
    if (bytes.size() % 2 == 1) {
        oddByte_ = bytes.back();
        bytes.remove_suffix(1);
    }
    // The byte order mark becomes the UTF-8 one, which the parse keeps as it keeps any.
    parse(utf16ToUtf8(bytes, byteOrder()));
}

void IniDocument::parse(std::string_view text) {
    byteOrderMark_.clear();
    lines_.clear();
    first_ = last_ = kNoLine;
    sectionNames_.clear();
    sections_.clear();
    if (text.starts_with(kByteOrderMark)) {
        byteOrderMark_ = kByteOrderMark;
        text.remove_prefix(kByteOrderMark.size());
    }
    Section* current = nullptr;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t stop = text.find_first_of("\r\n", pos);
        std::string_view lineEnd;
        if (stop == std::string_view::npos) {
            current = indexLine(insertLine(last_, std::string(text.substr(pos)), {}), current);
            break;
        }
        if (text[stop] == '\n') {
            lineEnd = kLf;
        } else {
            lineEnd = stop + 1 < text.size() && text[stop + 1] == '\n' ? kCrLf : kCr;
        }
        current = indexLine(insertLine(last_, std::string(text.substr(pos, stop - pos)), lineEnd),
                            current);
        pos = stop + lineEnd.size();
    }
}

std::uint32_t IniDocument::insertLine(std::uint32_t after, std::string text,
                                      std::string_view lineEnd) {
    const auto index = static_cast<std::uint32_t>(lines_.size());
    Line line{std::move(text), lineEnd, kNoLine};
    if (after == kNoLine) {
        line.next = first_;
        first_ = index;
    } else {
        line.next = lines_[after].next;
        lines_[after].next = index;
    }
    if (line.next == kNoLine) {
        last_ = index;
    }
    lines_.push_back(std::move(line));
    return index;
}

IniDocument::Section* IniDocument::indexLine(std::uint32_t index, Section* current) {
    const Classified c = classify(lines_[index].text);
    if (c.kind == Kind::kHeader) {
        sectionNames_.emplace_back(c.name);
        const auto [it, added] = sections_.try_emplace(upper(c.name));
        if (!added) {
            return nullptr;  // only the first section of a name counts
        }
        it->second.lastKeyLine = index;
        return &it->second;
    }
    if (c.kind == Kind::kKey && current != nullptr) {
        current->lastKeyLine = index;
        current->keys.try_emplace(upper(c.name), Key{index, c.valueBegin});
    }
    return current;
}

const IniDocument::Section* IniDocument::findSection(std::string_view name) const {
    const auto it = sections_.find(upper(name));
    return it == sections_.end() ? nullptr : &it->second;
}

IniDocument::Section* IniDocument::findSection(std::string_view name) {
    return const_cast<Section*>(std::as_const(*this).findSection(name));
}

std::optional<std::string> IniDocument::read(std::string_view section, std::string_view key) const {
    const Section* found = findSection(asStored(section));
    if (found == nullptr) {
        return std::nullopt;
    }
    const auto it = found->keys.find(upper(asStored(key)));
    if (it == found->keys.end()) {
        return std::nullopt;
    }
    const std::string_view line = lines_[it->second.line].text;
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

bool IniDocument::readBool(std::string_view section, std::string_view key,
                           bool defaultValue) const {
    // A missing key reads as the empty text, which like any non-integer gives the default.
    if (const auto value = tryStrToInt(readString(section, key, ""))) {
        return *value != 0;
    }
    return defaultValue;
}

std::vector<std::string> IniDocument::sections() const {
    return sectionNames_;
}

void IniDocument::write(std::string_view section, std::string_view key, std::string_view value) {
    if (holdsLineBreak(section)) {
        throw Error("a section name holds a line break");
    }
    if (holdsLineBreak(key)) {
        throw Error("a key name in [" + std::string(section) + "] holds a line break");
    }
    if (holdsLineBreak(value)) {
        throw Error("the value of " + std::string(key) + " in [" + std::string(section) +
                    "] holds a line break");
    }
    const std::string name = asStored(section);
    const std::string storedKey = asStored(key);
    const std::string storedValue = asStored(value);
    const std::string_view lineEnd = newLineEnd();

    Section* found = findSection(name);
    if (found == nullptr) {
        if (last_ != kNoLine && lines_[last_].lineEnd.empty()) {
            lines_[last_].lineEnd = lineEnd;
        }
        Section* added = indexLine(insertLine(last_, "[" + name + "]", lineEnd), nullptr);
        addKeyLine(last_, storedKey + "=" + storedValue, lineEnd, added);
        return;
    }
    if (const auto it = found->keys.find(upper(storedKey)); it != found->keys.end()) {
        Line& line = lines_[it->second.line];
        line.text.replace(it->second.valueBegin, std::string::npos, storedValue);
        // Only a key that starts with "[" can turn its line into a header.
        if (classify(line.text).kind == Kind::kHeader) {
            parse(text());
        }
        return;
    }
    // Right after the section's last key line; when that line ends the text without a line
    // break, it gets one and the new line ends the text instead.
    std::string_view addedLineEnd = lineEnd;
    if (lines_[found->lastKeyLine].lineEnd.empty()) {
        lines_[found->lastKeyLine].lineEnd = lineEnd;
        addedLineEnd = {};
    }
    addKeyLine(found->lastKeyLine, storedKey + "=" + storedValue, addedLineEnd, found);
}

void IniDocument::addKeyLine(std::uint32_t after, std::string entry, std::string_view lineEnd,
                             Section* section) {
    const bool header = classify(entry).kind == Kind::kHeader;
    const std::uint32_t line = insertLine(after, std::move(entry), lineEnd);
    if (header) {
        parse(text());  // a key that starts with "[" began a section: index the text afresh
        return;
    }
    indexLine(line, section);
}

void IniDocument::writeBool(std::string_view section, std::string_view key, bool value) {
    write(section, key, value ? "1" : "0");
}

std::string IniDocument::asStored(std::string_view text) const {
    if (encoding_ == Encoding::kSingleByte || isValidUtf8(text, true)) {
        return std::string(text);
    }
    return windows1252ToUtf8(text);
}

std::string_view IniDocument::newLineEnd() const {
    if (first_ != kNoLine && !lines_[first_].lineEnd.empty()) {
        return lines_[first_].lineEnd;
    }
    return newFileLineEnd_;
}

ByteOrder IniDocument::byteOrder() const {
    return encoding_ == Encoding::kUtf16Be ? ByteOrder::kBigEndian : ByteOrder::kLittleEndian;
}

std::string IniDocument::text() const {
    std::size_t size = byteOrderMark_.size();
    for (const Line& line : lines_) {
        size += line.text.size() + line.lineEnd.size();
    }
    std::string out;
    out.reserve(size);
    out += byteOrderMark_;
    for (std::uint32_t i = first_; i != kNoLine; i = lines_[i].next) {
        out.append(lines_[i].text).append(lines_[i].lineEnd);
    }
    return out;
}

std::string IniDocument::bytes() const {
    if (encoding_ == Encoding::kSingleByte) {
        return text();
    }
    return utf8ToUtf16(text(), byteOrder()) + oddByte_;
}

}  // namespace lw
