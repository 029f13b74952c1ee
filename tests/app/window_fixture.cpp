/*
 * Holds the out-of-line helpers of the window test fixture: appending to a shop log on disk,
 * letting the sales history's jobs settle, making the window active, clicking a list entry, and
 * reading back the list entries and the view's lines. Every helper except `appendShopLog` works on
 * `form`, so a test must call `open` before using them.
 */
#include "app/window_fixture.h"

#include <QApplication>
#include <QListWidget>
#include <QTest>

#include <fstream>

#include "app/history_keeper.h"
#include "app/log_view.h"

namespace lw::test {

void WindowTest::appendShopLog(std::string_view account, std::string_view character,
                               std::string_view bytes) const {
    // Append mode adds the bytes after what the log already holds, and creates the file if it is
    // missing; binary mode keeps "\r\n" exactly as the test gives it.
    std::ofstream(dir.path() / "game" / "Prefs" / std::string(account) / std::string(character) /
                      "Playershoplog.html",
                  std::ios::binary | std::ios::app)
        << bytes;
}

void WindowTest::settleHistory() {
    // Each round first delivers queued events and then waits for the history's jobs. A fixed four
    // rounds lets a chain of answers and new requests run out without looping forever.
    for (int round = 0; round < 4; ++round) {
        QCoreApplication::processEvents();
        form->history().finish();
    }
}

void WindowTest::showActive() {
    form->show();
    QApplication::setActiveWindow(form.get());
}

bool WindowTest::overviewBuilt() const {
    return QTest::qWaitFor([&] { return !form->overviewBuilding(); }, 10'000);
}

void WindowTest::click(int row) {
    QListWidget* list = form->ListChars;
    // The window is made active before the click, so the click reaches a window that has the
    // focus.
    if (!form->isActiveWindow()) {
        showActive();
    }
    QListWidgetItem* item = list->item(row);
    ASSERT_NE(item, nullptr) << "no list entry " << row;
    // Scrolling first puts the item's rectangle inside the viewport, so the centre point lands on
    // the item.
    list->scrollToItem(item);
    const QPoint at = list->visualItemRect(item).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

std::vector<std::string> WindowTest::entries() const {
    std::vector<std::string> out;
    for (int i = 0; i < form->ListChars->count(); ++i) {
        out.push_back(form->entryText(i));
    }
    return out;
}

std::vector<std::string> WindowTest::viewLines() const {
    std::vector<std::string> out;
    // No lines and one empty line both show as an empty text.
    if (form->logLines().empty()) {
        return out;
    }
    // The shown text is split on '\n', so a view holding one empty line gives {""}, while no lines
    // at all returned early as {}.
    for (const QString& line : form->MemoPlayershoplog->toPlainText().split(QLatin1Char('\n'))) {
        out.push_back(line.toStdString());
    }
    return out;
}

}  // namespace lw::test
