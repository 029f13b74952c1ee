#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace lw {

// The credit value of a line: its leftmost run of ASCII digits read as a decimal number
// (leading zeros allowed), or nullopt when the line has no digit.
// Throws Error "'<run>' is not a valid integer value" when the run is above 2,147,483,647.
std::optional<std::int32_t> creditValue(std::string_view line);

// The value of a line's leftmost run of digits (as LogScanner finds it, non-empty); nullopt
// when the run is above 2,147,483,647. The one conversion of the sums and the sales history.
std::optional<std::int32_t> runValue(std::string_view digits);

// The sum of the credit values of lines added one after the other, in 64 bits, and the error
// of the first line whose run is too large, kept until the sum is asked for. A sum is as cheap
// to ask for as a number, however many lines went into it.
class CreditSum {
  public:
    // Adds the credit value of the next line.
    void add(std::string_view line);

    // Adds the credit value of the next line given as its leftmost run of digits, found by the
    // caller (empty when the line has no digit), as add does with the line.
    void addRun(std::string_view digits);

    // Adds the sum of lines that follow those added so far.
    void add(const CreditSum& later);

    // The total of the lines added. Throws the error of the first line whose run is too large,
    // as creditValue does on that line.
    std::int64_t total() const;

    // Whether a run was too large: total() throws, and later lines change nothing.
    bool failed() const noexcept { return error_.has_value(); }

  private:
    std::int64_t total_ = 0;
    std::optional<std::string> error_;
};

}  // namespace lw
