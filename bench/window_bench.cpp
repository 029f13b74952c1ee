// End-to-end timing of the real window under the offscreen platform, on a generated game
// folder: the start-up with a stored roster of all its characters, a click on "Alle" until the
// view is filled and painted and the amounts are shown, and changes of the tax rate with all
// those lines in view; then the peak memory of those actions, and, to tell where the click's
// time goes, the core's and the view's parts of it timed alone; last, with those lines in view,
// a line that the game appends to one of the logs, until the view shows it and the amounts
// count it, in CPU time (the file is cut back to its size afterwards). Prints one "key=value"
// line per figure. The window keeps no sales history there.
//
// With --history, the window keeps its sales history, in a program folder of its own: the
// start-up with the store of every sale that the last run left (none at the first run), the
// first take-in of every log behind the window just shown (the window's longest pause, the
// process's CPU until the store is done, and the core's search-read-clean-sum of the same logs
// in CPU), and a line appended to a log in view until the view shows it and the store has
// taken it in, in CPU time.
#include <QLabel>
#include <QListWidget>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "app/history_keeper.h"
#include "app/log_view.h"
#include "app/log_watcher.h"
#include "app/main_window.h"
#include "app/spin_edit.h"
#include "core/amount_text.h"
#include "core/earnings.h"
#include "core/find_files.h"
#include "core/ini_file.h"
#include "core/roster.h"
#include "core/settings.h"
#include "core/shop_log.h"
#include "game_manifest.h"
#include "measure.h"
#include "no_dialogs.h"
#include "pause_meter.h"
#include "window_main.h"

namespace {

using Clock = std::chrono::steady_clock;
using lw::bench::msSince;

constexpr std::int32_t kStoredRate = 10;
constexpr int kRateChanges = 11;
constexpr int kAppends = 5;

// The settings of a later start: the game folder, every character in it with a name, a tax
// rate, and whether the sales history is kept. Written at each run; the window reads it and the
// run never closes the window, so nothing writes it back.
void prepareSettings(const std::filesystem::path& exeFolder, const std::string& aoDir,
                     bool history) {
    const std::string path = lw::settingsPath((exeFolder / "").string());
    std::filesystem::create_directories(exeFolder);
    std::vector<std::string> found;
    lw::FindFiles(lw::prefsSearchPath(aoDir), found);
    std::vector<lw::TCharacter> roster;
    std::int32_t count = 0;
    lw::mergeNewChars(roster, count, lw::getallchars(lw::platformFileSystem(), aoDir, found));
    for (std::size_t i = 0; i < roster.size(); ++i) {
        roster[i].Name = "Trader " + std::to_string(i + 1);
    }
    lw::TIniFile ini(path);
    lw::OwnSettings own;
    own.keepHistory = history;
    lw::saveSettings(ini, roster, count, kStoredRate, aoDir, own);
}

std::string digitsOf(const QString& text) {
    std::string digits;
    for (const QChar c : text) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            digits += static_cast<char>(c.unicode());
        }
    }
    return digits;
}

void expect(bool ok, const std::string& what) {
    if (!ok) {
        throw std::runtime_error(what);
    }
}

// The org share that the label must show at a rate, as digits (the separator left out).
std::string orgShareDigits(std::int64_t total, std::int32_t rate) {
    return digitsOf(QString::fromStdString(lw::amountCaptions(total, rate, "")[1]));
}

// Runs the event loop until the history's store has done what was asked of it; a timer wakes
// the loop to look, as a window's timers do.
void waitForHistory(lw::TForm1& form) {
    QTimer wake;
    wake.start(10);
    QCoreApplication::processEvents();
    while (!form.history().idle()) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    QCoreApplication::processEvents();
}

