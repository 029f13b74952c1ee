// "Exportieren…" and "Übersicht…": what the files hold, read back by a spreadsheet's parser,
// and what the overview window shows.
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include <QAction>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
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

    // A column's texts as the user sees them from the top: the rows, then the total below.
    std::vector<std::string> overviewColumn(int column) const {
        std::vector<std::string> out;
        for (const QTableView* table :
             {form->overviewWindow().table(), form->overviewWindow().totalRow()}) {
            const QAbstractItemModel* model = table->model();
            for (int row = 0; row < model->rowCount(); ++row) {
                out.push_back(model->index(row, column).data().toString().toStdString());
            }
        }
        return out;
    }

    // A double-click as the system sends one: a click, then the second press as a double-click.
    static void doubleClick(QWidget* viewport, QPoint at) {
        QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseDClick(viewport, Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, at);
    }

    // Clicks the header of a column of the overview's table.
    void clickHeader(int column) const {
        QHeaderView* header = form->overviewWindow().table()->horizontalHeader();
        const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                        header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    }
};

TEST_F(ExportOverview, ExportsTheLinesInViewWithTheirCharactersAndTheAmounts) {
    LW_SKIP_WITHOUT_PYTHON();
    openShops();
    click(2);  // "Alle"
    Rows rows = exportTo(outFile("alle.csv"));
    // The time of the export, to the second, then what the table sums to, and the table: the
    // logs in search order (Char0's folder lists before Seller's).
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows[0].size(), 2u);
    EXPECT_EQ(rows[0][0], "Exportiert:");
    EXPECT_TRUE(QDateTime::fromString(QString::fromStdString(rows[0].back()),
                                      QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                    .isValid())
        << rows[0].back();
    rows.erase(rows.begin());
    EXPECT_EQ(
        rows,
        (Rows{{"Filter:", ""},
              {"Orgsteuer:", "10", "%"},
              {"Einnahmen:", "1027"},
              {"An die Org gehen:", "103"},
              {"Gewinn:", "924"},
              {},
              {"Charakter", "Konto", "Zeile", "Credits"},
              {char0Log(), "acc1", "Sold Gear for 7", "7"},
              {"H\xC3\xA4ndler; \"Nr. 1\"", "acc1", "Sold \"Nano\"; Crystal for 1000", "1000"},
              {"H\xC3\xA4ndler; \"Nr. 1\"", "acc1", "Sold Ring for 20", "20"},
              {"H\xC3\xA4ndler; \"Nr. 1\"", "acc1", "K\xC3\xA4ufer ohne Zahl", ""}}));
    // A SUM over the Credits column is the income.
    EXPECT_EQ(creditsColumnSum(rows), 1027);
    // The file starts with the byte order mark.
    EXPECT_EQ(dir.read("out/alle.csv").substr(0, 3), "\xEF\xBB\xBF");
    EXPECT_EQ(form->csvExport().dialog().acceptMode(), QFileDialog::AcceptSave);

    // Filtered: only the lines shown, the amounts of them and the filter's text, also while the
    // lines are still being looked for on the worker thread; the table starts at the same row.
    form->logFilter().backgroundBytes = 0;
    form->logFilter().field()->setText("NANO");
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->logFilter().text() == "NANO"; }));
    rows = exportTo(outFile("nano.csv"));
    ASSERT_EQ(rows.size(), 9u);
    EXPECT_EQ(rows[1], (Row{"Filter:", "NANO"}));
    EXPECT_EQ(rows[3], (Row{"Einnahmen:", "1000"}));
    EXPECT_EQ(rows[8], (Row{"H\xC3\xA4ndler; \"Nr. 1\"", "acc1", "Sold \"Nano\"; Crystal for 1000",
                            "1000"}));
    EXPECT_EQ(creditsColumnSum(rows), 1000);
    EXPECT_TRUE(dialogs.errors.empty());
}

TEST_F(ExportOverview, CancelWritesNothingAndAFailedWriteShowsTheErrorBox) {
    openShops();
    click(0);
    dialogs.picks.push_back(QString());  // cancelled
    form->Exportieren1->trigger();
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "out"));

    const std::string missing = (dir.path() / "no folder" / "x.csv").string();
    dialogs.picks.push_back(QString::fromStdString(missing));
    form->Exportieren1->trigger();
    ASSERT_EQ(dialogs.errors.size(), 1u);
    EXPECT_EQ(dialogs.errors[0].toStdString(), "Unable to write to " + missing + ".");

    // Neither made an export: the settings file gets no export folder.
    form->Beenden1->trigger();
    EXPECT_EQ(settingsText().find("Exportordner"), std::string::npos);
}

