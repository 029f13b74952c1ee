// Benchmarks of the core over a generated game folder (see make_game_folder): the character
// scan, also of two crafted folders full of links, reading, cleaning and summing every shop
// log, the whole of what "Alle" asks of the core and its parts, and the amount texts. Every
// operation is first run once and checked against the folder's manifest, so a benchmark never
// times a wrong result; that run also warms the caches.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "benchmark_main.h"
#include "core/amount_text.h"
#include "core/earnings.h"
#include "core/find_files.h"
#include "core/followed_logs.h"
#include "core/line_filter.h"
#include "core/log_lines.h"
#include "core/log_scan.h"
#include "core/overview.h"
#include "core/roster.h"
#include "core/shop_log.h"
#include "game_logs.h"
#include "game_manifest.h"
#include "support/link_trees.h"

#ifdef __linux__
#include <sys/stat.h>
#endif

namespace {

using lw::bench::expect;

lw::bench::GameManifest game;

const lw::FileSystem& fileSystem() {
    return lw::platformFileSystem();
}

// What the window's start-up asks of the core to scan a game folder: search, scan table, merge
// into an empty roster.
std::vector<lw::TCharacter> scanCharacters(const std::string& aoDir = game.aoDir) {
    std::vector<std::string> found;
    lw::FindFiles(lw::prefsSearchPath(aoDir), found, fileSystem());
    const auto scanned = lw::getallchars(fileSystem(), aoDir, found);
    std::vector<lw::TCharacter> roster;
    std::int32_t count = 0;
    lw::mergeNewChars(roster, count, scanned);
    return roster;
}

const std::vector<std::string>& shopLogPaths() {
    return lw::bench::shopLogPaths(game);
}

const std::vector<std::string>& shopLogBytes() {
    static const std::vector<std::string> bytes = [] {
        std::vector<std::string> files;
        for (const auto& path : shopLogPaths()) {
            files.push_back(fileSystem().readFile(path));
        }
        return files;
    }();
    return bytes;
}

const lw::LogLines& allLines() {
    static const lw::LogLines lines = lw::loadAllShopLogs(fileSystem(), game.aoDir);
    return lines;
}

// Two game folders crafted to make a scan run without end: one whose Prefs folder holds a
// link to "/" beside a character, so the scan meets the whole machine with /proc, /sys and /dev;
// one whose character holds a ladder of 40 folders, each linking to the next two, so the paths
// to the last rung number over 10^8 while there are 41 folders.
struct HostileGames {
    std::string linkToRoot;
    std::string ladder;
};
HostileGames hostile;

HostileGames makeHostileGames(const std::filesystem::path& dataFolder) {
    const auto top = dataFolder / "hostile";
    std::filesystem::remove_all(top);  // removes the links, never what they lead to
    const auto root = top / "link-to-root" / "AO";
    std::filesystem::create_directories(root / "Prefs" / "Acc" / "Char");
    std::ofstream(root / "Prefs" / "Acc" / "Char" / "prefs.xml").flush();
    std::filesystem::create_directory_symlink("/", root / "Prefs" / "root");
    const auto ladder = top / "ladder" / "AO";
    lw::test::makeLinkLadder(ladder / "Prefs" / "Acc", 40);
    return {(root / "").string(), (ladder / "").string()};
}

// A game folder of the shop logs that once froze the window or ended the program: one of more
// bytes than the memory free allows to read (sparse), 4 GiB of zeros after a sale (sparse), and
// on Linux links to /proc/self/pagemap and /dev/zero and a FIFO, beside an ordinary log. "Alle"
// and the overview on it read the ordinary log and the sale before the zeros, and nothing more.
std::string hostileLogs;

std::string makeHostileLogs(const std::filesystem::path& dataFolder) {
    const auto ao = dataFolder / "hostile-logs" / "AO";
    std::filesystem::remove_all(ao.parent_path());  // removes the links, never what they lead to
    const auto logOf = [&](const char* character) {
        const auto folder = ao / "Prefs" / "Acc" / character;
        std::filesystem::create_directories(folder);
        return folder / "Playershoplog.html";
    };
    std::ofstream(logOf("Seller"), std::ios::binary) << "Sold Ring for 100\r\n";
    std::ofstream(logOf("Zeros"), std::ios::binary) << "sold 9\n";
    std::filesystem::resize_file(logOf("Zeros"), std::uint64_t{4} << 30);
    std::ofstream(logOf("Big"), std::ios::binary) << "sold 5\n";
    // Twice its bytes exceed the memory free, however much the machine has.
    const std::uint64_t free = fileSystem().availableMemory().value_or(0);
    std::filesystem::resize_file(logOf("Big"), std::max(free, std::uint64_t{30} << 30));
#ifdef __linux__
    std::filesystem::create_symlink("/proc/self/pagemap", logOf("Pagemap"));
    std::filesystem::create_symlink("/dev/zero", logOf("DevZero"));
    if (::mkfifo(logOf("Fifo").c_str(), 0600) != 0) {
        throw std::runtime_error("cannot make a FIFO in " + ao.string());
    }
#endif
    return (ao / "").string();
}

// What a click on "Alle" asks of the core, with the logs followed as the window follows them.
lw::LogLines allHostileLogs(lw::FollowedLogs& followed) {
    return lw::loadShopLogs(fileSystem(), lw::findShopLogs(fileSystem(), hostileLogs), {},
                            &followed);
}

void checkResults() {
    std::vector<std::string> prefs;
    lw::FindFiles(lw::prefsSearchPath(game.aoDir), prefs, fileSystem());
    // Every character's prefs.xml and the one in the Prefs folder itself.
    expect(static_cast<std::int64_t>(prefs.size()), game.characters + 1, "prefs.xml found");
    expect(static_cast<std::int64_t>(scanCharacters().size()), game.characters, "characters");
    expect(static_cast<std::int64_t>(shopLogPaths().size()), game.characters, "shop logs");
    std::int64_t bytes = 0;
    for (const auto& file : shopLogBytes()) {
        bytes += static_cast<std::int64_t>(file.size());
    }
    expect(bytes, game.logBytes, "log bytes");
    expect(static_cast<std::int64_t>(allLines().size()), game.logLines, "log lines");
    expect(lw::sumCredits(allLines()), game.totalCredits, "credits");

    const auto roster = scanCharacters();
    const lw::Overview overview = lw::buildOverview(fileSystem(), game.aoDir, roster,
                                                    static_cast<std::int32_t>(roster.size()));
    expect(overview.total, game.totalCredits, "overview total");
    expect(overview.lines, game.logLines, "overview lines");
    lw::FilteredLines every("CREDITS");
    every.linesAdded(allLines());
    expect(static_cast<std::int64_t>(every.lines().size()), game.logLines, "lines with credits");
    expect(every.lines().credits().total(), game.totalCredits, "credits of the filtered lines");

    const auto behindRoot = scanCharacters(hostile.linkToRoot);
    expect(!behindRoot.empty() && behindRoot[0].CharDir == "Char", 1, "character beside /");
    // Every rung's prefs.xml lies below the one character, the first rung.
    expect(static_cast<std::int64_t>(scanCharacters(hostile.ladder).size()), 1, "ladder");

    lw::FollowedLogs followed;
    const lw::LogLines lines = allHostileLogs(followed);
    expect(static_cast<std::int64_t>(lines.size()), 2, "hostile logs: lines");
    expect(lw::sumCredits(lines), 109, "hostile logs: credits");
    expect(static_cast<std::int64_t>(followed.unread().size()), 1, "hostile logs: left unread");
    expect(lw::buildOverview(fileSystem(), hostileLogs, {}, 0).total, 109,
           "hostile logs: overview total");
}

void BM_FindFiles(benchmark::State& state) {
    const std::string path = lw::prefsSearchPath(game.aoDir);
    for (auto _ : state) {
        std::vector<std::string> found;
        lw::FindFiles(path, found, fileSystem());
        benchmark::DoNotOptimize(found.data());
    }
    state.SetItemsProcessed(state.iterations() * game.entries);
}
BENCHMARK(BM_FindFiles)->Unit(benchmark::kMillisecond)->UseRealTime();

// The core of the window's character scan: search, scan table, merge into an empty roster.
void BM_Getnewchars(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(scanCharacters().data());
    }
    state.SetItemsProcessed(state.iterations() * game.entries);
}
BENCHMARK(BM_Getnewchars)->Unit(benchmark::kMillisecond)->UseRealTime();