// The median CPU time of the process from a line appended to a log in the middle of the view
// until the view shows it (painted) and the income counts it, and with `history` until the
// store has taken it in too. The watcher's quiet spell between the two costs no CPU. The log is
// cut back to its size afterwards.
double appendedLineCpuMs(lw::TForm1& form, std::int64_t total, bool history = false) {
    QCoreApplication::processEvents();  // the look at the logs that follows a click
    expect(form.logWatcher().watching(), "the view does not follow the logs");
    const std::vector<std::string> logs = form.followedLogs().paths();
    const std::filesystem::path log = logs[logs.size() / 2];
    const auto size = std::filesystem::file_size(log);
    const struct CutBack {
        const std::filesystem::path& log;
        std::uintmax_t size;
        ~CutBack() { std::filesystem::resize_file(log, size); }
    } cutBack{log, size};
    std::vector<double> cpu;
    for (int i = 1; i <= kAppends; ++i) {
        const std::size_t before = form.logLines().size();
        const double start = lw::bench::cpuMs();
        std::ofstream(log, std::ios::binary | std::ios::app)
            << "<div indent=wrapped>Sold 7 bolts for 1000 credits.</div>\r\n";
        int stored = 0;
        const QMetaObject::Connection counting =
            QObject::connect(&form.history(), &lw::HistoryKeeper::changed, [&stored] { ++stored; });
        while (form.logLines().size() == before || (history && stored == 0)) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
        QObject::disconnect(counting);
        if (history) {
            waitForHistory(form);
        }
        QCoreApplication::processEvents();  // painted
        cpu.push_back(lw::bench::cpuMs() - start);
        expect(digitsOf(form.LEinnahmen->text()) == std::to_string(total + 7 * i),
               "the income did not count the appended line");
    }
    return lw::bench::median(cpu);
}

// Clicks "Alle" and waits until its lines are shown; the time from the click until then, and
// the handler's part of it.
struct ClickTimes {
    double handlerMs = 0;
    double shownMs = 0;
};
ClickTimes clickAll(lw::TForm1& form, const lw::bench::GameManifest& game) {
    QListWidget* list = form.ListChars;
    QListWidgetItem* all = list->item(list->count() - 1);
    list->scrollToItem(all);
    QCoreApplication::processEvents();
    const QPoint at = list->visualItemRect(all).center();
    const auto start = Clock::now();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    ClickTimes times;
    times.handlerMs = msSince(start);
    // Logs of many megabytes are read on a worker thread while the window goes on.
    while (form.loading()) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    QCoreApplication::processEvents();
    times.shownMs = msSince(start);
    expect(static_cast<std::int64_t>(form.logLines().size()) == game.logLines,
           "\"Alle\" did not show every line");
    expect(digitsOf(form.LEinnahmen->text()) == std::to_string(game.totalCredits),
           "the income is not the total of the logs");
    return times;
}

void run(const lw::bench::GameManifest& game, const std::filesystem::path& exeFolder) {
    prepareSettings(exeFolder, game.aoDir, false);
    lw::bench::NoDialogs dialogs;

    auto start = Clock::now();
    auto form = std::make_unique<lw::TForm1>(dialogs, QString::fromStdString(exeFolder.string()));
    form->show();
    QCoreApplication::processEvents();
    const double startupMs = msSince(start);
    expect(form->CharCount == game.characters, "the start-up did not load every character");
    expect(form->ListChars->count() == game.characters + 1, "the list misses entries");

    const ClickTimes click = clickAll(*form, game);
    const double handlerMs = click.handlerMs;
    const double clickMs = click.shownMs;

    std::vector<double> rateMs;
    std::vector<double> rateHandlerMs;
    for (int i = 1; i <= kRateChanges; ++i) {
        const std::int32_t rate = kStoredRate + i;
        start = Clock::now();
        form->SpinOrgsteuer->setValue(rate);  // runs the change handler before it returns
        rateHandlerMs.push_back(msSince(start));
        QCoreApplication::processEvents();
        rateMs.push_back(msSince(start));
        expect(digitsOf(form->LAndieorg->text()) == orgShareDigits(game.totalCredits, rate),
               "the org share did not follow the tax rate");
    }
    // The peak of the user's actions, before the measurements below hold the lines twice.
    const std::int64_t peakKiB = lw::bench::peakRssKiB();

    // Where the click's time goes: the core's part of it and the view's, each again in this
    // process with the same lines.
    start = Clock::now();
    const lw::LogLines again = lw::loadAllShopLogs(lw::platformFileSystem(), game.aoDir);
    expect(lw::sumCredits(again) == game.totalCredits, "the core's sum is not the total");
    const double coreMs = msSince(start);
    start = Clock::now();
    form->MemoPlayershoplog->setLines(form->logLines());
    QCoreApplication::processEvents();
    const double viewMs = msSince(start);

    const double appendCpuMs = appendedLineCpuMs(*form, game.totalCredits);

    expect(dialogs.shown.empty(),
           "a box opened: " + (dialogs.shown.empty() ? "" : dialogs.shown[0].toStdString()));

    std::cout << "startup_ms=" << startupMs << '\n'
              << "click_all_ms=" << clickMs << '\n'
              << "click_all_handler_ms=" << handlerMs << '\n'
              << "click_all_paint_ms=" << clickMs - handlerMs << '\n'
              << "core_all_logs_ms=" << coreMs << '\n'
              << "view_set_lines_ms=" << viewMs << '\n'
              << "tax_change_ms=" << lw::bench::median(rateMs) << '\n'
              << "tax_change_handler_ms=" << lw::bench::median(rateHandlerMs) << '\n'
              << "append_cpu_ms=" << appendCpuMs << '\n'
              << "view_lines=" << form->logLines().size() << '\n'
              << "peak_rss_kib=" << peakKiB << '\n';
}

