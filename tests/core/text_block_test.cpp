#include "core/text_block.h"

#include <cstring>
#include <vector>

#include <gtest/gtest.h>

namespace lw {
namespace {

constexpr std::size_t kMiB = std::size_t{1} << 20;

// Each case with blocks kept by its own pool, whatever the program's pool holds: here blocks of
// the sizes the cases ask for, as other tests may leave them.
TEST(TextBlock, ABlockLetGoServesTheNextOfAboutItsSize) {
    for (const std::size_t size : {3 * kMiB, 12 * kMiB, 100 * kMiB}) {
        TextBlock left(size);
    }
    struct Case {
        const char* name;
        std::size_t first;
        std::size_t next;
        bool same;
    };
    const Case cases[] = {
        {"the same size", 3 * kMiB + 4096, 3 * kMiB + 4096, true},
        {"a little less", 5 * kMiB + 4096, 5 * kMiB, true},
        {"half of it", 22 * kMiB, 11 * kMiB, true},
        {"far less", 44 * kMiB, 7 * kMiB, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KeptBlocks kept;
        const char* first = nullptr;
        {
            TextBlock block(c.first, kept);
            ASSERT_GE(block.size(), c.first);
            std::memset(block.data(), 'x', c.first);  // it is memory one may write
            first = block.data();
        }
        TextBlock next(c.next, kept);
        ASSERT_GE(next.size(), c.next);
        std::memset(next.data(), 'y', c.next);
        EXPECT_EQ(next.data() == first, c.same);
    }
}

TEST(TextBlock, MovedBlocksKeepTheirMemory) {
    TextBlock a(kMiB + 12288);
    char* const data = a.data();
    TextBlock b(std::move(a));
    EXPECT_EQ(b.data(), data);
    EXPECT_EQ(a.data(), nullptr);
    TextBlock c;
    c = std::move(b);
    EXPECT_EQ(c.data(), data);
    EXPECT_EQ(b.size(), 0u);
}

}  // namespace
}  // namespace lw
