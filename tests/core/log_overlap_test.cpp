// The rule that tells which lines of a shorter, replaced or rewritten log are new.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "core/log_overlap.h"

namespace lw {
namespace {

std::vector<std::string_view> lines(std::initializer_list<std::string_view> list) {
    return list;
}

TEST(LogOverlap, NewLinesFollowTheLongestStoredRunTheFileBeginsWith) {
    struct Case {
        const char* name;
        std::vector<std::string_view> stored;
        std::vector<std::string_view> file;
        std::size_t run;  // the file's lines from here on are new
    };
    const Case cases[] = {
        {"append", lines({"a 1", "b 2"}), lines({"a 1", "b 2", "c 3"}), 2},
        {"rewrite with more", lines({"a 1", "b 2", "c 3"}),
         lines({"a 1", "b 2", "c 3", "d 4", "e 5"}), 3},
        {"rewrite the same", lines({"a 1", "b 2", "c 3"}), lines({"a 1", "b 2", "c 3"}), 3},
        {"emptied and restarted", lines({"a 1", "b 2", "c 3"}), lines({"x 7", "y 8"}), 0},
        {"oldest lines dropped", lines({"a 1", "b 2", "c 3", "d 4"}), lines({"c 3", "d 4", "e 5"}),
         2},
        {"oldest dropped, none added", lines({"a 1", "b 2", "c 3"}), lines({"b 2", "c 3"}), 2},
        {"replaced by other content", lines({"a 1", "b 2"}), lines({"p 9", "a 1", "b 2"}), 0},
        {"empty file", lines({"a 1", "b 2"}), lines({}), 0},
        {"nothing stored", lines({}), lines({"a 1", "b 2"}), 0},
        {"both empty", lines({}), lines({}), 0},
        // The longest run wins, also where a shorter one fits first.
        {"lines that repeat", lines({"a 1", "b 2", "a 1", "b 2"}),
         lines({"a 1", "b 2", "a 1", "b 2", "c 3"}), 4},
        {"repeats, oldest dropped", lines({"a 1", "b 2", "a 1", "b 2"}),
         lines({"a 1", "b 2", "c 3"}), 2},
        {"repeats, one line over and over", lines({"a 1", "a 1", "a 1"}),
         lines({"a 1", "a 1", "a 1", "a 1"}), 3},
        {"repeats, fewer in the file", lines({"a 1", "a 1", "a 1"}), lines({"a 1", "a 1"}), 2},
        {"a run that breaks off", lines({"a 1", "b 2", "a 1", "c 3"}),
         lines({"a 1", "b 2", "a 1", "d 4"}), 0},
        {"a run of one at the end", lines({"a 1", "b 2", "c 3"}), lines({"c 3", "a 1", "b 2"}), 1},
        {"the last stored line changed", lines({"a 1", "b 2"}), lines({"a 1", "b 20"}), 0},
        {"text is compared exactly", lines({"a 1"}), lines({"A 1", "a 1"}), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(overlapLength(c.stored, c.file), c.run);
    }
}

// A million stored lines of a few values that repeat, a file that drops the oldest half: the
// answer comes from one pass over the lines, not from trying every run.
TEST(LogOverlap, MillionLinesThatRepeatAreMatchedInOnePass) {
    std::vector<std::string> texts;
    for (int i = 0; i < 1'000'000; ++i) {
        texts.push_back("Sold " + std::to_string(i % 3) + " credits");
    }
    const std::vector<std::string_view> stored(texts.begin(), texts.end());
    std::vector<std::string_view> file(stored.begin() + 500'001, stored.end());
    file.push_back("Sold 99 credits");
    EXPECT_EQ(overlapLength(stored, file), 499'999u);
}

}  // namespace
}  // namespace lw
