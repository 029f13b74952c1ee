#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace lw {

// A shop log line with every "<div indent=wrapped>" cut out, then every "</div>": each removal
// is one exact, case-sensitive pass from left to right over the line as it stood before it.
std::string cleanLine(std::string_view line);

// Reads a shop log's bytes in one pass and cleans them where they lie: it splits them into
// lines (CR LF, CR alone or LF alone ends a line, a NUL ends the text, a break at the
// very end adds no line), cuts the tags out of each line as cleanLine does, finds each cleaned
// line's leftmost run of ASCII digits, and tells whether the bytes up to the end of the text
// are valid UTF-8. The cleaned lines are written over the bytes, joined by "\n", from the first
// byte on: a byte is written only where one has been read already, so no second copy of the
// log is made. The bytes must stay alive and untouched by others while the scanner reads them.
class LogScanner {
  public:
    LogScanner(char* bytes, std::size_t size) noexcept
        : text_(bytes), in_(bytes), out_(bytes), end_(bytes + size) {}

    struct Line {
        std::string_view text;    // the cleaned line, within the cleaned text
        std::string_view digits;  // its leftmost run of digits; empty when it has none
    };

    // The next cleaned line, or nullopt after the last. The views stay valid while the bytes
    // do: later lines are written after them.
    std::optional<Line> next() noexcept;

    // From the next line on, lines come without their runs of digits (a sum that has failed
    // needs no more), which saves looking for them.
    void skipDigits() noexcept { wantDigits_ = false; }

    // The size of the cleaned text so far: the lines given, joined by "\n".
    std::size_t cleanedSize() const noexcept { return static_cast<std::size_t>(out_ - text_); }

    // After the last line: how many of the bytes were text, those before the NUL that ended it
    // or all of them.
    std::size_t textSize() const noexcept { return static_cast<std::size_t>(in_ - text_); }

    // Whether the bytes read so far are valid UTF-8; after the last line, whether the whole
    // text (up to a NUL) is.
    bool utf8() const noexcept { return utf8_; }

  private:
    char* const text_;
    const char* in_;
    char* out_;
    const char* const end_;
    bool started_ = false;  // a line has been given
    bool ended_ = false;    // a NUL was met
    bool wantDigits_ = true;
    bool utf8_ = true;
};

}  // namespace lw
