#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace lw {

// One sale: a cleaned shop log line that has a credit value, and that value.
struct Sale {
    std::string_view text;
    std::int32_t credits = 0;
    friend bool operator==(const Sale&, const Sale&) = default;
};

// How many bytes before the end of what was taken in of a log the store keeps, to tell a log
// that was added to from one that was rewritten.
inline constexpr std::size_t kSeamBytes = 64;

// The sales among a log's bytes, as the view splits and cleans them (LogScanner): the lines up
// to the last line end, or up to a NUL, which ends the text. A last line that has no line end
// yet waits for it: the game may still be writing it, and a line taken in half would later seem
// to be rewritten. A line whose first run of digits does not convert is no sale (its sum fails
// in the view as well).
struct ScannedSales {
    std::vector<Sale> sales;  // views into the bytes scanned, cleaned where they lie
    std::size_t taken = 0;    // the bytes of the whole lines (all of them once `ended`)
    bool ended = false;       // a NUL ended the text: nothing after it counts
    bool utf8 = true;         // whether the text of the whole lines is valid UTF-8
    std::string seam;         // the last kSeamBytes raw bytes up to `taken`, `before` included
};

// Scans the `size` bytes at `bytes` (changed in place) as described above; `before` are the raw
// bytes that came before them in the file (at most kSeamBytes), for the seam.
ScannedSales scanSales(char* bytes, std::size_t size, std::string_view before = {});

// The sales of one run as the store keeps them: their lines joined by "\n", and each one's
// credits as an unsigned LEB128 number, one after the other.
struct PackedSales {
    std::string_view text;  // in `joined`, or where the lines lie when they follow each other
    std::string credits;
    std::size_t count = 0;

    // Packs the sales. Lines that lie one after the other, joined by "\n" (as the scanner leaves
    // the lines of a log of sales only), are not copied: `text` is where they lie.
    explicit PackedSales(std::span<const Sale> sales);
    PackedSales(const PackedSales&) = delete;
    PackedSales& operator=(const PackedSales&) = delete;

  private:
    std::string joined_;
};

// Reads the sales of a packed run in order.
class PackedSalesReader {
  public:
    PackedSalesReader(std::string_view text, std::string_view credits) noexcept
        : text_(text), credits_(credits) {}
    // The next sale, false after the last (or at bytes that are not a packed run).
    bool next(Sale& sale) noexcept;

  private:
    std::string_view text_;
    std::string_view credits_;
    bool done_ = false;
};

}  // namespace lw
