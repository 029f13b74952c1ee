// What comes back at the next start: the window's size, position and maximised state and the
// list entry shown, kept in the program's own section once they differ from the start layout.
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QScreen>
#include <QTest>

#include "app/window_fixture.h"

namespace lw::test {
namespace {

class WindowPlaceTest : public WindowTest {
  protected:
    // "Seller" has a shop log, "Idle" has none; `own` goes below the roster.
    void openShops(std::string_view own = {}) {
        addCharacter("acc", "Idle");
        addCharacter("acc", "Seller");
        addShopLog("acc", "Seller", "Sold Ring for 20 credits\r\n");
        writeLaterStart(
            "Orgsteuer=0\n[Charcount]\nChars=2\n[Char1]\nChars=Idle,acc,\n[Char2]\n"
            "Chars=Seller,acc,\n" +
            std::string(own));
        open();
    }

    // Closes the window as "Beenden" does and opens it again on the file it left.
    void closeAndOpenAgain() {
        form->Beenden1->trigger();
        form.reset();
        open();
    }

    std::string ownSection() const {
        const std::string text = settingsText();
        const std::size_t at = text.find("[Ledgerwick]\n");
        return at == std::string::npos ? std::string() : text.substr(at);
    }

    std::vector<int> selectedRows() const {
        std::vector<int> rows;
        for (const QListWidgetItem* item : form->ListChars->selectedItems()) {
            rows.push_back(form->ListChars->row(item));
        }
        return rows;
    }
};

TEST_F(WindowPlaceTest, AWindowLeftAsItOpenedKeepsTheFileAsItWas) {
    openShops();
    const QRect start = form->geometry();
    form->show();
    closeAndOpenAgain();
    EXPECT_EQ(ownSection(), "");
    EXPECT_EQ(form->geometry(), start);
    EXPECT_TRUE(selectedRows().empty());
}

TEST_F(WindowPlaceTest, SizePositionAndMaximisedStateComeBack) {
    openShops();
    form->show();
    form->setGeometry(40, 50, 600, 480);
    closeAndOpenAgain();
    EXPECT_EQ(ownSection(), "[Ledgerwick]\nFenster=40,50,600,480\nMaximiert=0\n");
    EXPECT_EQ(form->geometry(), QRect(40, 50, 600, 480));
    EXPECT_FALSE(form->isMaximized());

    form->show();
    form->showMaximized();
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->isMaximized(); }));
    closeAndOpenAgain();
    // The normal place stays what it was, to go back to from the maximised window.
    EXPECT_EQ(ownSection(), "[Ledgerwick]\nFenster=40,50,600,480\nMaximiert=1\n");
    EXPECT_TRUE(form->isMaximized());
    form->showNormal();
    EXPECT_EQ(form->geometry(), QRect(40, 50, 600, 480));
}

// A place off every screen (a monitor unplugged since) is not taken: the window opens where it
// first opens, with the stored size as far as the screen allows.
TEST_F(WindowPlaceTest, APositionOffEveryScreenIsIgnored) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const struct Case {
        const char* name;
        QPoint at;
        bool taken;
    } cases[] = {
        {"right of the screen", {screen.right() + 100, 20}, false},
        {"above the screen", {20, screen.top() - 400}, false},
        {"left, only a sliver showing", {screen.left() - 600 + 10, 20}, false},
        {"its top edge on the screen", {screen.right() - 200, screen.bottom() - 40}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        form.reset();
        openShops("[Ledgerwick]\nFenster=" + std::to_string(c.at.x()) + "," +
                  std::to_string(c.at.y()) + ",600,420\n");
        EXPECT_EQ(form->size(), QSize(600, 420));
        EXPECT_EQ(form->pos(), c.taken ? c.at : QPoint(0, 0));
    }
}

TEST_F(WindowPlaceTest, TheEntryShownComesBackWithItsLog) {
    openShops();
    click(1);  // Seller
    closeAndOpenAgain();
    EXPECT_NE(ownSection().find("Auswahl=Seller\n"), std::string::npos) << ownSection();
    EXPECT_EQ(selectedRows(), std::vector<int>{1});
    EXPECT_EQ(viewLines(), std::vector<std::string>{"Sold Ring for 20 credits"});
    EXPECT_EQ(form->LEinnahmen->text().trimmed().toStdString(), "20 Credits");

    click(2);  // "Alle"
    closeAndOpenAgain();
    EXPECT_NE(ownSection().find("Auswahl=Alle\n"), std::string::npos) << ownSection();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !form->loading(); }));
    EXPECT_EQ(selectedRows(), std::vector<int>{2});
    EXPECT_EQ(viewLines(), std::vector<std::string>{"Sold Ring for 20 credits"});

    // A character no longer in the list: nothing is shown, as at a start without the key.
    form->Beenden1->trigger();
    std::string text = settingsText();
    text.replace(text.find("Auswahl=Alle"), 12, "Auswahl=Gone");
    writeSettings(text);
    form.reset();
    open();
    EXPECT_TRUE(selectedRows().empty());
}

}  // namespace
}  // namespace lw::test
