// The real window under the offscreen platform on one of the huge logs of make_big_logs: a
// click on the character until its lines are shown, painted and summed; the longest pause of
// the event loop meanwhile (how long the window could not repaint); then scrolling through the
// log, each step until painted; for the one long line also selecting and copying it whole,
// checked against the file's text, and a paste into "Filter:" of a long text that nearly
// matches everywhere and occurs nowhere, until the view shows that no line holds it, with the
// longest pause of the event loop meanwhile; the peak memory of showing and scrolling; and a
// click on a small log afterwards, which lets go of the huge one. Prints one "key=value" line
// per figure.
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/log_filter.h"
#include "app/log_view.h"
#include "app/main_window.h"
#include "core/log_lines.h"
#include "game_manifest.h"
#include "measure.h"
#include "no_dialogs.h"
#include "pause_meter.h"
#include "window_main.h"

namespace {

using Clock = std::chrono::steady_clock;
using lw::bench::msSince;
using lw::bench::PauseMeter;

constexpr auto kLoadTimeout = std::chrono::minutes(5);

void expect(bool ok, const std::string& what) {
    if (!ok) {
        throw std::runtime_error(what);
    }
}

std::string digitsOf(const QString& text) {
    std::string digits;
    for (const QChar c : text) {
        if (c.isDigit()) {
            digits += static_cast<char>(c.unicode());
        }
    }
    return digits;
}

// Key presses that move through the whole log, each timed until the view has painted.
double slowestScrollStep(lw::LogView* view) {
    struct Step {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
    const Step steps[] = {
        {Qt::Key_PageDown, Qt::NoModifier}, {Qt::Key_PageDown, Qt::NoModifier},
        {Qt::Key_Down, Qt::NoModifier},     {Qt::Key_End, Qt::ControlModifier},
        {Qt::Key_PageUp, Qt::NoModifier},   {Qt::Key_Up, Qt::NoModifier},
        {Qt::Key_PageUp, Qt::NoModifier},   {Qt::Key_Home, Qt::ControlModifier},
        {Qt::Key_PageDown, Qt::NoModifier},
    };
    double slowest = 0;
    for (const Step& s : steps) {
        const auto start = Clock::now();
        QTest::keyClick(view, s.key, s.modifiers);
        view->viewport()->repaint();
        slowest = std::max(slowest, msSince(start));
    }
    return slowest;
}

// The cleaned text of a log of one line, as the view must show and copy it.
QString oneLineText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string line = lw::cleanLine(bytes.substr(0, bytes.find_first_of("\r\n")));
    return QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size()));
}

// The text the attack battery pasted: "abc " 8,191 times and "abd", 32,767 bytes, the most a
// line edit takes. In a line of "abc abc ..." it nearly matches at every fourth byte.
QString pastedText() {
    QString text;
    for (int i = 0; i < 8191; ++i) {
        text += QStringLiteral("abc ");
    }
    return text + QStringLiteral("abd");
}

struct Paste {
    double untilShownMs;  // from the key press
    double filterMs;      // from the end of the typing pause, when the text is taken in
    qint64 pauseMs;       // the longest pause of the event loop from the key press on
};

