#include "core/log_tail.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/error.h"
#include "core/followed_logs.h"
#include "core/shop_log.h"
#include "support/log_lines_of.h"
#include "support/memory_file_system.h"
#include "support/temp_dir.h"

namespace lw {
namespace {

using test::MemoryFileSystem;
using Change = LogTail::Change;
using Result = FollowedLogs::Result;
using namespace std::string_literals;

using test::linesOf;

// The credit total of the lines, or the error text a sum gives.
std::string totalOf(const LogLines& lines) {
    try {
        return std::to_string(lines.credits().total());
    } catch (const Error& e) {
        return e.what();
    }
}

// Memory files that tell which file they are and when they changed, as the machine's file
// systems do: a file replaced by another gets another identity (`replace`), and every change of
// its bytes gives it another change time.
class StampedFileSystem : public MemoryFileSystem {
  public:
    std::map<std::string, std::uint64_t, std::less<>> nodes;  // 0 where not given

    void replace(const std::string& path, std::string bytes) {
        ++nodes[path];
        files[path] = std::move(bytes);
    }
    std::optional<FileStamp> fileStamp(std::string_view path) const override {
        const auto it = files.find(path);
        if (it == files.end()) {
            return std::nullopt;
        }
        const auto node = nodes.find(path);
        return FileStamp{1, node == nodes.end() ? 0 : node->second, it->second.size(),
                         static_cast<std::int64_t>(std::hash<std::string>{}(it->second))};
    }
    mutable std::map<std::string, int, std::less<>> wholeReads;  // by path

    std::size_t readFileInto(std::string_view path, ReadBuffer& into) const override {
        ++wholeReads[std::string(path)];
        return MemoryFileSystem::readFileInto(path, into);
    }
    FilePart readFileFrom(std::string_view path, std::uint64_t offset,
                          std::uint64_t most) const override {
        std::string bytes = readFile(path);
        const FileStamp stamp = *fileStamp(path);
        bytes.erase(0, static_cast<std::size_t>(std::min<std::uint64_t>(offset, bytes.size())));
        bytes.resize(static_cast<std::size_t>(std::min<std::uint64_t>(most, bytes.size())));
        return {std::move(bytes), stamp};
    }
};

// Logs followed in memory files, kept up to date as the window keeps its view: appended lines
// go in, and the logs to be read again are read again whole, each alone.
class Followed {
  public:
    StampedFileSystem fs;
    std::vector<std::string> paths;
    LogLines lines;
    FollowedLogs logs;
    int readsAgain = 0;