// The scan of a game folder whose Prefs folder holds a link to "/": every real folder of the
// machine once, no pseudo file system. Its time grows with the machine's folders.
void BM_ScanLinkToRoot(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(scanCharacters(hostile.linkToRoot).data());
    }
}
BENCHMARK(BM_ScanLinkToRoot)->Unit(benchmark::kMillisecond)->UseRealTime();

// The scan of a game folder holding a ladder of 40 folders, each linking to the next two.
void BM_ScanLinkLadder(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(scanCharacters(hostile.ladder).data());
    }
}
BENCHMARK(BM_ScanLinkLadder)->Unit(benchmark::kMillisecond)->UseRealTime();

// Reading, cleaning and summing every shop log, the files being known.
void BM_ReadCleanSum(benchmark::State& state) {
    const auto& paths = shopLogPaths();
    for (auto _ : state) {
        const lw::LogLines lines = lw::loadShopLogs(fileSystem(), paths);
        benchmark::DoNotOptimize(lw::sumCredits(lines));
    }
    state.SetBytesProcessed(state.iterations() * game.logBytes);
}
BENCHMARK(BM_ReadCleanSum)->Unit(benchmark::kMillisecond)->UseRealTime();

// What a click on "Alle" asks of the core: search the whole tree for the logs, read and clean
// them, sum the lines.
void BM_AllLogs(benchmark::State& state) {
    for (auto _ : state) {
        const lw::LogLines lines = lw::loadAllShopLogs(fileSystem(), game.aoDir);
        benchmark::DoNotOptimize(lw::sumCredits(lines));
    }
    state.SetBytesProcessed(state.iterations() * game.logBytes);
}
BENCHMARK(BM_AllLogs)->Unit(benchmark::kMillisecond)->UseRealTime();

