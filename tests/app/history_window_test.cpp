// The sales history in the window: the store fed at the start and from a log not in view as the
// game appends to it; the window "Verlauf" showing the store's period totals by period and
// character, its chart and its export; the switch that keeps no history; clearing after a
// question; a damaged store set aside with one message; a store another copy holds.
#include <QComboBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/history_chart.h"
#include "app/history_keeper.h"
#include "app/history_window.h"
#include "app/log_watcher.h"
#include "app/spin_edit.h"
#include "app/window_fixture.h"
#include "core/amount_text.h"
#include "core/history_text.h"
#include "core/sales_store.h"
#include "support/csv_reader.h"
#include "support/temp_dir.h"

namespace lw::test {
namespace {

constexpr int kWaitMs = 10'000;
using Row = std::vector<std::string>;

class HistoryWindowTest : public WindowTest {
  protected:
    std::string storeFile() const { return (dir.path() / "exe" / "LedgerwickVerlauf.db").string(); }

    // Two characters with logs; 1,500 and 20 credits for Seller, 7 for Buyer.
    void openShops(std::string_view extra = {}) {
        addCharacter("acc", "Seller");
        addCharacter("acc", "Buyer");
        addShopLog("acc", "Seller", "sold 1500\nno sale\nsold 20\n");
        addShopLog("acc", "Buyer", "bought 7\n");
        writeLaterStart("Orgsteuer=10\n" + std::string(extra));
        open();
        showActive();
        settleHistory();
    }
    HistoryWindow& window() { return form->historyWindow(); }
    // The window's table as shown.
    std::vector<Row> table() {
        std::vector<Row> rows;
        const QTableWidget* t = window().table();
        for (int r = 0; r < t->rowCount(); ++r) {
            Row row;
            for (int c = 0; c < t->columnCount(); ++c) {
                row.push_back(t->item(r, c)->text().toStdString());
            }
            rows.push_back(std::move(row));
        }
        return rows;
    }
    // Chooses a period and a character in the window and waits for their totals.
    void choose(int period, int character) {
        window().periodBox()->setCurrentIndex(period);
        window().characterBox()->setCurrentIndex(character);
        settleHistory();
    }
};

// The rows the table shows for `totals` at a rate of 10 %.
std::vector<Row> expectedRows(const PeriodTotals& totals, PeriodKind kind) {
    std::vector<Row> rows;
    const auto row = [&](std::string label, std::int64_t sales, std::int64_t credits) {
        const auto amounts = plainAmounts(credits, 10, ",");
        rows.push_back(
            {std::move(label), std::to_string(sales), amounts[0], amounts[1], amounts[2]});
    };
    if (totals.earlierSales > 0) {
        row(std::string(kEarlierLabel), totals.earlierSales, totals.earlierCredits);
    }
    for (const PeriodTotal& p : totals.periods) {
        row(periodLabel(p.start, kind), p.sales, p.credits);
    }
    return rows;
}

// The start takes in every log as sales of unknown time; a sale the game appends to a log that
// no view shows is taken in as seen now. For every period and character the table holds what
// the store's period totals give, and the chart draws the same.
TEST_F(HistoryWindowTest, TheTableShowsTheStoresTotalsForEveryPeriodAndCharacter) {
    openShops();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form->logWatcher().settling(); }, kWaitMs));
    form->Verlauf1->trigger();
    settleHistory();
    ASSERT_TRUE(window().isVisible());
    EXPECT_EQ(window().characterBox()->count(), 3);  // "Alle" and the two characters
    EXPECT_EQ(table(), (std::vector<Row>{{"früher", "3", "1,527", "153", "1,374"}}));
    EXPECT_TRUE(window().note().isEmpty());

    appendShopLog("acc", "Buyer", "bought 30\n");
    ASSERT_TRUE(QTest::qWaitFor([&] { return table().size() == 2; }, kWaitMs));

    std::string names[3];
    for (int character = 0; character < 3; ++character) {
        names[character] = window().characterBox()->itemText(character).toStdString();
    }
    ASSERT_EQ(names[0], "Alle");
    const int buyer = names[1] == "Buyer" ? 1 : 2;
    std::map<std::pair<int, int>, std::vector<Row>> shown;
    std::map<std::pair<int, int>, std::vector<HistoryChart::Bar>> drawn;
    for (int period = 0; period < 4; ++period) {
        for (int character = 0; character < 3; ++character) {
            choose(period, character);
            shown[std::pair(period, character)] = table();
            drawn[std::pair(period, character)] = window().chart()->bars();
        }
    }
    form.reset();  // the store is this process's own while the window is open

    SalesStore store((dir.path() / "exe").string());
    ASSERT_TRUE(store.storing());
    const PeriodKind kinds[] = {PeriodKind::kDay, PeriodKind::kWeek, PeriodKind::kMonth,
                                PeriodKind::kYear};
    std::optional<HistoryCharacter> who[3];
    for (int character = 1; character < 3; ++character) {
        who[character] = HistoryCharacter{"acc", names[character]};
    }
    for (int period = 0; period < 4; ++period) {
        for (int character = 0; character < 3; ++character) {
            SCOPED_TRACE(std::to_string(period) + "/" + std::to_string(character));
            const PeriodTotals totals =
                store.periodTotals(kinds[period], who[character], localTimeZone(),
                                   localDay(utcNow(), localTimeZone()));
            const std::vector<Row> rows = expectedRows(totals, kinds[period]);
            EXPECT_EQ(shown[std::pair(period, character)], rows);
            const std::vector<HistoryChart::Bar>& bars = drawn[std::pair(period, character)];
            ASSERT_EQ(bars.size(), rows.size());
            for (std::size_t i = 0; i < bars.size(); ++i) {
                EXPECT_EQ(bars[i].label.toStdString(), rows[i][0]);
                EXPECT_EQ(bars[i].earlier, rows[i][0] == "früher");
            }
        }
    }
    // Buyer's sale went to today, Seller's stayed earlier.
    EXPECT_EQ(shown[std::pair(0, buyer)].back()[1], "1");
    EXPECT_EQ(shown[std::pair(0, buyer)].back()[2], "30");
    EXPECT_EQ(shown[std::pair(0, 3 - buyer)],
              (std::vector<Row>{{"früher", "2", "1,520", "152", "1,368"}}));
}