// A view without lines of a log has nothing to export: "Exportieren…" is not offered for a
// character without a shop log or while the filter lets no line through; it is again once the view
// shows lines of a log.
TEST_F(ExportOverview, ExportIsOfferedOnlyWhileTheViewShowsLinesOfALog) {
    openShops();
    EXPECT_FALSE(form->Exportieren1->isEnabled());  // nothing shown yet
    click(1);                                       // "Idle": no shop log
    EXPECT_FALSE(form->Exportieren1->isEnabled());
    form->Exportieren1->trigger();  // a key that reached it anyway: no dialog opens
    EXPECT_EQ(dialogs.dialogOpenings, 0);
    click(0);
    EXPECT_TRUE(form->Exportieren1->isEnabled());
    form->logFilter().field()->setText("nirgends");
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->logFilter().text() == "nirgends"; }));
    EXPECT_FALSE(form->Exportieren1->isEnabled());
    form->Exportieren1->trigger();
    EXPECT_EQ(dialogs.dialogOpenings, 0);
    form->logFilter().field()->setText("ring");
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->logFilter().text() == "ring"; }));
    EXPECT_TRUE(form->Exportieren1->isEnabled());
}

// The folder of the last export is where the next one starts, also after a new start; it is
// kept in the program's own section once an export was made.
TEST_F(ExportOverview, TheExportFolderIsRememberedAcrossStarts) {
    LW_SKIP_WITHOUT_PYTHON();
    openShops();
    click(0);
    const std::string file = outFile("seller.csv");
    exportTo(file);
    form->Beenden1->trigger();
    const std::string folder = (dir.path() / "out").string();
    const std::string text = settingsText();
    const std::size_t own = text.find("[Ledgerwick]\n");
    ASSERT_NE(own, std::string::npos) << text;
    EXPECT_NE(text.find("Exportordner=" + folder + "\n", own), std::string::npos) << text;

    form.reset();
    open();
    EXPECT_EQ(QDir(form->csvExport().dialog().directory()).absolutePath(),
              QDir(QString::fromStdString(folder)).absolutePath());
}

// An export that the process did not live through leaves its temporary file beside the target
// (the old file or the new one is whole); the next export to that file removes such leftovers,
// and nothing else, as the settings file's are removed at start.
TEST_F(ExportOverview, ExportRemovesTheLeftoversOfAKilledExportToItsFile) {
    namespace fs = std::filesystem;
    openShops();
    click(0);
    // Names in UTF-8 on every system, as the program takes them.
    const fs::path out = dir.mkdir("out");
    const auto inOut = [&](std::string_view name) {
        return out / fs::path(std::u8string(name.begin(), name.end()));
    };
    const auto utf8 = [](const fs::path& path) {
        const std::u8string text = path.u8string();
        return std::string(text.begin(), text.end());
    };
    const std::set<std::string> kept = {
        "Verk\xC3\xA4ufe.csv.bak",
        "Verk\xC3\xA4ufe.csv.a1B2c3",
        "Verk\xC3\xA4ufe.csv.12345678901.tmp",
        "andere.csv.a1B2c3.tmp",
    };
    for (const std::string& name : kept) {
        std::ofstream(inOut(name), std::ios::binary) << "mine";
    }
    for (const char* leftover : {"Verk\xC3\xA4ufe.csv.a1B2c3.tmp", "VERK\xC3\xA4UFE.CSV.Zz9.TMP"}) {
        std::ofstream(inOut(leftover), std::ios::binary) << "Charakter;Konto;Ze";
    }
    dialogs.picks.push_back(QString::fromStdString(utf8(inOut("Verk\xC3\xA4ufe.csv"))));
    form->Exportieren1->trigger();
    EXPECT_TRUE(dialogs.errors.empty());
    std::set<std::string> expected = kept;
    expected.insert("Verk\xC3\xA4ufe.csv");
    std::set<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(out)) {
        names.insert(utf8(entry.path().filename()));
    }
    EXPECT_EQ(names, expected);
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

