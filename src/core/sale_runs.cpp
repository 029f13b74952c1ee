/*
 * Finds the sales in a log's bytes and packs a run of them for the store. scanSales decides how
 * many bytes count as taken in, keeps a seam of the last raw bytes, and collects lines whose
 * digits convert. PackedSales writes the credits as LEB128 bytes and the texts joined by newlines,
 * copying the texts only when they do not already lie one after another. PackedSalesReader reads
 * both in step.
 */
#include "core/sale_runs.h"

#include <algorithm>

#include "core/credits.h"
#include "core/log_scan.h"

namespace lw {

ScannedSales scanSales(char* data, std::size_t size, std::string_view before) {
    ScannedSales scanned;
    const std::string_view bytes(data, size);
    const std::size_t nul = bytes.find('\0');
    std::size_t text = 0;
    if (nul != std::string_view::npos) {
        scanned.ended = true;
        // After a NUL, every byte counts as taken, but only the text before the NUL is scanned.
        scanned.taken = bytes.size();
        text = nul;
    } else {
        const std::size_t lastBreak = bytes.find_last_of("\r\n");
        // "ab\ncd" gives taken 3, so "cd" waits for its line end.
        scanned.taken = lastBreak == std::string_view::npos ? 0 : lastBreak + 1;
        text = scanned.taken;
    }
    const std::size_t tail = std::min(scanned.taken, kSeamBytes);
    // The seam is built before the scanner runs, because the scanner cleans the bytes in place and
    // the seam must stay raw.
    scanned.seam = std::string(before);
    scanned.seam += bytes.substr(scanned.taken - tail, tail);
    // With 40 bytes in `before` and 30 taken, the seam has 70 bytes and is cut down to its last
    // 64.
    scanned.seam.erase(0, scanned.seam.size() - std::min(scanned.seam.size(), kSeamBytes));
    LogScanner scanner(data, text);
    while (const auto line = scanner.next()) {
        if (line->digits.empty()) {
            continue;
        }
        if (const auto value = runValue(line->digits)) {
            scanned.sales.push_back({line->text, *value});
        }
    }
    scanned.utf8 = scanner.utf8();
    return scanned;
}

PackedSales::PackedSales(std::span<const Sale> sales) : count(sales.size()) {
    credits.reserve(sales.size() * 2);
    bool adjacent = true;
    for (std::size_t i = 0; i < sales.size(); ++i) {
        // 300 is written as 0xAC 0x02: the low seven bits with the high bit set, then the rest.
        auto value = static_cast<std::uint32_t>(sales[i].credits);
        while (value >= 0x80) {
            credits += static_cast<char>((value & 0x7f) | 0x80);
            value >>= 7;
        }
        credits += static_cast<char>(value);
        // The texts count as adjacent when each one starts exactly one byte after the one before
        // it ends.
        adjacent = adjacent && (i == 0 || sales[i].text.data() == sales[i - 1].text.data() +
                                                                      sales[i - 1].text.size() + 1);
    }
    if (sales.empty()) {
        return;
    }
    if (adjacent) {
        const char* first = sales.front().text.data();
        text = std::string_view(first, static_cast<std::size_t>(sales.back().text.data() +
                                                                sales.back().text.size() - first));
        return;
    }
    for (const Sale& sale : sales) {
        joined_ += sale.text;
        joined_ += '\n';
    }
    // The last newline is dropped, so the text has the same form as in the adjacent case.
    joined_.pop_back();
    text = joined_;
}

bool PackedSalesReader::next(Sale& sale) noexcept {
    if (done_ || credits_.empty()) {
        return false;
    }
    std::uint32_t value = 0;
    for (int shift = 0;; shift += 7) {
        // A 32-bit value needs at most five bytes, so a sixth byte, or bytes that run out
        // mid-number, end the reading.
        if (credits_.empty() || shift > 28) {
            done_ = true;
            return false;
        }
        const auto byte = static_cast<unsigned char>(credits_.front());
        credits_.remove_prefix(1);
        value |= static_cast<std::uint32_t>(byte & 0x7f) << shift;
        if (byte < 0x80) {
            break;
        }
    }
    // When no newline is left, find gives npos, and min turns that into the rest of the text as
    // the last line.
    const std::size_t end = std::min(text_.find('\n'), text_.size());
    sale.text = text_.substr(0, end);
    sale.credits = static_cast<std::int32_t>(value);
    text_.remove_prefix(std::min(end + 1, text_.size()));
    return true;
}

}  // namespace lw