// The table follows the rate of the main window, and the export writes it as Python's csv
// module reads it.
TEST_F(HistoryWindowTest, TheRateAppliesAndTheExportIsReadBack) {
    openShops();
    form->Verlauf1->trigger();
    settleHistory();
    form->SpinOrgsteuer->setValue(50);
    EXPECT_EQ(table(), (std::vector<Row>{{"früher", "3", "1,527", "764", "764"}}));

    LW_SKIP_WITHOUT_PYTHON();
    dir.mkdir("out");
    const std::string file = (dir.path() / "out" / "Verlauf.csv").string();
    dialogs.picks.push_back(QString::fromStdString(file));
    window().exportButton()->click();
    EXPECT_TRUE(dialogs.picks.empty());
    const auto rows = readCsvWithPython(file);
    ASSERT_TRUE(rows);
    EXPECT_EQ(*rows,
              (std::vector<Row>{{"Zeitraum", "Verkäufe", "Einnahmen", "An die Org gehen", "Gewinn"},
                                {"früher", "3", "1527", "764", "764"}}));
    EXPECT_TRUE(dialogs.errors.empty());
}

// "Verlauf führen" off: no store file is made, whatever is read or appended, and the window
// says so; turned on, the history begins and the switch is written only once it was changed.
TEST_F(HistoryWindowTest, AHistoryNotKeptWritesNothing) {
    openShops(kNoHistory);
    EXPECT_FALSE(form->VerlaufFuehren1->isChecked());
    EXPECT_FALSE(form->VerlaufLoeschen1->isEnabled());
    click(2);  // "Alle"
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form->loading(); }, kWaitMs));
    appendShopLog("acc", "Seller", "sold 3\n");
    QTest::qWait(400);
    settleHistory();
    form->Verlauf1->trigger();
    settleHistory();
    EXPECT_FALSE(std::filesystem::exists(storeFile()));
    EXPECT_TRUE(table().empty());
    EXPECT_TRUE(window().note().startsWith(QString::fromUtf8("Der Verlauf wird nicht geführt")));

    form->VerlaufFuehren1->trigger();
    settleHistory();
    EXPECT_TRUE(std::filesystem::exists(storeFile()));
    EXPECT_TRUE(window().note().isEmpty());
    EXPECT_EQ(table(), (std::vector<Row>{{"früher", "4", "1,530", "153", "1,377"}}));
    EXPECT_TRUE(form->close());
    EXPECT_NE(settingsText().find("[Ledgerwick]\nVerlauf=1\n"), std::string::npos);
}

