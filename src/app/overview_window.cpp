#include "app/overview_window.h"

#include <algorithm>
#include <limits>

#include <QDialogButtonBox>
#include <QFont>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QVBoxLayout>

#include "app/csv_export.h"
#include "app/qt_text.h"
#include "core/amount_text.h"
#include "core/earnings.h"

namespace lw {

namespace {

// Sorts by the user role and keeps the total row last in either order.
class TotalLastProxy : public QSortFilterProxyModel {
  public:
    TotalLastProxy(const OverviewModel& model, QObject* parent)
        : QSortFilterProxyModel(parent), model_(model) {}

  protected:
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override {
        if (model_.isTotal(left.row()) || model_.isTotal(right.row())) {
            // Less means first in ascending order, last in descending.
            return model_.isTotal(right.row()) == (sortOrder() == Qt::AscendingOrder);
        }
        return QSortFilterProxyModel::lessThan(left, right);
    }

  private:
    const OverviewModel& model_;
};

}  // namespace

OverviewModel::OverviewModel(std::string separator, QObject* parent)
    : QAbstractTableModel(parent), separator_(std::move(separator)) {}

void OverviewModel::setOverview(Overview overview, std::int32_t percent) {
    if (overview.rows.size() == overview_.rows.size()) {
        overview_ = std::move(overview);
        percent_ = percent;
        emit dataChanged(index(0, 0), index(rowCount() - 1, kColumns - 1));
        return;
    }
    beginResetModel();
    overview_ = std::move(overview);
    percent_ = percent;
    endResetModel();
}

void OverviewModel::setPercent(std::int32_t percent) {
    if (percent == percent_) {
        return;
    }
    percent_ = percent;
    emit dataChanged(index(0, kOrgShare), index(rowCount() - 1, kProfit));
}

int OverviewModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(overview_.rows.size()) + 1;
}

int OverviewModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumns;
}

QVariant OverviewModel::data(const QModelIndex& index, int role) const {
    const int row = index.row();
    const bool total = isTotal(row);
    const OverviewRow* r = total ? nullptr : &overview_.rows[static_cast<std::size_t>(row)];
    const std::int64_t lines = total ? overview_.lines : r->lines;
    const std::int64_t credits = total ? overview_.total : r->total;
    const bool known = !overview_.missingFolder && (total || r->summed());
    const int column = index.column();
    if (role == Qt::ToolTipRole && !total && !r->summed()) {
        return displayText(r->unread ? *r->unread : *r->error);
    }
    if (role == Qt::TextAlignmentRole) {
        return QVariant::fromValue(column >= kLines ? Qt::AlignRight | Qt::AlignVCenter
                                                    : Qt::AlignLeft | Qt::AlignVCenter);
    }
    if (role == Qt::FontRole && total) {
        QFont bold;
        bold.setBold(true);
        return bold;
    }
    if (role != Qt::DisplayRole && role != Qt::UserRole) {
        return {};
    }
    const bool display = role == Qt::DisplayRole;
    switch (column) {
        case kName:
            if (total) {
                return QStringLiteral("Gesamt");
            }
            return !r->summed() && display ? displayText(r->name) + QStringLiteral(" *")
                                           : displayText(r->name);
        case kAccount:
            return total ? QString() : displayText(r->account);
        case kLines:
            return display ? QVariant(QString::number(lines)) : QVariant(qlonglong(lines));
        default: {
            if (!known) {
                // Not known: shown as a dash, sorted below every amount.
                return display ? QVariant(QStringLiteral("-"))
                               : QVariant(std::numeric_limits<double>::lowest());
            }
            const Amounts amounts = computeAmounts(credits, percent_);
            const Extended& value = column == kIncome     ? amounts.income
                                    : column == kOrgShare ? amounts.orgShare
                                                          : amounts.profit;
            if (display) {
                return displayText(plainAmountText(value, separator_));
            }
            return value.convert_to<double>();
        }
    }
}

