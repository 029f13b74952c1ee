#include "core/earnings.h"

#include <algorithm>
#include <charconv>
#include <system_error>

#include <boost/multiprecision/cpp_int.hpp>

#include "core/int_conversion.h"

namespace lw {

namespace {

bool isAsciiDigit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

std::optional<std::int32_t> creditValue(std::string_view line) {
    const char* const end = line.data() + line.size();
    const char* const first = std::find_if(line.data(), end, isAsciiDigit);
    if (first == end) {
        return std::nullopt;
    }
    // The run starts with a digit, so from_chars reads no sign; a run out of range leaves
    // `stop` past its last digit all the same.
    std::int32_t value = 0;
    const auto [stop, error] = std::from_chars(first, end, value);
    if (error == std::errc::result_out_of_range) {
        throw notAnInteger(std::string_view(first, static_cast<std::size_t>(stop - first)));
    }
    return value;
}

std::int64_t sumCredits(const LogLines& lines) {
    std::int64_t total = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (const auto value = creditValue(lines[i])) {
            total += *value;
        }
    }
    return total;
}

Amounts computeAmounts(std::int64_t total, std::int32_t percent) {
    const Extended income(total);
    // The product can exceed 64 bits; it is rounded once, on its way into Extended.
    const boost::multiprecision::int128_t product =
        boost::multiprecision::int128_t(total) * percent;
    const Extended orgShare = Extended(product) / 100;
    const Extended profit = (1 - Extended(percent) / 100) * income;
    return {income, orgShare, profit};
}

}  // namespace lw
