/*
 * Works out how much memory reading a shop log would need, lets a MemoryBudget hand that memory
 * out log by log, and turns sizes and the "too big" reason into text through textLookup.
 * memoryToRead is the one rule behind both MemoryBudget::fits and the "needed" size that
 * tooBigText shows, so the check and the message always agree.
 */
#include "core/memory_budget.h"

#include <cmath>

#include "core/text_encoding.h"
#include "core/translatable.h"

namespace lw {

namespace {

constexpr std::uint64_t kProgramBytes = 100'000'000;

}  // namespace

// Saturates rather than wraps: above (max - 100'000'000) / 2, the sum 2 * bytes + 100'000'000
// would overflow, so the maximum is returned, which fits no bound short of the maximum. For
// example, 1'000 bytes need 100'002'000.
std::uint64_t memoryToRead(std::uint64_t bytes) {
    constexpr std::uint64_t kMost = ~std::uint64_t{0};
    return bytes > (kMost - kProgramBytes) / 2 ? kMost : 2 * bytes + kProgramBytes;
}

bool MemoryBudget::take(std::uint64_t bytes) {
    if (!fits(bytes)) {
        return false;
    }
    // An empty left_ means no bound, so nothing is counted. Only the log's own bytes are taken,
    // not memoryToRead(bytes); fits has just shown that left_ is at least memoryToRead(bytes), and
    // that is at least bytes, so the subtraction cannot go below zero.
    if (left_) {
        *left_ -= bytes;
    }
    return true;
}

std::string sizeText(std::uint64_t bytes) {
    const TextLookup& lookup = textLookup();
    if (bytes < 1024) {
        return fillPattern(bytes == 1
                               ? lookup("MemoryBudget", LW_TR_NOOP("MemoryBudget", "%1 Byte"))
                               : lookup("MemoryBudget", LW_TR_NOOP("MemoryBudget", "%1 Bytes")),
                           {std::to_string(bytes)});
    }
    static const char* const kUnits[] = {"KiB", "MiB", "GiB", "TiB", "PiB", "EiB"};
    // For example, 1'536'000 bytes give 1500 KiB, which is at least 1023.95, so it becomes 1.4648
    // MiB. That rounds to 15 tenths and is shown as "1,5 MiB". EiB is the last unit, and the
    // largest 64-bit size is about 16 EiB.
    double value = static_cast<double>(bytes) / 1024;
    std::size_t unit = 0;
    // 1023.95 and more would be written as 1024,0 of the unit.
    while (value >= 1023.95 && unit + 1 < std::size(kUnits)) {
        value /= 1024;
        ++unit;
    }
    const auto tenths = static_cast<std::uint64_t>(std::llround(value * 10));
    return fillPattern(lookup("MemoryBudget", LW_TR_NOOP("MemoryBudget", "%1,%2 %3")),
                       {std::to_string(tenths / 10), std::to_string(tenths % 10), kUnits[unit]});
}

std::string tooBigText(std::string_view path, std::uint64_t bytes,
                       std::optional<std::uint64_t> free) {
    // UTF-8 throughout, also for a path kept as Windows-1252 bytes.
    const TextLookup& lookup = textLookup();
    if (free) {
        return fillPattern(
            lookup("MemoryBudget",
                   LW_TR_NOOP("MemoryBudget",
                              "Das Shoplog \"%1\" (%2) ist zu groß für den freien Arbeitsspeicher: "
                              "Es bräuchte %3, frei sind %4. Es wird nicht gelesen.")),
            {asUtf8(path), sizeText(bytes), sizeText(memoryToRead(bytes)), sizeText(*free)});
    }
    return fillPattern(
        lookup("MemoryBudget", LW_TR_NOOP("MemoryBudget",
                                          "Das Shoplog \"%1\" (%2) ist zu groß für den freien "
                                          "Arbeitsspeicher. Es wird nicht gelesen.")),
        {asUtf8(path), sizeText(bytes)});
}

}  // namespace lw
