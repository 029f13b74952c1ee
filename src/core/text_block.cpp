#include "core/text_block.h"

#include <algorithm>
#include <map>
#include <mutex>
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
    if (bytes > static_cast<std::size_t>(-1) - kPage) {
        throw std::bad_alloc();
    }
    return (std::max<std::size_t>(bytes, 1) + kPage - 1) & ~(kPage - 1);
}

char* freshBlock(std::size_t size) {
#ifdef __linux__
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

void freeBlock(char* block, std::size_t size) noexcept {
#ifdef __linux__
    ::munmap(block, size);
#else
    (void)size;
    ::operator delete(block);
#endif
}

// The kept blocks by size; shared by all threads (lines are let go on a worker thread).
class KeptBlocks {
  public:
    char* take(std::size_t size, std::size_t& taken) {
        const std::lock_guard lock(mutex_);
        const auto fit = blocks_.lower_bound(size);
        if (fit == blocks_.end() ||
            fit->first > std::max(2 * size, size + (std::size_t{1} << 20))) {
            return nullptr;
        }
        taken = fit->first;
        char* const block = fit->second;
        kept_ -= taken;
        blocks_.erase(fit);
        return block;
    }

    bool keep(char* block, std::size_t size) noexcept {
        try {
            const std::lock_guard lock(mutex_);
            if (kept_ + size > TextBlock::kKeptBytes) {
                return false;
            }
            blocks_.emplace(size, block);
            kept_ += size;
        } catch (...) {
            return false;  // no memory for the note: the block is freed instead
        }
        return true;
    }

  private:
    std::mutex mutex_;
    std::multimap<std::size_t, char*> blocks_;
    std::size_t kept_ = 0;
};

KeptBlocks& keptBlocks() {
    // Never destroyed: blocks may be let go while the program ends.
    static KeptBlocks* const blocks = new KeptBlocks;
    return *blocks;
}

}  // namespace

TextBlock::TextBlock(std::size_t bytes) {
    const std::size_t size = pagesFor(bytes);
    std::size_t taken = 0;
    if (char* const kept = keptBlocks().take(size, taken)) {
        data_ = kept;
        size_ = taken;
        return;
    }
    data_ = freshBlock(size);
    size_ = size;
}

TextBlock::TextBlock(TextBlock&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)) {}

TextBlock& TextBlock::operator=(TextBlock&& other) noexcept {
    if (this != &other) {
        TextBlock gone(std::move(*this));
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
    }
    return *this;
}

TextBlock::~TextBlock() {
    if (data_ != nullptr && !keptBlocks().keep(data_, size_)) {
        freeBlock(data_, size_);
    }
}

}  // namespace lw