// The table as a user with many characters wants it: line counts grouped as the amounts are,
// the total always in sight below the rows, a number column's first click the best seller
// first, a chosen row shown in the main window, and the export in the order shown.
TEST_F(ExportOverview, OverviewSortsPinsTheTotalAndChoosesACharacter) {
    std::string many;
    for (int i = 0; i < 1200; ++i) {
        many += "Sold Pin for 1\r\n";
    }
    addCharacter("acc1", "Busy");
    addShopLog("acc1", "Busy", many);
    addCharacter("acc1", "Rich");
    addShopLog("acc1", "Rich", "Sold Yacht for 90000\r\n");
    addCharacter("acc1", "Zero");
    writeLaterStart(
        "Orgsteuer=0\n[Charcount]\nChars=3\n[Char1]\nChars=Busy,acc1,\n[Char2]\n"
        "Chars=Rich,acc1,\n[Char3]\nChars=Zero,acc1,\n");
    open();
    showActive();
    form->Uebersicht1->trigger();
    ASSERT_TRUE(overviewBuilt());
    OverviewWindow& overview = form->overviewWindow();
    QTableView* table = overview.table();
    EXPECT_EQ(overviewColumn(OverviewModel::kLines),
              (std::vector<std::string>{"1,200", "1", "0", "1,201"}));

    // "Gesamt" is no row of the table: it lies below it, whatever the table scrolls to.
    EXPECT_EQ(table->model()->rowCount(), 3);
    EXPECT_TRUE(overview.totalRow()->isVisible());
    EXPECT_GE(overview.totalRow()->geometry().top(), table->geometry().bottom());
    EXPECT_EQ(overview.totalRow()->columnWidth(OverviewModel::kIncome),
              table->columnWidth(OverviewModel::kIncome));

    const struct Sort {
        int column;
        int clicks;
        std::vector<std::string> names;
    } sorts[] = {
        {OverviewModel::kIncome, 1, {"Rich", "Busy", "Zero", "Gesamt"}},
        {OverviewModel::kIncome, 2, {"Zero", "Busy", "Rich", "Gesamt"}},
        {OverviewModel::kLines, 1, {"Busy", "Rich", "Zero", "Gesamt"}},
        {OverviewModel::kProfit, 1, {"Rich", "Busy", "Zero", "Gesamt"}},
        {OverviewModel::kName, 1, {"Busy", "Rich", "Zero", "Gesamt"}},
        {OverviewModel::kName, 2, {"Zero", "Rich", "Busy", "Gesamt"}},
    };
    for (const Sort& sort : sorts) {
        SCOPED_TRACE(sort.column * 10 + sort.clicks);
        clickHeader(OverviewModel::kAccount);  // from another column
        for (int i = 0; i < sort.clicks; ++i) {
            clickHeader(sort.column);
        }
        EXPECT_EQ(overviewColumn(OverviewModel::kName), sort.names);
    }

    // Sorted Z to A, so that the table's rows are not the list's.
    clickHeader(OverviewModel::kAccount);
    clickHeader(OverviewModel::kName);
    clickHeader(OverviewModel::kName);
    ASSERT_EQ(overviewColumn(OverviewModel::kName),
              (std::vector<std::string>{"Zero", "Rich", "Busy", "Gesamt"}));

    // A double-click on a row, or Enter, shows that character in the main window; the overview
    // stays open. The total row shows "Alle".
    const auto rowCenter = [table](int row) {
        return table->visualRect(table->model()->index(row, OverviewModel::kName)).center();
    };
    doubleClick(table->viewport(), rowCenter(1));
    EXPECT_EQ(form->ListChars->currentRow(), 1);
    EXPECT_EQ(viewLines(), std::vector<std::string>{"Sold Yacht for 90000"});
    EXPECT_EQ(form->LEinnahmen->text().trimmed().toStdString(), "90,000 Credits");
    EXPECT_TRUE(overview.isVisible());

    overview.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&overview));
    table->setFocus();
    table->setCurrentIndex(table->model()->index(0, 0));
    QTest::keyClick(table, Qt::Key_Return);
    EXPECT_EQ(form->ListChars->currentRow(), 2);
    EXPECT_EQ(viewLines(), std::vector<std::string>{"Der Char Zero hat nichts verkauft"});
    EXPECT_TRUE(overview.isVisible());

    QTableView* total = overview.totalRow();
    doubleClick(total->viewport(), total->visualRect(total->model()->index(0, 0)).center());
    EXPECT_EQ(form->ListChars->currentRow(), 3);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form->loading(); }));
    EXPECT_EQ(viewLines().size(), 1201u);

    // Its export has the rows in the order shown, "Gesamt" last.
    LW_SKIP_WITHOUT_PYTHON();
    dialogs.picks.push_back(QString::fromStdString(outFile("sorted.csv")));
    overview.exportButton()->click();
    const auto rows = readCsvWithPython(outFile("sorted.csv"));
    ASSERT_TRUE(rows);
    std::vector<std::string> names;
    for (const Row& row : *rows) {
        names.push_back(row.at(0));
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Charakter", "Zero", "Rich", "Busy", "Gesamt"}));
}

}  // namespace
}  // namespace lw::test
