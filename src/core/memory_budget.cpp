#include "core/memory_budget.h"

#include <cmath>

#include "core/text_encoding.h"

namespace lw {

namespace {

constexpr std::uint64_t kProgramBytes = 100'000'000;

}  // namespace

std::uint64_t memoryToRead(std::uint64_t bytes) {
    constexpr std::uint64_t kMost = ~std::uint64_t{0};
    return bytes > (kMost - kProgramBytes) / 2 ? kMost : 2 * bytes + kProgramBytes;
}

bool MemoryBudget::take(std::uint64_t bytes) {
    if (!fits(bytes)) {
        return false;
    }
    if (left_) {
        *left_ -= bytes;
    }
    return true;
}

std::string sizeText(std::uint64_t bytes) {
    if (bytes < 1024) {
        return std::to_string(bytes) + (bytes == 1 ? " Byte" : " Bytes");
    }
    static const char* const kUnits[] = {"KiB", "MiB", "GiB", "TiB", "PiB", "EiB"};
    double value = static_cast<double>(bytes) / 1024;
    std::size_t unit = 0;
    // 1023.95 and more would be written as 1024,0 of the unit.
    while (value >= 1023.95 && unit + 1 < std::size(kUnits)) {
        value /= 1024;
        ++unit;
    }
    const auto tenths = static_cast<std::uint64_t>(std::llround(value * 10));
    return std::to_string(tenths / 10) + ',' + std::to_string(tenths % 10) + ' ' + kUnits[unit];
}

std::string tooBigText(std::string_view path, std::uint64_t bytes,
                       std::optional<std::uint64_t> free) {
    // UTF-8 throughout, also for a path kept as Windows-1252 bytes.
    std::string text = "Das Shoplog \"" + asUtf8(path) + "\" (" + sizeText(bytes) +
                       ") ist zu groß für den freien Arbeitsspeicher";
    if (free) {
        text += ": Es bräuchte " + sizeText(memoryToRead(bytes)) + ", frei sind " + sizeText(*free);
    }
    return text + ". Es wird nicht gelesen.";
}

}  // namespace lw
