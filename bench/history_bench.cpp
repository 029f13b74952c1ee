// Benchmarks of the sales history's store over a generated game folder (see make_game_folder):
// the first take-in of every shop log (CPU of the whole process; the close that follows, and
// the file's size against the logs' bytes), one line appended to a log and taken in, opening a
// store of a million sales, and the per-day totals over a store of a million sales taken in live
// over two years, for one character and for all. Each result is checked before it is timed. The
// stores lie in a scratch folder below the data folder; the game folder is only read.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "benchmark_main.h"
#include "core/find_files.h"
#include "core/roster.h"
#include "core/sales_store.h"
#include "game_logs.h"
#include "game_manifest.h"
#include "measure.h"
#include "sale_lines.h"

namespace {

using lw::bench::expect;

namespace stdfs = std::filesystem;

lw::bench::GameManifest game;
stdfs::path scratch;

const lw::FileSystem& fileSystem() {
    return lw::platformFileSystem();
}

const std::vector<std::string>& shopLogPaths() {
    return lw::bench::shopLogPaths(game);
}

void emptyFolder(const stdfs::path& folder) {
    stdfs::remove_all(folder);
    stdfs::create_directories(folder);
}

// Takes every shop log of the game folder into the store in one take-in, as a start does;
// returns the sales added.
std::int64_t takeInAll(lw::SalesStore& store) {
    std::vector<lw::LogFile> logs;
    for (const std::string& path : shopLogPaths()) {
        logs.push_back({*lw::historyLog(game.aoDir, path), path});
    }
    return static_cast<std::int64_t>(store.takeInLogs(logs, fileSystem(), false).added);
}

// The first take-in of all logs into a new store. The store's close, which copies the WAL into
// the file, is timed apart (close_cpu_ms, the process's CPU); the file's size is that after it.
void BM_HistoryFirstTakeIn(benchmark::State& state) {
    const stdfs::path folder = scratch / "first";
    std::int64_t storeBytes = 0;
    std::vector<double> closeCpu;
    for (auto _ : state) {
        state.PauseTiming();
        emptyFolder(folder);
        state.ResumeTiming();
        auto store = std::make_unique<lw::SalesStore>(folder.string());
        benchmark::DoNotOptimize(takeInAll(*store));
        state.PauseTiming();
        const double before = lw::bench::cpuMs();
        store.reset();
        closeCpu.push_back(lw::bench::cpuMs() - before);
        storeBytes = 0;
        for (const auto& entry : stdfs::directory_iterator(folder)) {
            storeBytes += static_cast<std::int64_t>(entry.file_size());
        }
        state.ResumeTiming();
    }
    state.counters["store_bytes"] = static_cast<double>(storeBytes);
    state.counters["close_cpu_ms"] = lw::bench::median(closeCpu);
    state.SetBytesProcessed(state.iterations() * game.logBytes);
}
BENCHMARK(BM_HistoryFirstTakeIn)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

// One sale line appended to a followed log, taken in by the take-in of the whole log (a look at
// the file's stamp, a read of the new bytes and the few before them, one transaction), in a
// store that holds every log of the game folder.
void BM_HistoryAppendOneLine(benchmark::State& state) {
    const stdfs::path folder = scratch / "append";
    emptyFolder(folder);
    const std::string aoDir = (scratch / "append-game" / "").string();
    const stdfs::path log = stdfs::path(aoDir) / "Prefs" / "Acc" / "Trader" / "Playershoplog.html";
    stdfs::create_directories(log.parent_path());
    stdfs::copy_file(shopLogPaths().front(), log, stdfs::copy_options::overwrite_existing);
    const lw::HistoryLog name = *lw::historyLog(aoDir, log.string());
    lw::SalesStore store(folder.string());
    takeInAll(store);
    store.takeInLog(name, fileSystem(), log.string(), true);
    std::mt19937 rng(7);
    std::int64_t total = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::string line = "<div indent=wrapped>";
        lw::bench::appendSale(line, rng, total);
        line += "</div>\r\n";
        std::ofstream(log, std::ios::binary | std::ios::app) << line;
        state.ResumeTiming();
        expect(static_cast<std::int64_t>(
                   store.takeInLog(name, fileSystem(), log.string(), true).added),
               1, "sales taken in after one appended line");
    }
}
BENCHMARK(BM_HistoryAppendOneLine)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

// A store of 1,000,000 sales taken in live over two years, 16 at a time, one batch every 17
// minutes or so, all but a few of one character "Big"; a second character "Small" holds the
// few. Made once (62,500 take-ins take a minute) and kept beside the game folder, with the
// credits of the big character in a file beside it.
constexpr std::int64_t kTotalsSales = 1'000'000;
constexpr std::int64_t kBatch = 16;
std::int64_t bigCredits = 0;

