/*
 * Hands out page-rounded memory blocks for text and recycles them. A TextBlock takes the
 * best-fitting block that its KeptBlocks holds, or maps a fresh one. When it is destroyed it
 * offers the block back, and the block is freed only when the pool refuses it. KeptBlocks indexes
 * its blocks by size in a multimap under a mutex and counts the bytes it holds in kept_.
 */
#include "core/text_block.h"

#include <algorithm>
#include <new>
#include <utility>

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace lw {

namespace {

// Blocks are whole pages: on Linux they come straight from the kernel, so that one that is not
// kept goes back to it whole at once, whatever the allocator would do.
constexpr std::size_t kPage = 4096;

std::size_t pagesFor(std::size_t bytes) {
    // Keeps the round-up below from wrapping past the largest size_t.
    if (bytes > static_cast<std::size_t>(-1) - kPage) {
        throw std::bad_alloc();
    }
    // Rounds up to whole pages, with 0 bytes giving one page: 1 gives 4096, 5000 gives 8192. The
    // mask works because kPage is a power of two.
    return (std::max<std::size_t>(bytes, 1) + kPage - 1) & ~(kPage - 1);
}

char* freshBlock(std::size_t size) {
#ifdef __linux__
    // The kernel zero-fills anonymous private pages, and munmap returns them whole.
    void* const block =
        ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (block == MAP_FAILED) {
        throw std::bad_alloc();
    }
    return static_cast<char*>(block);
#else
    return static_cast<char*>(::operator new(size));
#endif
}

// `size` must match the block; TextBlock passes size_, the real size of the block it holds.
void freeBlock(char* block, std::size_t size) noexcept {
#ifdef __linux__
    ::munmap(block, size);
#else
    (void)size;
    ::operator delete(block);
#endif
}

}  // namespace

KeptBlocks::~KeptBlocks() {
    for (const auto& [size, block] : blocks_) {
        freeBlock(block, size);
    }
}

KeptBlocks& KeptBlocks::shared() {
    // Allocated and never deleted, so the pool outlives every static object whose blocks may come
    // back while the program exits.
    static KeptBlocks* const blocks = new KeptBlocks;
    return *blocks;
}

char* KeptBlocks::take(std::size_t size, std::size_t& taken) {
    const std::lock_guard lock(mutex_);
    const auto fit = blocks_.lower_bound(size);
    // lower_bound gives the smallest block of at least `size`; one larger than max(2 × size, size
    // + 1 MiB) stays kept. For 4096 the limit is 1 MiB + 4 KiB, for 4 MiB it is 8 MiB.
    if (fit == blocks_.end() || fit->first > std::max(2 * size, size + (std::size_t{1} << 20))) {
        return nullptr;
    }
    taken = fit->first;
    char* const block = fit->second;
    kept_ -= taken;
    blocks_.erase(fit);
    return block;
}

bool KeptBlocks::keep(char* block, std::size_t size) noexcept {
    try {
        const std::lock_guard lock(mutex_);
        // A block that would push the total past kKeptBytes is refused whole.
        if (kept_ + size > kKeptBytes) {
            return false;
        }
        blocks_.emplace(size, block);
        kept_ += size;
    } catch (...) {
        return false;  // no memory for the note: the block is freed instead
    }
    return true;
}

TextBlock::TextBlock(std::size_t bytes, KeptBlocks& kept) : kept_(&kept) {
    const std::size_t size = pagesFor(bytes);
    std::size_t taken = 0;
    // A reused block may be larger than asked; size_ takes its real size, so it is later kept or
    // freed at that size.
    if (char* const block = kept.take(size, taken)) {
        data_ = block;
        size_ = taken;
        return;
    }
    data_ = freshBlock(size);
    size_ = size;
}

TextBlock::TextBlock(TextBlock&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      kept_(other.kept_) {}

TextBlock& TextBlock::operator=(TextBlock&& other) noexcept {
    if (this != &other) {
        // The old block moves into `gone`, whose destructor gives it back when the function ends.
        TextBlock gone(std::move(*this));
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
        kept_ = other.kept_;
    }
    return *this;
}

TextBlock::~TextBlock() {
    // A moved-from block has a null data_, so nothing happens for it.
    if (data_ != nullptr && !kept_->keep(data_, size_)) {
        freeBlock(data_, size_);
    }
}

}  // namespace lw
