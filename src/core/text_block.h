#pragma once

#include <cstddef>
#include <map>
#include <mutex>

namespace lw {

// Blocks of memory let go, kept for the blocks asked for next, up to kKeptBytes in all.
// Safe to use from several threads (lines are let go on a worker thread).
class KeptBlocks {
  public:
    static constexpr std::size_t kKeptBytes = std::size_t{128} << 20;

    KeptBlocks() = default;
    // Gives the blocks it keeps back to the system.
    ~KeptBlocks();
    KeptBlocks(const KeptBlocks&) = delete;
    KeptBlocks& operator=(const KeptBlocks&) = delete;

    // The program's own, never destroyed: blocks may be let go while the program ends.
    static KeptBlocks& shared();

    // The smallest kept block of at least `size` bytes and no more than twice that (or 1 MiB
    // more), taken out, with its size in `taken`; nullptr when there is none.
    char* take(std::size_t size, std::size_t& taken);

    // Keeps the block of `size` bytes; false, keeping nothing, when that would pass
    // kKeptBytes or there is no memory for the note.
    bool keep(char* block, std::size_t size) noexcept;

  private:
    std::mutex mutex_;
    std::multimap<std::size_t, char*> blocks_;
    std::size_t kept_ = 0;
};

// A block of memory for text that is written into it before it is read; it moves, it is not
// copied. A block that goes is kept for the next one asked for (KeptBlocks), so that logs read
// again find their memory ready: fresh memory costs the kernel a page fault and zeroing for every
// 4 KiB, about as much as reading the bytes does. (Giving the kept pages free with MADV_FREE
// cost a tenth of a load of all logs again, so they are simply kept.)
class TextBlock {
  public:
    TextBlock() noexcept = default;
    // At least `bytes` bytes: a block that `kept` keeps, or a fresh one; it goes back to `kept`,
    // which must outlive it. Throws std::bad_alloc when there is no memory.
    explicit TextBlock(std::size_t bytes, KeptBlocks& kept = KeptBlocks::shared());
    TextBlock(TextBlock&& other) noexcept;
    TextBlock& operator=(TextBlock&& other) noexcept;
    ~TextBlock();

    char* data() const noexcept { return data_; }
    std::size_t size() const noexcept { return size_; }

  private:
    char* data_ = nullptr;
    std::size_t size_ = 0;
    KeptBlocks* kept_ = nullptr;
};

}  // namespace lw
