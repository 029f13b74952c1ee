#pragma once

#include <cstddef>

namespace lw {

// A block of memory for text that is written into it before it is read; it moves, it is not
// copied. A block that goes is kept for the next one asked for, up to kKeptBytes in all, so
// that logs read again find their memory ready: fresh memory costs the kernel a page fault and
// zeroing for every 4 KiB, about as much as reading the bytes does. (Giving the kept pages free
// with MADV_FREE cost a tenth of a load of all logs again, so they are simply kept.)
class TextBlock {
  public:
    static constexpr std::size_t kKeptBytes = std::size_t{128} << 20;

    TextBlock() noexcept = default;
    // At least `bytes` bytes: a kept block no more than twice as large (or 1 MiB larger), or a
    // fresh one. Throws std::bad_alloc when there is no memory.
    explicit TextBlock(std::size_t bytes);
    TextBlock(TextBlock&& other) noexcept;
    TextBlock& operator=(TextBlock&& other) noexcept;
    ~TextBlock();

    char* data() const noexcept { return data_; }
    std::size_t size() const noexcept { return size_; }

  private:
    char* data_ = nullptr;
    std::size_t size_ = 0;
};

}  // namespace lw