stdfs::path makeTotalsStore(const stdfs::path& folder) {
    emptyFolder(folder);
    const std::string aoDir = (folder / "game" / "").string();
    const auto logOf = [&](const char* character) {
        const stdfs::path log =
            stdfs::path(aoDir) / "Prefs" / "Acc" / character / "Playershoplog.html";
        stdfs::create_directories(log.parent_path());
        std::ofstream(log, std::ios::binary).flush();
        return log;
    };
    const stdfs::path big = logOf("Big");
    const stdfs::path small = logOf("Small");
    emptyFolder(folder / "store");
    lw::SalesStore store((folder / "store").string());
    expect(store.storing() ? 1 : 0, 1, "a store that stores");
    const lw::HistoryLog bigName = *lw::historyLog(aoDir, big.string());
    const lw::HistoryLog smallName = *lw::historyLog(aoDir, small.string());
    store.takeInLog(bigName, fileSystem(), big.string(), true);
    store.takeInLog(smallName, fileSystem(), small.string(), true);
    std::mt19937 rng(2024);
    const lw::UtcSeconds start = 1'672'531'200;  // 2023-01-01 UTC
    const std::int64_t batches = kTotalsSales / kBatch;
    const lw::UtcSeconds step = 2 * 365 * 86400 / batches;
    std::int64_t smallCredits = 0;
    for (std::int64_t b = 0; b < batches; ++b) {
        const bool toSmall = b % 1000 == 0;
        std::string bytes;
        for (std::int64_t i = 0; i < kBatch; ++i) {
            bytes += "<div indent=wrapped>";
            lw::bench::appendSale(bytes, rng, toSmall ? smallCredits : bigCredits);
            bytes += "</div>\r\n";
        }
        const stdfs::path& log = toSmall ? small : big;
        const lw::HistoryLog& name = toSmall ? smallName : bigName;
        const std::uint64_t from = *store.takenUpTo(name);
        std::ofstream(log, std::ios::binary | std::ios::app) << bytes;
        const lw::TakeInResult result = store.takeInAppended(
            name, from, bytes, *fileSystem().fileStamp(log.string()), true, start + b * step);
        expect(static_cast<std::int64_t>(result.added), kBatch, "sales of a batch");
    }
    std::ofstream(folder / "totals.txt")
        << "version=" << lw::kStoreVersion << "\nbig_credits=" << bigCredits << '\n';
    return folder / "store";
}

stdfs::path totalsStore() {
    const stdfs::path folder = scratch.parent_path() / "history-totals";
    // Made anew by a program whose store has another version.
    try {
        const lw::bench::KeyValues made = lw::bench::readKeyValues(folder / "totals.txt");
        if (made.number("version") == lw::kStoreVersion) {
            bigCredits = made.number("big_credits");
            return folder / "store";
        }
    } catch (const std::runtime_error&) {
    }
    return makeTotalsStore(folder);
}

void BM_HistoryDayTotals(benchmark::State& state, bool oneCharacter) {
    static const stdfs::path folder = totalsStore();
    lw::SalesStore store(folder.string());
    const auto who =
        oneCharacter ? std::optional(lw::HistoryCharacter{"Acc", "Big"}) : std::nullopt;
    const lw::PeriodTotals check = store.periodTotals(lw::PeriodKind::kDay, who);
    std::int64_t credits = check.earlierCredits;
    std::int64_t sales = check.earlierSales;
    for (const lw::PeriodTotal& period : check.periods) {
        credits += period.credits;
        sales += period.sales;
    }
    if (oneCharacter) {
        expect(credits, bigCredits, "credits of the big character");
    } else {
        expect(sales, kTotalsSales, "sales of all");
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(store.periodTotals(lw::PeriodKind::kDay, who).periods.data());
    }
}
BENCHMARK_CAPTURE(BM_HistoryDayTotals, one_character, true)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_HistoryDayTotals, all, false)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

// Opening (and closing) a store that holds the bench folder's 1,000,000 sales, as every start
// of the program does.
void BM_HistoryOpen(benchmark::State& state) {
    const std::string folder = (scratch / "check").string();
    for (auto _ : state) {
        lw::SalesStore store(folder);
        expect(static_cast<std::int64_t>(store.logs().size()), game.characters, "logs held");
    }
}
BENCHMARK(BM_HistoryOpen)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

void checkFirstTakeIn() {
    const stdfs::path folder = scratch / "check";
    emptyFolder(folder);
    lw::SalesStore store(folder.string());
    expect(takeInAll(store), game.logLines, "sales of the first take-in");
    const lw::PeriodTotals totals = store.periodTotals(lw::PeriodKind::kYear, std::nullopt);
    expect(totals.earlierSales, game.logLines, "sales of unknown time");
    expect(totals.earlierCredits, game.totalCredits, "credits of the first take-in");
}

}  // namespace

int main(int argc, char** argv) {
    const int status = lw::bench::benchmarkMain(argc, argv, "history_bench", [](const char* data) {
        game = lw::bench::readManifest(data);
        scratch = stdfs::absolute(stdfs::path(data) / "history");
        checkFirstTakeIn();
    });
    if (!scratch.empty()) {
        stdfs::remove_all(scratch);
    }
    return status;
}
