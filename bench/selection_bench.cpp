// The log view on its own under the offscreen platform with 1,000,000 sale lines: selecting
// all of them and copying them (Ctrl+A, Ctrl+C), selecting from the top to the end with the
// keyboard (Ctrl+Shift+End, which also scrolls there), and a mouse drag over the rows in view
// after it. Each step is timed until the view is painted again; the copied text is checked.
// Prints one "key=value" line per figure.
#include <QApplication>
#include <QClipboard>
#include <QTest>

#include <chrono>
#include <iostream>
#include <stdexcept>
#include <string>

#include "app/log_view.h"
#include "core/log_lines.h"
#include "measure.h"
#include "window_main.h"

namespace {

using Clock = std::chrono::steady_clock;
using lw::bench::msSince;

constexpr int kLines = 1'000'000;

void expect(bool ok, const std::string& what) {
    if (!ok) {
        throw std::runtime_error(what);
    }
}

// Presses a key in the view and waits until it has painted what it changed.
double keyMs(lw::LogView& view, Qt::Key key, Qt::KeyboardModifiers modifiers) {
    const auto start = Clock::now();
    QTest::keyClick(&view, key, modifiers);
    view.viewport()->repaint();
    return msSince(start);
}

void run() {
    lw::LogLines lines;
    qsizetype joined = kLines - 1;  // the breaks between the lines
    for (int i = 0; i < kLines; ++i) {
        lines.append("Sold Item " + std::to_string(i) + " for " + std::to_string(i % 9973) +
                     " credits");
        joined += static_cast<qsizetype>(lines[static_cast<std::size_t>(i)].size());
    }
    lw::LogView view;
    view.resize(381, 409);  // the window's own size of the view
    view.setLines(lines);
    view.show();
    expect(QTest::qWaitForWindowExposed(&view), "the view was not shown");
    view.setFocus();

    const double selectAllMs = keyMs(view, Qt::Key_A, Qt::ControlModifier);
    const double copyMs = keyMs(view, Qt::Key_C, Qt::ControlModifier);
    expect(QGuiApplication::clipboard()->text().size() == joined, "the copy is not all lines");

    QTest::keyClick(&view, Qt::Key_Home, Qt::ControlModifier);
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    const double keyEndMs = keyMs(view, Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier);
    expect(view.topLine() > kLines - 100, "the view did not follow the selection");
    const auto textStart = Clock::now();
    const qsizetype selected = view.selectedText().size();
    const double selectedTextMs = msSince(textStart);
    expect(selected == joined, "the selection is not all lines");

    const auto dragStart = Clock::now();
    const QPoint bottom(view.width() - 10, view.viewport()->height() - 1);
    QTest::mousePress(view.viewport(), Qt::LeftButton, {}, bottom);
    QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), view.viewport()->mapToGlobal(QPointF(5, 5)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view.viewport(), &move);
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    view.viewport()->repaint();
    const double dragMs = msSince(dragStart);

    std::cout << "select_all_ms=" << selectAllMs << '\n'
              << "copy_ms=" << copyMs << '\n'
              << "key_select_to_end_ms=" << keyEndMs << '\n'
              << "selected_text_ms=" << selectedTextMs << '\n'
              << "drag_select_ms=" << dragMs << '\n'
              << "peak_rss_kib=" << lw::bench::peakRssKiB() << '\n';
}

}  // namespace

int main(int argc, char** argv) {
    return lw::bench::windowBenchMain(argc, argv, "selection_bench", "", "",
                                      [](const std::vector<std::string>&) { run(); });
}