    // Reads the logs as a click does.
    void load() { lines = loadShopLogs(fs, paths, {}, &logs); }
    // Looks at the logs whose paths are in `only` (all when null), as the window does at the
    // logs a report names.
    void update(std::vector<LineRange>* inserted = nullptr,
                const std::vector<std::string>* only = nullptr) {
        if (logs.update(fs, lines, only, inserted) != Result::kReadAgain) {
            return;
        }
        ++readsAgain;
        FollowedLogs readLogs;
        LogLines read;
        try {
            read = loadShopLogs(fs, logs.readAgainPaths(), {}, &readLogs);
        } catch (const Error&) {
            return;  // they wait, to be read again at the next update
        }
        EXPECT_TRUE(logs.takeReadAgain(lines, std::move(read), std::move(readLogs)));
    }
    // What a fresh read of all logs shows.
    LogLines fresh() const { return loadShopLogs(fs, paths); }
    // Whether the last line of every log has its line end (or a NUL ended its text): a line
    // still being written waits for its end, which a fresh read does not.
    bool linesEnded() const {
        return std::all_of(paths.begin(), paths.end(), [&](const std::string& path) {
            const std::string& bytes = fs.files.at(path);
            return bytes.empty() || bytes.back() == '\n' || bytes.back() == '\r' ||
                   bytes.find('\0') != std::string::npos;
        });
    }
    // Whether the view shows what a fresh read shows: the lines, their encodings and the total.
    void expectFresh() const {
        const LogLines read = fresh();
        ASSERT_EQ(linesOf(lines), linesOf(read));
        ASSERT_EQ(totalOf(lines), totalOf(read));
        for (std::size_t l = 0; l < read.size(); ++l) {
            ASSERT_EQ(lines.isUtf8(l), read.isUtf8(l)) << "line " << l;
        }
    }
};

// Whatever way the bytes arrive, the view ends with the lines and the total a fresh read gives,
// and only a line shown before its end forces a whole read.
TEST(LogTail, AppendsInPiecesGiveWhatAWholeReadGives) {
    const struct Case {
        const char* name;
        std::string first;  // in the file at the first read
        std::string rest;   // appended in pieces
        bool readAgain;     // whether a whole read is needed on the way
    } cases[] = {
        {"whole lines", "sold 1\n", "sold 20\nsold 300\n", false},
        {"CR LF split between writes", "a 1\r\n", "b 2\r\nc 3\r\n\r\nd 4\r\n", false},
        {"a CR at the end, its LF later", "a 1\r", "\nb 2\r", false},
        {"CR alone and LF CR", "x\r", "y 5\rz 6\n\rw 7\n", false},
        {"tags cut in appended lines", "",
         "<div indent=wrapped>sold 7</div>\n</<div indent=wrapped>div>9\n", false},
        {"empty lines", "\n", "\n\n5\n\n", false},
        {"a NUL ends the text", "a 1\n", "b 2\nc 3\0d 4\n"s, false},
        {"a NUL in the first read", "a 1\0b"s, "c 3\n", false},
        {"UTF-8 text", "Verk\xc3\xa4ufe 1\n", "M\xc3\xbcnze 2\n", false},
        {"Windows-1252 text", "Verk\xe4ufe 1\n", "M\xfcnze 2\n", false},
        {"Windows-1252 after UTF-8", "Verk\xc3\xa4ufe 1\n", "M\xfcnze 2\n", true},
        {"Windows-1252 into an empty file", "", "M\xfcnze 2\n", false},
        {"a run too large", "a 1\n", "b 2147483648\nc 3\n", false},
        {"the first read ended inside a line", "sold 1", "0\nsold 2\n", true},
        {"the first read ended before a line end", "sold 1", "\nsold 2\n", false},
    };
    for (const Case& c : cases) {
        for (const std::size_t piece : {1u, 2u, 3u, 7u, 1000u}) {
            SCOPED_TRACE(std::string(c.name) + ", pieces of " + std::to_string(piece));
            Followed f;
            f.paths = {"log"};
            f.fs.files["log"] = c.first;
            f.load();
            for (std::size_t at = 0; at < c.rest.size(); at += piece) {
                f.fs.files["log"] += c.rest.substr(at, piece);
                f.update();
            }
            const LogLines fresh = f.fresh();
            EXPECT_EQ(linesOf(f.lines), linesOf(fresh));
            EXPECT_EQ(totalOf(f.lines), totalOf(fresh));
            for (std::size_t i = 0; i < fresh.size(); ++i) {
                EXPECT_EQ(f.lines.isUtf8(i), fresh.isUtf8(i)) << "line " << i;
            }
            EXPECT_EQ(f.readsAgain > 0, c.readAgain);
        }
    }
}

// Random logs written in random pieces, over several logs at once: after every step that leaves
// each log's last line ended, the view shows what a fresh read of all of them shows. With failing
// reads, logs are now and then unreadable for a step or replaced by another file; then the view
// agrees in every step in which every log can be read.
TEST(LogTail, RandomWritesGiveWhatAFreshReadGives) {
    const std::string_view atoms[] = {
        "a",      "7 ",       "12",   "\r",         "\n", "\r\n", "<div indent=wrapped>",
        "</div>", "\xc3\xa4", "\xe4", "99999999999"};
    for (const bool failingReads : {false, true}) {
        std::mt19937 rng(20261212);
        const auto pick = [&](std::size_t n) {
            return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng);
        };
        for (int round = 0; round < 300; ++round) {
            SCOPED_TRACE(std::string(failingReads ? "failing reads, " : "") + "round " +
                         std::to_string(round));
            Followed f;
            f.paths = {"a", "b", "c"};
            std::string whole[3];
            for (int i = 0; i < 3; ++i) {
                for (std::size_t n = pick(12); n > 0; --n) {
                    whole[i] += atoms[pick(std::size(atoms))];
                }
                if (pick(20) == 0) {
                    whole[i].insert(pick(whole[i].size() + 1), 1, '\0');
                }
                whole[i] += '\n';  // a last line shows once it has its end
                f.fs.files[f.paths[i]] = whole[i].substr(0, pick(whole[i].size() + 1));
            }
            f.load();
            for (int step = 0; step < 12; ++step) {
                SCOPED_TRACE("step " + std::to_string(step));
                // The logs written to or replaced in this step, which a report names.
                std::vector<std::string> changed;
                const std::size_t i = pick(3);
                std::string& file = f.fs.files[f.paths[i]];
                const std::size_t size = file.size();
                file = whole[i].substr(0, size + pick(whole[i].size() - size + 1));
                if (file.size() != size) {
                    changed.push_back(f.paths[i]);
                }
                if (failingReads) {
                    for (const std::string& path : f.paths) {
                        if (pick(8) == 0) {
                            f.fs.replace(path, f.fs.files[path]);
                            changed.push_back(path);
                        }
                        if (pick(4) == 0) {
                            f.fs.unreadable.insert(path);
                        } else {
                            f.fs.unreadable.erase(path);
                        }
                    }
                }
                f.update(nullptr, &changed);
                if (f.fs.unreadable.empty() && f.linesEnded()) {
                    f.expectFresh();
                }
            }
            f.fs.unreadable.clear();
            for (int i = 0; i < 3; ++i) {
                f.fs.files[f.paths[i]] = whole[i];
            }
            f.update();
            f.expectFresh();
        }
    }
}

// Lines that a log gained go in even when another log must be read again and that read fails:
// once the logs can be read again, the next change shows what a fresh read shows, whichever log
// the report names.
TEST(FollowedLogs, LinesOfOneLogStayWhenAnotherCannotBeReadAgain) {
    const struct Case {
        const char* name;
        void (*fault)(StampedFileSystem& fs);  // made to "b" while "a" gains "a 5"
        const char* total;                     // once "a" gained "a 7" as well
    } cases[] = {
        {"replaced by a file that cannot be read",
         [](StampedFileSystem& fs) {
             fs.replace("b", "b 20\n");
             fs.unreadable.insert("b");
         },
         "132"},
        {"replaced by a shorter one that cannot be read",
         [](StampedFileSystem& fs) {
             fs.replace("b", "b 2\n");
             fs.unreadable.insert("b");
         },
         "114"},
        {"shrunk and unreadable",
         [](StampedFileSystem& fs) {
             fs.files["b"] = "b\n";
             fs.unreadable.insert("b");
         },
         "112"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Followed f;
        f.paths = {"a", "b"};
        f.fs.files = {{"a", "a 100\n"}, {"b", "b 20\n"}};
        f.load();
        f.fs.files["a"] += "a 5\n";
        c.fault(f.fs);
        const std::vector<std::string> both{"a", "b"};
        f.update(nullptr, &both);
        f.fs.unreadable.clear();
        f.fs.files["a"] += "a 7\n";
        const std::vector<std::string> onlyA{"a"};
        f.update(nullptr, &onlyA);
        f.expectFresh();
        EXPECT_EQ(totalOf(f.lines), c.total);
    }
}

TEST(LogTail, ALineWithoutItsEndWaitsForIt) {
    Followed f;
    f.paths = {"log"};
    f.fs.files["log"] = "sold 1\n";
    f.load();
    f.fs.files["log"] += "sold 2";
    f.update();
    EXPECT_EQ(linesOf(f.lines), (std::vector<std::string>{"sold 1"}));
    EXPECT_EQ(totalOf(f.lines), "1");
    f.fs.files["log"] += "0\n";
    f.update();
    EXPECT_EQ(linesOf(f.lines), (std::vector<std::string>{"sold 1", "sold 20"}));
    EXPECT_EQ(totalOf(f.lines), "21");
    EXPECT_EQ(f.readsAgain, 0);
}

// Lines a log gains go in after that log's lines, also when other logs follow, and the total
// and the first error follow the new order.
TEST(FollowedLogs, LinesGoInAfterTheirLog) {
    Followed f;
    f.paths = {"a", "b", "c"};
    f.fs.files = {{"a", "a 1\n"}, {"b", "b 10\n"}, {"c", "c 100\nc 3000000000\n"}};
    f.load();
    EXPECT_EQ(totalOf(f.lines), "'3000000000' is not a valid integer value");

    f.fs.files["a"] += "a 2\na 2200000000\n";
    f.fs.files["b"] += "b 20\n";
    std::vector<LineRange> inserted;
    f.update(&inserted);
    EXPECT_EQ(linesOf(f.lines), linesOf(f.fresh()));
    EXPECT_EQ(inserted, (std::vector<LineRange>{{1, 2}, {4, 1}}));
    EXPECT_EQ(totalOf(f.lines), "'2200000000' is not a valid integer value");
    EXPECT_EQ(f.logs.added(), (std::vector<LineRange>{{1, 2}, {4, 1}}));

    f.fs.files["a"].resize(f.fs.files["a"].size() - 13);  // the line too large goes again
    f.fs.files["c"] = "c 100\n";
    f.update();
    EXPECT_EQ(f.readsAgain, 1);
    EXPECT_EQ(linesOf(f.lines), linesOf(f.fresh()));
    EXPECT_EQ(totalOf(f.lines), "133");
    // What was read at first stays unmarked; a log read again keeps at most its lines.
    EXPECT_EQ(f.logs.added(), (std::vector<LineRange>{{1, 1}, {3, 1}}));
}

// A log whose size stayed while its time changed may differ anywhere: that log alone is read
// again, and the view shows what a fresh read shows.
TEST(FollowedLogs, ALogRewrittenAtTheSameSizeIsReadAgainAlone) {
    const std::string log =
        "x 1\n<div indent=wrapped>sold 100</div>\nsome text to make it longer\n";
    const struct Case {
        const char* name;
        std::string rewritten;  // of the middle log, as long as before
    } cases[] = {
        {"a number in the middle",
         "x 1\n<div indent=wrapped>sold 900</div>\nsome text to make it longer\n"},
        {"the first byte",
         "y 1\n<div indent=wrapped>sold 100</div>\nsome text to make it longer\n"},
        {"lines joined and split",
         "x 1 <div indent=wrapped>sold 100</div>\nsome\ntext to make it longer\n"},
        {"in Windows-1252",
         "x 1\n<div indent=wrapped>sold 100</div>\nsome text to make it l\xe4nger\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(c.rewritten.size(), log.size());
        Followed f;
        f.paths = {"a", "b", "c"};
        f.fs.files = {{"a", "a 1\n"}, {"b", log}, {"c", "c 3\n"}};
        f.load();
        f.fs.files["b"] = c.rewritten;
        f.fs.files["c"] += "c 4\n";
        f.fs.wholeReads.clear();
        f.update();
        EXPECT_EQ(f.fs.wholeReads, (std::map<std::string, int, std::less<>>{{"b", 1}}));
        f.expectFresh();
        // It goes on following the log as it is now.
        f.fs.files["b"] += "b 7\n";
        f.update();
        f.expectFresh();
    }
}

TEST(FollowedLogs, ALogThatCannotBeReadNowWaitsWhileTheOthersGoOn) {
    Followed f;
    f.paths = {"a", "b"};
    f.fs.files = {{"a", "a 1\n"}, {"b", "b 2\n"}};
    f.load();
    f.fs.files["a"] += "a 3\n";
    f.fs.files["b"] += "b 4\n";
    f.fs.unreadable.insert("a");
    EXPECT_EQ(f.logs.update(f.fs, f.lines), Result::kAppended);
    EXPECT_EQ(linesOf(f.lines), (std::vector<std::string>{"a 1", "b 2", "b 4"}));
    f.fs.unreadable.clear();
    EXPECT_EQ(f.logs.update(f.fs, f.lines), Result::kAppended);
    EXPECT_EQ(linesOf(f.lines), linesOf(f.fresh()));
}

TEST(FollowedLogs, OnlyTheNamedLogsAreLookedAt) {
    Followed f;
    f.paths = {"a", "b"};
    f.fs.files = {{"a", "a 1\n"}, {"b", "b 2\n"}};
    f.load();
    f.fs.files["a"] += "a 3\n";
    f.fs.files["b"] += "b 4\n";
    const std::vector<std::string> only{"b"};
    EXPECT_EQ(f.logs.update(f.fs, f.lines, &only), Result::kAppended);
    EXPECT_EQ(linesOf(f.lines), (std::vector<std::string>{"a 1", "b 2", "b 4"}));
}

// On the machine's file system: what tells an append from a file that changed otherwise.
TEST(LogTail, TellsAnAppendFromOtherChanges) {
    namespace fs = std::filesystem;
    const struct Case {
        const char* name;
        void (*change)(const fs::path& log);
        Change expected;
    } cases[] = {
        {"nothing", [](const fs::path&) {}, Change::kNone},
        {"an append",
         [](const fs::path& log) {
             std::ofstream(log, std::ios::app | std::ios::binary) << "c 3\n";
         },
         Change::kAppended},
        {"rewritten in place at the same size",
         [](const fs::path& log) {
             // Before the last 64 bytes, which an append is checked by.
             std::fstream(log, std::ios::in | std::ios::out | std::ios::binary) << "a 9";
             fs::last_write_time(log, fs::last_write_time(log) + std::chrono::seconds(5));
         },
         Change::kReadAgain},
        {"touched: the same size at another time may be anything",
         [](const fs::path& log) {
             fs::last_write_time(log, fs::last_write_time(log) + std::chrono::seconds(5));
         },
         Change::kReadAgain},
        {"truncated", [](const fs::path& log) { std::ofstream(log, std::ios::binary) << "a"; },
         Change::kReadAgain},
        {"rewritten longer in place",
         [](const fs::path& log) { std::ofstream(log, std::ios::binary) << "x 9\ny 8\nz 7\n"; },
         Change::kReadAgain},
        {"replaced by another file",
         [](const fs::path& log) {
             std::ofstream(log.string() + ".new", std::ios::binary) << "a 1\nb 2\nc 3\n";
             fs::rename(log.string() + ".new", log);
         },
         Change::kReadAgain},
        {"removed", [](const fs::path& log) { fs::remove(log); }, Change::kReadAgain},
        {"a folder in its place",
         [](const fs::path& log) {
             fs::remove(log);
             fs::create_directory(log);
         },
         Change::kReadAgain},
    };
    const FileSystem& machine = platformFileSystem();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        const fs::path log =
            dir.write("Playershoplog.html", "a 1\n" + std::string(72, '-') + "\nb 2\n");
        const std::string path = log.string();
        const std::string read = machine.readFile(path);
        LogTail tail(path, *machine.fileStamp(path), read);
        tail.textRead(read.size(), true);
        c.change(log);
        const LogTail::Update update = tail.update(machine);
        EXPECT_EQ(update.change, c.expected);
        if (c.expected == Change::kAppended) {
            EXPECT_EQ(update.bytes, "c 3\n");
        }
        EXPECT_EQ(tail.update(machine).change,
                  c.expected == Change::kReadAgain ? Change::kReadAgain : Change::kNone);
    }
}

}  // namespace
}  // namespace lw
