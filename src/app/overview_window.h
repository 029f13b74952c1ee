#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <QAbstractTableModel>
#include <QDialog>

#include "core/overview.h"

class QLabel;
class QPushButton;
class QSortFilterProxyModel;
class QTableView;

namespace lw {

class CsvExport;

// The overview's table: a row per overview row and last the total row, with the amounts at the
// tax rate. The display role gives the texts, the user role what they sort by (numbers as
// numbers). An amount that is not known shows as "-" (a row whose sum cannot be formed, whose
// name is marked with "*"; every amount while the game folder cannot be found).
class OverviewModel : public QAbstractTableModel {
    Q_OBJECT

  public:
    enum Column { kName, kAccount, kLines, kIncome, kOrgShare, kProfit, kColumns };

    OverviewModel(std::string separator, QObject* parent);

    // Shows `overview`; its rows keep their places in the view when they are as many as before.
    void setOverview(Overview overview, std::int32_t percent);
    void setPercent(std::int32_t percent);
    const Overview& overview() const { return overview_; }
    std::int32_t percent() const { return percent_; }

    // Whether a source row is the total row.
    bool isTotal(int row) const { return row == static_cast<int>(overview_.rows.size()); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // The language changed: the headers and the total row's name are shown anew.
    void retranslate();

  private:
    Overview overview_;
    std::int32_t percent_ = 0;
    std::string separator_;
};

// The window "Übersicht": the overview's table, sortable by every column (numbers largest
// first on the first click), with the total row pinned below it, and a button that exports the
// table as CSV in the order shown. Double-click or Enter on a character's row chooses that
// character, on the total "Alle". Escape closes it. It stays open beside the main window and
// follows its tax rate.
class OverviewWindow : public QDialog {
    Q_OBJECT

  public:
    OverviewWindow(CsvExport& exporter, std::string separator, QWidget* parent);

    // Shows `overview` at the rate and brings the window to the front.
    void showOverview(Overview overview, std::int32_t percent);

    // Shows `overview` in place of the one shown, at the same rate, where the window is.
    void updateOverview(Overview overview);

    // The note under the table: why rows are not in "Gesamt", or that the game folder cannot be
    // found; empty and hidden when there is none.
    QString note() const;

    // Recomputes the amounts at another rate.
    void setPercent(std::int32_t percent) { model_->setPercent(percent); }

    // The rows, and below them the total row.
    QTableView* table() const { return table_; }
    QTableView* totalRow() const { return total_; }
    QPushButton* exportButton() const { return exportButton_; }
    OverviewModel& model() const { return *model_; }

  signals:
    // The export failed with this message; the main window shows it in the error box.
    void exportFailed(const QString& message);
    // The user chose roster character `index`, or the total, to see in the main window.
    void characterChosen(int index);
    void totalChosen();

  protected:
    void changeEvent(QEvent* event) override;

  private:
    // Sets the window's texts in the language in use.
    void retranslateUi();
    // The note under the table for the overview shown.
    void showNote();
    void createTotalView();
    void rowActivated(const QModelIndex& index);
    // The overview's row indexes in the order the table shows them.
    std::vector<std::size_t> shownOrder() const;
    void exportTable();

    CsvExport& exporter_;
    OverviewModel* model_;
    QSortFilterProxyModel* sorted_;
    QTableView* table_;
    QTableView* total_;
    QLabel* note_;
    QPushButton* exportButton_;
    QPushButton* close_;
};

}  // namespace lw
