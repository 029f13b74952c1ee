// "Exportieren…" and "Übersicht…": what the files hold, read back by a spreadsheet's parser,
// and what the overview window shows.
#include <QAction>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QTest>

#include "app/csv_export.h"
#include "app/log_filter.h"
#include "app/overview_window.h"
#include "app/spin_edit.h"
#include "app/window_fixture.h"
#include "core/path.h"
#include "support/csv_reader.h"

namespace lw::test {
namespace {

using Row = std::vector<std::string>;
using Rows = std::vector<Row>;

class ExportOverview : public WindowTest {
  protected:
    // "Seller" (named "Händler; \"Nr. 1\"") and "Idle" (no log) in acc1, a log in a Char0
    // folder; the rate is 10 %.
    void openShops() {
        addCharacter("acc1", "Seller");
        addCharacter("acc1", "Idle");
        addShopLog(
            "acc1", "Seller",
            "Sold \"Nano\"; Crystal for 1000\r\nSold Ring for 20\r\nK\xE4ufer ohne Zahl\r\n");
        dir.write("game/Prefs/acc1/Char0/Playershoplog.html", "Sold Gear for 7\r\n");
        writeLaterStart(
            "Orgsteuer=10\n[Charcount]\nChars=2\n[Char1]\nChars=Seller,acc1,H\xC3\xA4ndler; "
            "\"Nr. 1\"\n[Char2]\nChars=Idle,acc1,\n");
        open();
        showActive();
        ASSERT_EQ(entries(),
                  (std::vector<std::string>{"H\xC3\xA4ndler; \"Nr. 1\"", "Idle", "Alle"}));
    }

    // Runs "Exportieren…" with the save dialog answered by `file`; the rows as Python reads them.
    Rows exportTo(const std::string& file) {
        dialogs.picks.push_back(QString::fromStdString(file));
        form->Exportieren1->trigger();
        EXPECT_TRUE(dialogs.picks.empty());
        const auto rows = readCsvWithPython(file);
        if (!rows) {
            ADD_FAILURE() << "python3 could not read " << file;
            return {};
        }
        return *rows;
    }

    std::string outFile(std::string_view name) const {
        dir.mkdir("out");
        return (dir.path() / "out" / std::string(name)).string();
    }

    static std::string char0Log() { return nativePath("Prefs\\acc1\\Char0\\Playershoplog.html"); }

    std::vector<std::string> overviewColumn(int column) const {
        QAbstractItemModel* model = form->overviewWindow().table()->model();
        std::vector<std::string> out;
        for (int row = 0; row < model->rowCount(); ++row) {
            out.push_back(model->index(row, column).data().toString().toStdString());
        }
        return out;
    }
};

TEST_F(ExportOverview, ExportsTheLinesInViewWithTheirCharactersAndTheAmounts) {
    LW_SKIP_WITHOUT_PYTHON();
    openShops();
    click(2);  // "Alle"
    const Rows rows = exportTo(outFile("alle.csv"));
    // The logs in search order: Char0's folder lists before Seller's.
    EXPECT_EQ(
        rows,
        (Rows{{"Charakter", "Konto", "Zeile", "Credits"},
              {char0Log(), "acc1", "Sold Gear for 7", "7"},
              {"H\xC3\xA4ndler; \"Nr. 1\"", "acc1", "Sold \"Nano\"; Crystal for 1000", "1000"},
              {"H\xC3\xA4ndler; \"Nr. 1\"", "acc1", "Sold Ring for 20", "20"},
              {"H\xC3\xA4ndler; \"Nr. 1\"", "acc1", "K\xC3\xA4ufer ohne Zahl", ""},
              {"Einnahmen:", "", "", "1027"},
              {"An die Org gehen:", "", "", "103"},
              {"Gewinn:", "", "", "924"}}));
    // The file starts with the byte order mark.
    EXPECT_EQ(dir.read("out/alle.csv").substr(0, 3), "\xEF\xBB\xBF");
    EXPECT_EQ(form->csvExport().dialog().acceptMode(), QFileDialog::AcceptSave);

    // Filtered: only the lines shown, and the amounts of them.
    form->logFilter().field()->setText("NANO");
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->logFilter().text() == "NANO"; }));
    EXPECT_EQ(
        exportTo(outFile("nano.csv")),
        (Rows{{"Charakter", "Konto", "Zeile", "Credits"},
              {"H\xC3\xA4ndler; \"Nr. 1\"", "acc1", "Sold \"Nano\"; Crystal for 1000", "1000"},
              {"Einnahmen:", "", "", "1000"},
              {"An die Org gehen:", "", "", "100"},
              {"Gewinn:", "", "", "900"}}));
    EXPECT_TRUE(dialogs.errors.empty());
}

