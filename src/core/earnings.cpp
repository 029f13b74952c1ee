#include "core/earnings.h"

#include <boost/multiprecision/cpp_int.hpp>

namespace lw {

std::int64_t sumCredits(const LogLines& lines) {
    return lines.credits().total();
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
