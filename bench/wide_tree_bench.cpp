// The real window under the offscreen platform on a wide Prefs tree: 100 accounts of 2,000
// empty folders each, and one more account with 3 characters that have shop logs. A click on
// "Alle" until its lines are shown and the watches are in, with the longest pause of the event
// loop meanwhile (how long the window could not repaint) and the watches taken; then a line
// appended to one log until it shows, with the longest pause meanwhile. Makes the tree in
// DATA_FOLDER when it is not there yet. Prints one "key=value" line per figure.
#include <QListWidget>
#include <QTest>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>

#include "app/log_watcher.h"
#include "app/main_window.h"
#include "measure.h"
#include "no_dialogs.h"
#include "pause_meter.h"
#include "window_main.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using lw::bench::msSince;

constexpr int kAccounts = 100;
constexpr int kFoldersEach = 2000;
constexpr int kCharacters = 3;
constexpr int kLinesEach = 1000;
constexpr auto kTimeout = std::chrono::minutes(10);

void expect(bool ok, const std::string& what) {
    if (!ok) {
        throw std::runtime_error(what);
    }
}

// Makes the tree below data/game once; a finished tree is marked by data/wide-manifest.txt.
void makeTree(const fs::path& data) {
    if (fs::exists(data / "wide-manifest.txt")) {
        return;
    }
    const fs::path prefs = data / "game" / "Prefs";
    for (int account = 0; account < kAccounts; ++account) {
        const fs::path folder = prefs / ("Account" + std::to_string(1000 + account));
        for (int i = 0; i < kFoldersEach; ++i) {
            fs::create_directories(folder / ("Folder" + std::to_string(10000 + i)));
        }
    }
    for (int c = 0; c < kCharacters; ++c) {
        const fs::path character = prefs / "Shop" / ("Seller" + std::to_string(c));
        fs::create_directories(character);
        std::ofstream(character / "prefs.xml") << "<prefs/>\n";
        std::ofstream log(character / "Playershoplog.html", std::ios::binary);
        for (int line = 0; line < kLinesEach; ++line) {
            log << "Player" << line << " bought an item for " << (line % 97 + 1) << " credits\n";
        }
    }
    std::ofstream(data / "wide-manifest.txt") << "accounts=" << kAccounts << "\n";
}

// Runs the event loop until `done`, and returns how long that took.
template <class Done>
double waitFor(const Done& done, const char* what) {
    const auto start = Clock::now();
    while (!done()) {
        expect(Clock::now() - start < kTimeout, std::string(what) + " did not happen in time");
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    }
    return msSince(start);
}

void run(const fs::path& data) {
    makeTree(data);
    const fs::path exeFolder = data / "window";
    fs::create_directories(exeFolder);
    std::ofstream(exeFolder / "LedgerwickCfg.ini", std::ios::binary | std::ios::trunc)
        << "[ProgrammIntern]\nFirstrun=0\n[AnarchyOnline]\nVerzeichnis="
        << (data / "game" / "").string()
        << "\nOrgsteuer=10\n"
        // The view's figures alone: a history would read every log once more behind it.
        << "[Ledgerwick]\nVerlauf=0\n";

    lw::bench::NoDialogs dialogs;
    auto form = std::make_unique<lw::TForm1>(dialogs, QString::fromStdString(exeFolder.string()));
    form->show();
    QCoreApplication::processEvents();
    const auto items = form->ListChars->findItems(QStringLiteral("Alle"), Qt::MatchExactly);
    expect(items.size() == 1, "no list entry Alle");
    QListWidget* list = form->ListChars;
    lw::LogWatcher& watcher = form->logWatcher();
    const auto lines = static_cast<std::size_t>(kCharacters * kLinesEach);

    lw::bench::PauseMeter pauses;
    pauses.start();
    const auto start = Clock::now();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                      list->visualItemRect(items[0]).center());
    waitFor([&] { return form->logLines().size() == lines; }, "Alle's lines");
    const double shownMs = msSince(start);
    waitFor([&] { return !watcher.settling(); }, "the watches");
    const double watchedMs = msSince(start);
    const qint64 clickPauseMs = pauses.stop();

    std::ofstream(data / "game" / "Prefs" / "Shop" / "Seller1" / "Playershoplog.html",
                  std::ios::binary | std::ios::app)
        << "Late bought an item for 5 credits\n";
    pauses.start();
    const double appendMs =
        waitFor([&] { return form->logLines().size() == lines + 1; }, "the appended line");
    const qint64 appendPauseMs = pauses.stop();
    // Take the line away again, so that the next run starts from the same logs.
    const fs::path log = data / "game" / "Prefs" / "Shop" / "Seller1" / "Playershoplog.html";
    fs::resize_file(log,
                    fs::file_size(log) - std::string("Late bought an item for 5 credits\n").size());

    std::cout << "shown_ms=" << shownMs << '\n'
              << "watched_ms=" << watchedMs << '\n'
              << "pause_ms=" << clickPauseMs << '\n'
              << "watches=" << watcher.systemWatches() << '\n'
              << "budget=" << watcher.budget() << '\n'
              << "partial=" << watcher.partial() << '\n'
              << "append_ms=" << appendMs << '\n'
              << "append_pause_ms=" << appendPauseMs << '\n';
    expect(dialogs.shown.empty(),
           "a box opened: " + (dialogs.shown.empty() ? "" : dialogs.shown[0].toStdString()));
}

}  // namespace

int main(int argc, char** argv) {
    return lw::bench::windowBenchMain(
        argc, argv, "wide_tree_bench", "DATA_FOLDER",
        "Makes the wide tree in DATA_FOLDER/game once; the program's own folder\n"
        "with its settings file is made as DATA_FOLDER/window.\n",
        [](const std::vector<std::string>& args) { run(args[0]); });
}