TEST_F(ExportOverview, CancelWritesNothingAndAFailedWriteShowsTheErrorBox) {
    openShops();
    click(1);
    dialogs.picks.push_back(QString());  // cancelled
    form->Exportieren1->trigger();
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "out"));

    const std::string missing = (dir.path() / "no folder" / "x.csv").string();
    dialogs.picks.push_back(QString::fromStdString(missing));
    form->Exportieren1->trigger();
    ASSERT_EQ(dialogs.errors.size(), 1u);
    EXPECT_EQ(dialogs.errors[0].toStdString(), "Unable to write to " + missing + ".");
}

TEST_F(ExportOverview, OverviewRowsTotalAndRateFollowTheMainWindow) {
    openShops();
    form->Uebersicht1->trigger();
    ASSERT_TRUE(overviewBuilt());
    OverviewWindow& overview = form->overviewWindow();
    EXPECT_TRUE(overview.isVisible());
    EXPECT_EQ(overview.windowTitle(), QString::fromUtf8("Übersicht"));
    EXPECT_EQ(
        overviewColumn(OverviewModel::kName),
        (std::vector<std::string>{"H\xC3\xA4ndler; \"Nr. 1\"", "Idle", char0Log(), "Gesamt"}));
    EXPECT_EQ(overviewColumn(OverviewModel::kLines),
              (std::vector<std::string>{"3", "0", "1", "4"}));
    EXPECT_EQ(overviewColumn(OverviewModel::kIncome),
              (std::vector<std::string>{"1,020", "0", "7", "1,027"}));
    EXPECT_EQ(overviewColumn(OverviewModel::kOrgShare),
              (std::vector<std::string>{"102", "0", "1", "103"}));

    // The total row is what "Alle" shows.
    click(2);
    EXPECT_EQ(form->LEinnahmen->text().trimmed().toStdString(), "1,027 Credits");

    // The rate of the main window, while the overview is open.
    form->SpinOrgsteuer->setValue(50);
    EXPECT_EQ(overviewColumn(OverviewModel::kOrgShare),
              (std::vector<std::string>{"510", "0", "4", "514"}));
    EXPECT_EQ(overviewColumn(OverviewModel::kProfit),
              (std::vector<std::string>{"510", "0", "4", "514"}));

    // Sorted by income, as numbers, the total stays last either way.
    QTableView* table = overview.table();
    table->sortByColumn(OverviewModel::kIncome, Qt::AscendingOrder);
    EXPECT_EQ(overviewColumn(OverviewModel::kIncome),
              (std::vector<std::string>{"0", "7", "1,020", "1,027"}));
    table->sortByColumn(OverviewModel::kIncome, Qt::DescendingOrder);
    EXPECT_EQ(overviewColumn(OverviewModel::kIncome),
              (std::vector<std::string>{"1,020", "7", "0", "1,027"}));
    table->sortByColumn(OverviewModel::kName, Qt::AscendingOrder);
    EXPECT_EQ(overviewColumn(OverviewModel::kName).back(), "Gesamt");

    // Escape closes it.
    overview.activateWindow();
    QTest::keyClick(table, Qt::Key_Escape);
    EXPECT_FALSE(overview.isVisible());

    // Its export writes the table as shown at the rate.
    LW_SKIP_WITHOUT_PYTHON();
    dialogs.picks.push_back(QString::fromStdString(outFile("overview.csv")));
    overview.exportButton()->click();
    const auto rows = readCsvWithPython(outFile("overview.csv"));
    ASSERT_TRUE(rows);
    EXPECT_EQ(rows->front(),
              (Row{"Charakter", "Konto", "Zeilen", "Einnahmen", "An die Org", "Gewinn"}));
    EXPECT_EQ(rows->at(1), (Row{"H\xC3\xA4ndler; \"Nr. 1\"", "acc1", "3", "1020", "510", "510"}));
    EXPECT_EQ(rows->back(), (Row{"Gesamt", "", "4", "1027", "514", "514"}));
}

}  // namespace
}  // namespace lw::test