// The overview of every character: search, read each log once, sum per log and in all, match
// the logs to the roster. Its target compares it with BM_AllLogs, what "Alle" asks.
void BM_Overview(benchmark::State& state) {
    const auto roster = scanCharacters();
    const auto count = static_cast<std::int32_t>(roster.size());
    for (auto _ : state) {
        benchmark::DoNotOptimize(lw::buildOverview(fileSystem(), game.aoDir, roster, count).total);
    }
    state.SetBytesProcessed(state.iterations() * game.logBytes);
}
BENCHMARK(BM_Overview)->Unit(benchmark::kMillisecond)->UseRealTime();

// "Alle" and the overview on the hostile logs: each must end as fast as the ordinary log and
// the sale before the zeros can be read.
void BM_HostileLogsAlle(benchmark::State& state) {
    for (auto _ : state) {
        lw::FollowedLogs followed;
        benchmark::DoNotOptimize(lw::sumCredits(allHostileLogs(followed)));
    }
}
BENCHMARK(BM_HostileLogsAlle)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_HostileLogsOverview(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(lw::buildOverview(fileSystem(), hostileLogs, {}, 0).total);
    }
}
BENCHMARK(BM_HostileLogsOverview)->Unit(benchmark::kMillisecond)->UseRealTime();

// The filter over all lines for an item's name (one line in sixteen holds it) and for a word
// that every line holds, which copies every line into the filtered view.
void BM_FilterLines(benchmark::State& state, const char* text) {
    const lw::LogLines& lines = allLines();
    for (auto _ : state) {
        lw::FilteredLines filtered(text);
        filtered.linesAdded(lines);
        benchmark::DoNotOptimize(filtered.lines().credits().total());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(lines.size()));
}
BENCHMARK_CAPTURE(BM_FilterLines, item, "signal flare")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_FilterLines, every_line, "CREDITS")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The parts of BM_AllLogs, to tell where its time goes.
void BM_FindShopLogs(benchmark::State& state) {
    const std::string path = lw::shopLogSearchPath(game.aoDir);
    for (auto _ : state) {
        std::vector<std::string> found;
        lw::FindFiles(path, found, fileSystem());
        benchmark::DoNotOptimize(found.data());
    }
}
BENCHMARK(BM_FindShopLogs)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ReadLogBytes(benchmark::State& state) {
    const auto& paths = shopLogPaths();
    for (auto _ : state) {
        for (const auto& path : paths) {
            benchmark::DoNotOptimize(fileSystem().readFile(path).data());
        }
    }
    state.SetBytesProcessed(state.iterations() * game.logBytes);
}
BENCHMARK(BM_ReadLogBytes)->Unit(benchmark::kMillisecond)->UseRealTime();

