#include "core/credits.h"

#include <algorithm>
#include <charconv>
#include <system_error>

#include "core/int_conversion.h"

namespace lw {

namespace {

bool isAsciiDigit(char c) {
    return c >= '0' && c <= '9';
}

// The leftmost run of digits of a line and its value; no run when the line has no digit, no
// value when the run is too large.
struct CreditRun {
    std::string_view digits;
    std::optional<std::int32_t> value;
};

CreditRun creditRun(std::string_view line) {
    const char* const end = line.data() + line.size();
    const char* const first = std::find_if(line.data(), end, isAsciiDigit);
    if (first == end) {
        return {};
    }
    // The run starts with a digit, so from_chars reads no sign; a run out of range leaves
    // `stop` past its last digit all the same.
    std::int32_t value = 0;
    const auto [stop, error] = std::from_chars(first, end, value);
    const std::string_view digits(first, static_cast<std::size_t>(stop - first));
    if (error == std::errc::result_out_of_range) {
        return {digits, std::nullopt};
    }
    return {digits, value};
}

}  // namespace

std::optional<std::int32_t> creditValue(std::string_view line) {
    const CreditRun run = creditRun(line);
    if (!run.digits.empty() && !run.value) {
        throw notAnInteger(run.digits);
    }
    return run.value;
}

void CreditSum::add(std::string_view line) {
    if (!error_) {
        addRun(creditRun(line).digits);
    }
}

std::optional<std::int32_t> runValue(std::string_view digits) {
    if (digits.size() <= 9) {  // fits whatever the digits: the common case, read here
        std::int32_t value = 0;
        for (const char c : digits) {
            value = value * 10 + (c - '0');
        }
        return value;
    }
    return digitsValue(digits);
}

void CreditSum::addRun(std::string_view digits) {
    if (error_ || digits.empty()) {
        return;  // the sum ends at the first failure
    }
    if (const auto value = runValue(digits)) {
        total_ += *value;
    } else {
        error_ = notAnInteger(digits).what();
    }
}

void CreditSum::add(const CreditSum& later) {
    if (error_) {
        return;
    }
    total_ += later.total_;
    error_ = later.error_;
}

std::int64_t CreditSum::total() const {
    if (error_) {
        throw Error(*error_);
    }
    return total_;
}

}  // namespace lw