// "Verlauf löschen…" asks first: "Nein" keeps the history, "Ja" forgets it.
TEST_F(HistoryWindowTest, ClearingAsksAndOnlyAYesClears) {
    openShops();
    form->Verlauf1->trigger();
    settleHistory();
    const std::vector<Row> before = table();
    ASSERT_EQ(before.size(), 1u);
    const struct {
        bool answer;
        bool cleared;
    } cases[] = {{false, false}, {true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        dialogs.answers.push_back(c.answer);
        form->VerlaufLoeschen1->trigger();
        settleHistory();
        EXPECT_TRUE(dialogs.answers.empty());
        EXPECT_EQ(table(), c.cleared ? std::vector<Row>{} : before);
    }
    EXPECT_EQ(dialogs.questions.size(), 2u);
    EXPECT_TRUE(dialogs.messages.empty());
}

// A store file that is no store is set aside under a new name and told once; one that another
// copy of the program holds is left alone, and the window says that the history is paused.
TEST_F(HistoryWindowTest, AStoreSetAsideIsToldOnceAndAHeldOneIsPaused) {
    dir.write("exe/LedgerwickVerlauf.db", std::string(4096, 'x'));
    openShops();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    const QString message = dialogs.messages.front();
    EXPECT_TRUE(message.startsWith(
        QString::fromStdString("Der Verlauf " + storeFile() + " war beschädigt und wurde als ")));
    EXPECT_TRUE(
        message.endsWith(QString::fromUtf8(" zur Seite gelegt; ein neuer Verlauf beginnt.")));
    std::size_t aside = 0;
    for (const std::string& name : namesIn(dir.path() / "exe")) {
        if (name.starts_with("LedgerwickVerlauf-") && name.ends_with(".db")) {
            ++aside;
            EXPECT_EQ(dir.read("exe/" + name), std::string(4096, 'x'));
        }
    }
    EXPECT_EQ(aside, 1u);
    form.reset();

    const SalesStore other((dir.path() / "exe").string());  // another copy's
    ASSERT_TRUE(other.storing());
    open();
    settleHistory();
    form->Verlauf1->trigger();
    settleHistory();
    EXPECT_EQ(dialogs.messages.size(), 1u);  // no box
    EXPECT_EQ(window().note().toStdString(),
              "Der Verlauf ruht: Eine andere Ledgerwick-Kopie führt ihn (" + storeFile() + ").");
    EXPECT_TRUE(table().empty());
}

// The chart's axis goes in round steps, 1, 2 or 5 times a power of ten, and a bar's tooltip
// names its period and exact amount.
TEST(HistoryChart, TheAxisStepsAreRoundAndABarTellsItsAmount) {
    const struct {
        std::int64_t top;
        std::int64_t step;
    } cases[] = {{0, 1},
                 {1, 1},
                 {5, 1},
                 {6, 2},
                 {10, 2},
                 {11, 5},
                 {24, 5},
                 {26, 10},
                 {1'527, 500},
                 {9'999'999, 2'000'000},
                 {10'000'001, 5'000'000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.top);
        EXPECT_EQ(axisStep(c.top, 5), c.step);
    }
    HistoryChart chart;
    chart.resize(400, 240);
    // Painted before its bars come, as the window "Verlauf" may be, it draws an empty axis.
    EXPECT_EQ(chart.axisTop(), 5);
    EXPECT_FALSE(chart.grab().isNull());
    chart.setBars({{QString::fromUtf8("früher"), 1'527, true}, {"Dezember 2025", 30, false}}, ".");
    EXPECT_EQ(chart.axisTop(), 2'000);
    EXPECT_EQ(chart.barToolTip(0), QString::fromUtf8("früher: 1.527 Credits"));
    EXPECT_EQ(chart.barToolTip(1), "Dezember 2025: 30 Credits");
    EXPECT_EQ(chart.barAt(chart.barRect(1).center()), 1);
    // Taller for more credits, the earlier bar set apart from the periods.
    EXPECT_GT(chart.barRect(0).height(), chart.barRect(1).height());
    EXPECT_GT(chart.barRect(1).left() - chart.barRect(0).right(), 4);
}

}  // namespace
}  // namespace lw::test
