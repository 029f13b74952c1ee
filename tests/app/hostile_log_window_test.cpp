// Shop logs that would take the window's memory or time: one bigger than the memory free, one
// that reads without end, one on a pseudo file system. The window goes on, tells which log it
// left unread and why, and shows the others.
#include <QAbstractItemModel>
#include <QLabel>
#include <QTableView>
#include <QTest>

#include "app/log_loader.h"
#include "app/overview_window.h"
#include "app/window_fixture.h"
#include "core/memory_budget.h"
#include "core/path.h"
#include "support/hostile_file_system.h"

namespace lw::test {
namespace {

class HostileLogWindow : public WindowTest {
  protected:
    HostileFileSystem fs;

    // The window goes first: its threads may still read through `fs`.
    ~HostileLogWindow() override { form.reset(); }

    [[nodiscard]] bool waitForLines() {
        return QTest::qWaitFor([&] { return !form->loading(); }, 10'000);
    }
    std::string income() const { return form->LEinnahmen->text().trimmed().toStdString(); }
};

TEST_F(HostileLogWindow, ALogTooBigForTheMemoryIsNamedAndTheOthersShow) {
    for (const char* name : {"Big", "Endless", "Faked", "Seller"}) {
        addCharacter("acc", name);
        addShopLog("acc", name, std::string("sold ") + (name[0] == 'S' ? "100" : "7") + "\n");
    }
    fs.huge = "Big";
    fs.memory = 1'000'000'000;
    fs.endless = "Endless";
    fs.endlessSize = 70;
    fs.pseudo = "Faked";
    writeLaterStart();
    open(fs);
    showActive();
    ASSERT_EQ(entries(), (std::vector<std::string>{"Big", "Endless", "Faked", "Seller", "Alle"}));
    const std::string big = gameDir() + nativePath("Prefs\\acc\\Big\\Playershoplog.html");
    const QString message = QString::fromStdString(tooBigText(big, fs.hugeSize, 1'000'000'000));

    click(0);
    ASSERT_TRUE(waitForLines());
    EXPECT_EQ(dialogs.messages, std::vector<QString>{message});
    EXPECT_TRUE(viewLines().empty());
    EXPECT_EQ(income(), "0 Credits");

    click(1);  // read up to a piece past what it tells
    ASSERT_TRUE(waitForLines());
    EXPECT_GE(viewLines().size(), 10u);
    EXPECT_LE(fs.endlessGiven, 70u + (128u << 10));
    click(2);
    EXPECT_EQ(viewLines(), std::vector<std::string>{"Der Char Faked hat nichts verkauft"});

    click(4);  // "Alle": the others, and the box once more
    ASSERT_TRUE(waitForLines());
    EXPECT_EQ(dialogs.messages, (std::vector<QString>{message, message}));
    const std::vector<std::string> all = viewLines();
    ASSERT_FALSE(all.empty());
    EXPECT_EQ(all.back(), "sold 100");
    EXPECT_TRUE(dialogs.errors.empty());

    form->Uebersicht1->trigger();
    ASSERT_TRUE(overviewBuilt());
    OverviewWindow& overview = form->overviewWindow();
    ASSERT_TRUE(overview.isVisible());
    const QAbstractItemModel* table = overview.table()->model();
    EXPECT_EQ(table->index(0, OverviewModel::kName).data().toString(), "Big *");
    EXPECT_EQ(table->index(0, OverviewModel::kIncome).data().toString(), "-");
    EXPECT_EQ(table->index(3, OverviewModel::kIncome).data().toString(), "100");
    EXPECT_EQ(overview.note(),
              "* Big: " + message + QString::fromUtf8(" Nicht in „Gesamt“ enthalten."));
    EXPECT_TRUE(dialogs.errors.empty());

    // Seller's log grows past the memory while "Alle" follows it: its lines go, the box names
    // it (and not Big again), the overview leaves it out.
    fs.endless.clear();  // its size tells less than was read: it would be read again and again
    fs.huge = "Seller";
    dir.write("game/Prefs/acc/Seller/Playershoplog.html", "sold 100\nsold 1\n");
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialogs.messages.size() == 3; }, 10'000));
    const std::string seller = gameDir() + nativePath("Prefs\\acc\\Seller\\Playershoplog.html");
    EXPECT_TRUE(dialogs.messages.back().startsWith(
        QString::fromStdString("Das Shoplog \"" + seller + "\" (30,0 GiB)")));
    ASSERT_FALSE(viewLines().empty());
    EXPECT_NE(viewLines().back(), "sold 100");
    ASSERT_TRUE(overviewBuilt());
    EXPECT_EQ(table->index(3, OverviewModel::kIncome).data().toString(), "-");
    EXPECT_TRUE(dialogs.errors.empty());
}

}  // namespace
}  // namespace lw::test