// The window with its sales history: see the head of this file.
void runHistory(const lw::bench::GameManifest& game, const std::filesystem::path& exeFolder) {
    prepareSettings(exeFolder, game.aoDir, true);
    lw::bench::NoDialogs dialogs;
    const std::filesystem::path store = exeFolder / "LedgerwickVerlauf.db";

    // A later start, with the store of every sale that the last run left, as the first window
    // of the process, as the start-up without a store is measured.
    std::optional<double> startupMs;
    if (std::filesystem::exists(store)) {
        const auto start = Clock::now();
        auto form =
            std::make_unique<lw::TForm1>(dialogs, QString::fromStdString(exeFolder.string()));
        form->show();
        QCoreApplication::processEvents();
        startupMs = msSince(start);
        expect(form->CharCount == game.characters, "the start-up did not load every character");
        waitForHistory(*form);
    }

    // The core's search, read, clean and sum of the same logs, on this thread alone.
    double coreCpuMs = 0;
    {
        const double before = lw::bench::threadCpuMs();
        const lw::LogLines lines = lw::loadAllShopLogs(lw::platformFileSystem(), game.aoDir);
        expect(lw::sumCredits(lines) == game.totalCredits, "the core's sum is not the total");
        coreCpuMs = lw::bench::threadCpuMs() - before;
    }

    // The first take-in, behind the window just shown.
    for (const char* suffix : {"", "-wal", "-shm"}) {
        std::filesystem::remove(exeFolder / (std::string("LedgerwickVerlauf.db") + suffix));
    }
    auto form = std::make_unique<lw::TForm1>(dialogs, QString::fromStdString(exeFolder.string()));
    form->show();
    lw::bench::PauseMeter pauses;
    pauses.start();
    const double cpuBefore = lw::bench::cpuMs();
    waitForHistory(*form);
    const double firstCpuMs = lw::bench::cpuMs() - cpuBefore;
    const qint64 firstPauseMs = pauses.stop();
    std::optional<lw::PeriodTotals> totals;
    form->history().totals(lw::PeriodKind::kYear, std::nullopt,
                           [&totals](lw::PeriodTotals t) { totals = std::move(t); });
    form->history().finish();
    expect(totals && totals->earlierCredits == game.totalCredits && totals->periods.empty(),
           "the history did not take in every sale as found at first");

    // With every sale in the store: "Alle", and a line appended to one of its logs.
    clickAll(*form, game);
    waitForHistory(*form);
    const double appendCpuMs = appendedLineCpuMs(*form, game.totalCredits, true);

    expect(dialogs.shown.empty(),
           "a box opened: " + (dialogs.shown.empty() ? "" : dialogs.shown[0].toStdString()));
    std::cout << "history_first_pause_ms=" << firstPauseMs << '\n'
              << "history_first_cpu_ms=" << firstCpuMs << '\n'
              << "core_read_clean_sum_cpu_ms=" << coreCpuMs << '\n'
              << "history_append_cpu_ms=" << appendCpuMs << '\n';
    if (startupMs) {
        std::cout << "history_startup_ms=" << *startupMs << '\n';
    }
}

}  // namespace

int main(int argc, char** argv) {
    // With --history, the window keeping its sales history (see the head of this file).
    const bool history = argc == 3 && std::string_view(argv[2]) == "--history";
    return lw::bench::windowBenchMain(
        argc, argv, "window_bench", history ? "DATA_FOLDER --history" : "DATA_FOLDER",
        "DATA_FOLDER is the output folder of make_game_folder; the program's own\n"
        "folder with its settings file is made as DATA_FOLDER/window, with --history\n"
        "as DATA_FOLDER/window-history.\n",
        [history](const std::vector<std::string>& args) {
            const std::filesystem::path data = args[0];
            if (history) {
                runHistory(lw::bench::readManifest(data), data / "window-history");
            } else {
                run(lw::bench::readManifest(data), data / "window");
            }
        });
}
