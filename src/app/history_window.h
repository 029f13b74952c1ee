#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <QDialog>
#include <QString>

#include "core/period_totals.h"
#include "core/sales_store.h"

class QComboBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QTableWidget;

namespace lw {

class CsvExport;
class HistoryChart;
class HistoryKeeper;

// The window "Verlauf": the income per period (Tag, Woche, Monat, Jahr) of one character or of
// all, as a bar chart above a table (period, sales, income, the org's share and the profit at
// the main window's rate), the sales of unknown time in one row "früher" first. The totals
// come from the store (HistoryKeeper::totals); the window only shows them, and asks again when
// the store took in sales, while it is open. Its own "Exportieren…" writes the table as CSV.
class HistoryWindow : public QDialog {
    Q_OBJECT

  public:
    // A character to choose: its name as the list shows it, and its folders; nullopt: "Alle".
    struct Choice {
        QString name;
        std::optional<HistoryCharacter> who;
    };

    HistoryWindow(HistoryKeeper& keeper, CsvExport& exporter, std::string separator,
                  QWidget* parent);

    // The characters to choose from, "Alle" first; the choice stays where it names the same.
    void setChoices(std::vector<Choice> choices);
    // The tax rate of the amounts.
    void setPercent(std::int32_t percent);
    // Why the history stores nothing now; empty while it does.
    void setNote(const QString& note);
    QString note() const;

    // Shows the window in front and asks for the totals.
    void showHistory();
    // Asks for the totals again, when the window is open.
    void refresh();

    QComboBox* periodBox() const { return period_; }
    QComboBox* characterBox() const { return character_; }
    QTableWidget* table() const { return table_; }
    HistoryChart* chart() const { return chart_; }
    QPushButton* exportButton() const { return exportButton_; }
    // The totals shown.
    const PeriodTotals& totals() const { return totals_; }
    PeriodKind kind() const;

  signals:
    // The export failed with this message; the main window shows it in the error box.
    void exportFailed(const QString& message);
    // New totals are shown.
    void shown();

  protected:
    void changeEvent(QEvent* event) override;

  private:
    // Sets the window's texts in the language in use.
    void retranslateUi();
    void showTotals(PeriodTotals totals, PeriodKind kind);
    void fill();
    void exportTable();

    HistoryKeeper& keeper_;
    CsvExport& exporter_;
    std::string separator_;
    std::vector<Choice> choices_;
    std::int32_t percent_ = 0;
    PeriodTotals totals_;
    PeriodKind shownKind_ = PeriodKind::kDay;
    std::uint64_t asked_ = 0;  // the newest question; older answers are dropped
    QComboBox* period_;
    QComboBox* character_;
    QLabel* note_;
    HistoryChart* chart_;
    QScrollArea* scroll_;
    QTableWidget* table_;
    QPushButton* exportButton_;
    QPushButton* close_;
    QLabel* periodLabel_;
    QLabel* characterLabel_;
};

}  // namespace lw
