#pragma once

#include <cstdint>

#include <boost/multiprecision/cpp_bin_float.hpp>

#include "core/credits.h"
#include "core/log_lines.h"

namespace lw {

// 80-bit extended floating point: a 64-bit significand, each operation rounded to nearest, the
// same bits on every compiler.
using Extended = boost::multiprecision::cpp_bin_float_double_extended;

// The sum of the credit values of all lines, in 64 bits. Throws as creditValue does, at the
// first line whose run is too large. The lines keep their sum, so this costs no reading.
std::int64_t sumCredits(const LogLines& lines);

// Income, org share and profit for a total and a tax rate in percent: the total itself;
// total * percent taken exactly, then divided by 100; and (1 - percent / 100) * total, each
// step in Extended.
struct Amounts {
    Extended income;
    Extended orgShare;
    Extended profit;
};
Amounts computeAmounts(std::int64_t total, std::int32_t percent);

}  // namespace lw