// The files' bytes already read, split, cleaned and summed as a read hands them on.
void BM_SplitAndClean(benchmark::State& state) {
    for (auto _ : state) {
        lw::LogLines lines;
        for (const auto& bytes : shopLogBytes()) {
            lines.appendFile(bytes);
        }
        benchmark::DoNotOptimize(lines.size());
    }
    state.SetBytesProcessed(state.iterations() * game.logBytes);
}
BENCHMARK(BM_SplitAndClean)->Unit(benchmark::kMillisecond)->UseRealTime();

// The scanner alone over the bytes already read: lines split, tags cut, runs of digits found,
// without the line index and the sum that BM_SplitAndClean adds.
void BM_ScanLogs(benchmark::State& state) {
    std::vector<std::string> files;
    for (auto _ : state) {
        state.PauseTiming();
        files = shopLogBytes();  // into the same memory each time: no page faults are timed
        state.ResumeTiming();
        std::size_t digits = 0;
        for (auto& bytes : files) {
            lw::LogScanner scanner(bytes.data(), bytes.size());
            while (const auto line = scanner.next()) {
                digits += line->digits.size();
            }
        }
        benchmark::DoNotOptimize(digits);
    }
    state.SetBytesProcessed(state.iterations() * game.logBytes);
}
BENCHMARK(BM_ScanLogs)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SumCredits(benchmark::State& state) {
    const lw::LogLines& lines = allLines();
    for (auto _ : state) {
        benchmark::DoNotOptimize(lw::sumCredits(lines));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(lines.size()));
}
BENCHMARK(BM_SumCredits)->Unit(benchmark::kMillisecond)->UseRealTime();

// What fresh memory costs on this machine: as large as the logs' bytes, written once. A first
// load of all the logs pays it for their cleaned text (about 70 % of the bytes); later loads
// find the memory that earlier ones let go.
void BM_FreshMemory(benchmark::State& state) {
    const auto bytes = static_cast<std::size_t>(game.logBytes);
    for (auto _ : state) {
        std::string text(bytes, 'x');
        benchmark::DoNotOptimize(text.data());
    }
    state.SetBytesProcessed(state.iterations() * game.logBytes);
}
BENCHMARK(BM_FreshMemory)->Unit(benchmark::kMillisecond)->UseRealTime();

// The three captions of one tax-rate change; argument: the total.
void BM_AmountCaptions(benchmark::State& state) {
    const std::int64_t total = state.range(0);
    for (auto _ : state) {
        benchmark::DoNotOptimize(lw::amountCaptions(total, 17, ".").data());
    }
}
BENCHMARK(BM_AmountCaptions)->Arg(0)->Arg(1'234'567)->Arg(2'147'483'647);

void BM_AmountText(benchmark::State& state) {
    const lw::Extended value = lw::Extended(state.range(0)) * 97 / 100;
    for (auto _ : state) {
        benchmark::DoNotOptimize(lw::amountText(value, ".").data());
    }
}
BENCHMARK(BM_AmountText)->Arg(250)->Arg(2'147'483'647);

}  // namespace

int main(int argc, char** argv) {
    return lw::bench::benchmarkMain(argc, argv, "core_bench", [](const char* data) {
        game = lw::bench::readManifest(data);
        hostile = makeHostileGames(data);
        hostileLogs = makeHostileLogs(data);
        checkResults();
    });
}