QVariant OverviewModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    static const char* const kTitles[kColumns] = {"Charakter", "Konto",      "Zeilen",
                                                  "Einnahmen", "An die Org", "Gewinn"};
    return QString::fromUtf8(kTitles[section]);
}

OverviewWindow::OverviewWindow(CsvExport& exporter, std::string separator, QWidget* parent)
    : QDialog(parent),
      exporter_(exporter),
      model_(new OverviewModel(std::move(separator), this)),
      sorted_(new TotalLastProxy(*model_, this)),
      table_(new QTableView(this)),
      note_(new QLabel(this)),
      exportButton_(new QPushButton(QString::fromUtf8("Exportieren…"), this)) {
    setObjectName(QStringLiteral("Uebersicht"));
    setWindowTitle(QString::fromUtf8("Übersicht"));
    setModal(false);
    if (parent != nullptr) {
        setFont(parent->font());  // a window of its own does not take its parent's font
    }
    sorted_->setSourceModel(model_);
    sorted_->setSortRole(Qt::UserRole);
    sorted_->setSortCaseSensitivity(Qt::CaseInsensitive);
    sorted_->setSortLocaleAware(true);
    table_->setModel(sorted_);
    table_->setSortingEnabled(true);
    table_->sortByColumn(-1, Qt::AscendingOrder);  // roster order until a header is clicked
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->verticalHeader()->hide();
    table_->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(exportButton_, QDialogButtonBox::ActionRole);
    QPushButton* close = buttons->addButton(QDialogButtonBox::Close);
    close->setText(QString::fromUtf8("Schließen"));
    exportButton_->setAutoDefault(false);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(exportButton_, &QPushButton::clicked, this, &OverviewWindow::exportTable);
    note_->setWordWrap(true);
    note_->setTextFormat(Qt::PlainText);
    note_->hide();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(table_);
    layout->addWidget(note_);
    layout->addWidget(buttons);
    resize(640, 400);
}

QString OverviewWindow::note() const {
    return note_->text();
}

void OverviewWindow::updateOverview(Overview overview) {
    model_->setOverview(std::move(overview), model_->percent());
    QStringList lines;
    const Overview& shown = model_->overview();
    if (shown.missingFolder) {
        lines.append(displayText(*shown.missingFolder));
    }
    for (const OverviewRow& row : shown.rows) {
        if (row.error) {
            lines.append(QStringLiteral("* ") + displayText(row.name) +
                         QString::fromUtf8(": Eine Zahl ist zu groß für die Summe (") +
                         displayText(*row.error) +
                         QString::fromUtf8("); nicht in „Gesamt“ enthalten."));
        } else if (row.unread) {
            lines.append(QStringLiteral("* ") + displayText(row.name) + QStringLiteral(": ") +
                         displayText(*row.unread) +
                         QString::fromUtf8(" Nicht in „Gesamt“ enthalten."));
        }
    }
    note_->setText(lines.join(QLatin1Char('\n')));
    note_->setVisible(!lines.isEmpty());
}

void OverviewWindow::showOverview(Overview overview, std::int32_t percent) {
    model_->setPercent(percent);
    updateOverview(std::move(overview));
    table_->resizeColumnsToContents();
    // Wide enough for every column, as far as the screen allows.
    const QMargins margins = layout()->contentsMargins();
    const int width = table_->horizontalHeader()->length() + margins.left() + margins.right() +
                      table_->frameWidth() * 2 + table_->verticalScrollBar()->sizeHint().width();
    resize(std::clamp(width, 480, 1000), height());
    show();
    raise();
    activateWindow();
}

void OverviewWindow::exportTable() {
    try {
        exporter_.save(QString::fromUtf8("Übersicht.csv"),
                       [this] { return overviewCsv(model_->overview(), model_->percent()); });
    } catch (const std::exception& e) {
        emit exportFailed(QString::fromStdString(e.what()));
    }
}

}  // namespace lw