// Pastes the text into the filter field with Ctrl+V and waits until the view shows what passes
// it: no line.
Paste pasteIntoFilter(lw::TForm1& form) {
    lw::LogFilter& filter = form.logFilter();
    const QString text = pastedText();
    QGuiApplication::clipboard()->setText(text);
    filter.field()->setFocus();
    Clock::time_point takenIn{};
    const QMetaObject::Connection noted =
        QObject::connect(&filter, &lw::LogFilter::changed, [&] { takenIn = Clock::now(); });
    PauseMeter pauses;
    pauses.start();
    const auto start = Clock::now();
    QTest::keyClick(filter.field(), Qt::Key_V, Qt::ControlModifier);
    while (filter.text() != text.toStdString() || filter.filtering()) {
        expect(Clock::now() - start < kLoadTimeout, "the filter did not end in time");
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    form.MemoPlayershoplog->viewport()->repaint();
    const Paste paste{msSince(start), msSince(takenIn), pauses.stop()};
    QObject::disconnect(noted);
    expect(filter.shown(form.logLines()).empty(), "a line holds the pasted text");
    expect(digitsOf(form.LEinnahmen->text()) == "0", "the income is not 0 with no line shown");
    QTest::keyClick(filter.field(), Qt::Key_Escape);  // every line again
    return paste;
}

void run(const std::filesystem::path& data, const std::string& which) {
    const lw::bench::KeyValues manifest = lw::bench::readKeyValues(data / "big-manifest.txt");
    const std::string aoDir = manifest.text("ao_dir");
    const std::int64_t lines = manifest.number(which + "_lines");
    const std::int64_t credits = manifest.number(which + "_credits");
    QString entry = QString::fromStdString(which);
    entry[0] = entry[0].toUpper();

    // A later start with the game folder known: the window finds the three characters itself.
    const std::filesystem::path exeFolder = data / "window";
    std::filesystem::create_directories(exeFolder);
    std::ofstream(exeFolder / "LedgerwickCfg.ini", std::ios::binary | std::ios::trunc)
        << "[ProgrammIntern]\nFirstrun=0\n[AnarchyOnline]\nVerzeichnis=" << aoDir
        << "\nOrgsteuer=10\n"
        // The view's figures alone: a history would read every log once more behind it.
        << "[Ledgerwick]\nVerlauf=0\n";

    lw::bench::NoDialogs dialogs;
    auto form = std::make_unique<lw::TForm1>(dialogs, QString::fromStdString(exeFolder.string()));
    form->show();
    QCoreApplication::processEvents();
    const auto items = form->ListChars->findItems(entry, Qt::MatchExactly);
    expect(items.size() == 1, "no list entry " + which);

    QListWidget* list = form->ListChars;
    const QPoint at = list->visualItemRect(items[0]).center();
    PauseMeter pauses;
    pauses.start();
    const auto start = Clock::now();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    while (static_cast<std::int64_t>(form->logLines().size()) != lines) {
        expect(Clock::now() - start < kLoadTimeout, "the log was not shown in time");
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    const auto paintStart = Clock::now();
    form->MemoPlayershoplog->viewport()->repaint();
    const double paintMs = msSince(paintStart);
    const double clickMs = msSince(start);
    const qint64 pauseMs = pauses.stop();
    expect(digitsOf(form->LEinnahmen->text()) == std::to_string(credits),
           "the income is not the log's credits");

    const double scrollMs = slowestScrollStep(form->MemoPlayershoplog);
    const std::int64_t peakKiB = lw::bench::peakRssKiB();

    if (lines == 1) {
        const QString expected =
            oneLineText(aoDir + "Prefs/Big/" + entry.toStdString() + "/Playershoplog.html");
        const auto copyStart = Clock::now();
        QTest::keyClick(form->MemoPlayershoplog, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(form->MemoPlayershoplog, Qt::Key_C, Qt::ControlModifier);
        const double copyMs = msSince(copyStart);
        expect(QGuiApplication::clipboard()->text() == expected,
               "the copied line is not the log's line");
        std::cout << "copy_ms=" << copyMs << '\n';

        const Paste paste = pasteIntoFilter(*form);
        std::cout << "paste_ms=" << paste.untilShownMs << '\n'
                  << "paste_filter_ms=" << paste.filterMs << '\n'
                  << "paste_pause_ms=" << paste.pauseMs << '\n';
    }

    // Another click, on a small log: the window lets go of the huge one meanwhile.
    const auto small = form->ListChars->findItems(QStringLiteral("Small"), Qt::MatchExactly);
    expect(small.size() == 1, "no list entry Small");
    const auto leaveStart = Clock::now();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                      list->visualItemRect(small[0]).center());
    form->MemoPlayershoplog->viewport()->repaint();
    const double leaveMs = msSince(leaveStart);
    expect(static_cast<std::int64_t>(form->logLines().size()) == manifest.number("small_lines"),
           "the small log was not shown at once");

    std::cout << "click_ms=" << clickMs << '\n'
              << "paint_ms=" << paintMs << '\n'
              << "pause_ms=" << pauseMs << '\n'
              << "scroll_ms=" << scrollMs << '\n'
              << "peak_rss_kib=" << peakKiB << '\n'
              << "leave_ms=" << leaveMs << '\n';
    expect(dialogs.shown.empty(),
           "a box opened: " + (dialogs.shown.empty() ? "" : dialogs.shown[0].toStdString()));
}

}  // namespace

int main(int argc, char** argv) {
    return lw::bench::windowBenchMain(
        argc, argv, "big_log_bench", "DATA_FOLDER huge|breaks|long|repeated",
        "DATA_FOLDER is the output folder of make_big_logs; the program's own\n"
        "folder with its settings file is made as DATA_FOLDER/window.\n",
        [](const std::vector<std::string>& args) {
            const std::string& which = args[1];
            if (which != "huge" && which != "breaks" && which != "long" && which != "repeated") {
                throw std::invalid_argument("no such log: " + which);
            }
            run(args[0], which);
        });
}
