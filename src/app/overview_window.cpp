/*
 * Shows the overview as a table with one row per character and a total row, in a dialog that stays
 * non-modal. OverviewModel holds the Overview and the org tax percent. It gives text for display
 * and raw numbers under Qt::UserRole, and the sort proxy sorts by those numbers. Two RowsProxy
 * filters over the one model split it: the upper table sorts only the character rows, while a
 * headerless view below always shows the total, with widths and horizontal scrolling tied to the
 * table. Activating a row maps it back to the model and emits totalChosen or characterChosen. The
 * export writes the rows in the order shown.
 */
#include "app/overview_window.h"

#include <algorithm>
#include <limits>

#include <QDialogButtonBox>
#include <QEvent>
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

// The rows of the overview's table without the total row, which a view of its own below them
// shows (`total` true), so that it stays in sight while the rows scroll and whatever their order.
class RowsProxy : public QSortFilterProxyModel {
  public:
    // Holds the model by reference, so the model has to outlive the proxy; the window parents
    // both.
    RowsProxy(const OverviewModel& model, bool total, QObject* parent)
        : QSortFilterProxyModel(parent), model_(model), total_(total) {}

  protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex&) const override {
        return model_.isTotal(sourceRow) == total_;
    }

  private:
    const OverviewModel& model_;
    bool total_;
};

}  // namespace

OverviewModel::OverviewModel(std::string separator, QObject* parent)
    : QAbstractTableModel(parent), separator_(std::move(separator)) {}

void OverviewModel::setOverview(Overview overview, std::int32_t percent) {
    // With the same row count only the cells change, and dataChanged keeps the views' sort,
    // selection and scroll position. A different count, for example 5 characters becoming 6, needs
    // a full reset.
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
    // Only the columns from kOrgShare to kProfit are signalled as changed by a new percent.
    emit dataChanged(index(0, kOrgShare), index(rowCount() - 1, kProfit));
}

int OverviewModel::rowCount(const QModelIndex& parent) const {
    // One row more than the overview has: the last row, which retranslate also treats as the
    // total.
    return parent.isValid() ? 0 : static_cast<int>(overview_.rows.size()) + 1;
}

int OverviewModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumns;
}

QVariant OverviewModel::data(const QModelIndex& index, int role) const {
    const int row = index.row();
    const bool total = isTotal(row);
    // r stays null for the total row; each use of r below is reached only when total is false.
    const OverviewRow* r = total ? nullptr : &overview_.rows[static_cast<std::size_t>(row)];
    const std::int64_t lines = total ? overview_.lines : r->lines;
    const std::int64_t credits = total ? overview_.total : r->total;
    // Amounts are known only when the game folder was found; for a character row, its log must
    // also have been summed.
    const bool known = !overview_.missingFolder && (total || r->summed());
    const int column = index.column();
    // A row left out of the sum gives its reason as a tooltip: the unread text if there is one,
    // otherwise the error.
    if (role == Qt::ToolTipRole && !total && !r->summed()) {
        return displayText(r->unread ? *r->unread : *r->error);
    }
    if (role == Qt::TextAlignmentRole) {
        // Columns from kLines onwards hold numbers and are right-aligned.
        return QVariant::fromValue(column >= kLines ? Qt::AlignRight | Qt::AlignVCenter
                                                    : Qt::AlignLeft | Qt::AlignVCenter);
    }
    if (role == Qt::FontRole && total) {
        QFont bold;
        bold.setBold(true);
        return bold;
    }
    // DisplayRole gives text, and UserRole gives the raw value that the proxy sorts by.
    if (role != Qt::DisplayRole && role != Qt::UserRole) {
        return {};
    }
    const bool display = role == Qt::DisplayRole;
    switch (column) {
        case kName:
            if (total) {
                return tr("Gesamt");
            }
            // The " *" matches the "* name:" lines of the note; under UserRole the plain name is
            // returned, so the mark does not change the sort.
            return !r->summed() && display ? displayText(r->name) + QStringLiteral(" *")
                                           : displayText(r->name);
        case kAccount:
            return total ? QString() : displayText(r->account);
        case kLines:
            // The number is returned under UserRole, so 1000 sorts after 999 regardless of the
            // separator in the text.
            return display ? QVariant(displayText(plainAmountText(Extended(lines), separator_)))
                           : QVariant(qlonglong(lines));
        default: {
            if (!known) {
                // Not known: shown as a dash, sorted below every amount.
                return display ? QVariant(QStringLiteral("-"))
                               : QVariant(std::numeric_limits<double>::lowest());
            }
            // Income, org share and profit are worked out from the credits and the current percent
            // each time they are asked for, so a new percent needs no new overview.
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
    if (orientation == Qt::Horizontal && role == Qt::InitialSortOrderRole) {
        // A number column's first click shows the largest first (the best seller), a name
        // column's A to Z.
        return section >= kLines ? Qt::DescendingOrder : Qt::AscendingOrder;
    }
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    // QT_TR_NOOP only marks the titles for translation; tr below translates them into the language
    // in use at each call, and section has to stay below kColumns.
    static const char* const kTitles[kColumns] = {QT_TR_NOOP("Charakter"),  QT_TR_NOOP("Konto"),
                                                  QT_TR_NOOP("Zeilen"),     QT_TR_NOOP("Einnahmen"),
                                                  QT_TR_NOOP("An die Org"), QT_TR_NOOP("Gewinn")};
    return tr(kTitles[section]);
}

// Only the headers and the total row's name are translated texts; every other cell is a name or a
// number.
void OverviewModel::retranslate() {
    emit headerDataChanged(Qt::Horizontal, 0, kColumns - 1);
    const int total = rowCount() - 1;
    emit dataChanged(index(total, kName), index(total, kName));
}

OverviewWindow::OverviewWindow(CsvExport& exporter, std::string separator, QWidget* parent)
    : QDialog(parent),
      exporter_(exporter),
      model_(new OverviewModel(std::move(separator), this)),
      sorted_(new RowsProxy(*model_, false, this)),
      table_(new QTableView(this)),
      total_(new QTableView(this)),
      note_(new QLabel(this)),
      exportButton_(new QPushButton(this)),
      close_(nullptr) {
    setObjectName(QStringLiteral("Uebersicht"));
    setModal(false);
    if (parent != nullptr) {
        setFont(parent->font());  // a window of its own does not take its parent's font
    }
    sorted_->setSourceModel(model_);
    // Sorting by UserRole sorts numbers by value; names sort case-insensitively and by the locale.
    sorted_->setSortRole(Qt::UserRole);
    sorted_->setSortCaseSensitivity(Qt::CaseInsensitive);
    sorted_->setSortLocaleAware(true);
    table_->setModel(sorted_);
    table_->setSortingEnabled(true);
    table_->sortByColumn(-1, Qt::AscendingOrder);  // roster order until a header is clicked
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->verticalHeader()->hide();
    // The row height is the font's height plus 6 pixels; the total view copies it.
    table_->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    createTotalView();
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(exportButton_, QDialogButtonBox::ActionRole);
    // A button of its own rather than the standard "Close": the box would set a standard
    // button's text anew when the language changes.
    close_ = new QPushButton(this);
    buttons->addButton(close_, QDialogButtonBox::RejectRole);
    QPushButton* close = close_;
    // Enter in the table chooses a character; it closes nothing.
    exportButton_->setAutoDefault(false);
    close->setAutoDefault(false);
    // reject only hides the dialog; the model keeps its data until the next update.
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(exportButton_, &QPushButton::clicked, this, &OverviewWindow::exportTable);
    connect(table_, &QTableView::activated, this, &OverviewWindow::rowActivated);
    // An activated total row reaches the same slot, and rowActivated maps it through whichever
    // proxy the index came from.
    connect(total_, &QTableView::activated, this, &OverviewWindow::rowActivated);
    note_->setWordWrap(true);
    note_->setTextFormat(Qt::PlainText);
    note_->hide();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(table_);
    // The negative spacing cancels the layout's gap, so the total view sits right under the table.
    layout->addSpacing(-layout->spacing());  // the total row joins the table
    layout->addWidget(total_);
    layout->addWidget(note_);
    layout->addWidget(buttons);
    // This is the starting size; showOverview later sets the width to fit the columns.
    resize(640, 400);
    retranslateUi();
}

void OverviewWindow::retranslateUi() {
    setWindowTitle(tr("Übersicht"));
    exportButton_->setText(tr("&Exportieren…"));
    close_->setText(tr("&Schließen"));
}

void OverviewWindow::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        retranslateUi();
        model_->retranslate();
        showNote();
    }
}

void OverviewWindow::createTotalView() {
    auto* totalRow = new RowsProxy(*model_, true, this);
    totalRow->setSourceModel(model_);
    total_->setObjectName(QStringLiteral("Gesamt"));
    total_->setModel(totalRow);
    total_->horizontalHeader()->hide();
    total_->verticalHeader()->hide();
    total_->verticalHeader()->setDefaultSectionSize(table_->verticalHeader()->defaultSectionSize());
    total_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    total_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    total_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    total_->setSelectionMode(QAbstractItemView::NoSelection);
    total_->setFocusPolicy(Qt::NoFocus);
    // One row plus the frame above and below: with a row of 20 pixels and a frame of 1, the view
    // is 22 pixels high.
    total_->setFixedHeight(total_->verticalHeader()->defaultSectionSize() +
                           total_->frameWidth() * 2);
    // Its columns are those of the table above: as wide, and scrolled with them.
    connect(table_->horizontalHeader(), &QHeaderView::sectionResized, total_,
            [this](int column, int, int width) { total_->setColumnWidth(column, width); });
    connect(table_->horizontalScrollBar(), &QScrollBar::valueChanged, total_->horizontalScrollBar(),
            &QScrollBar::setValue);
}

void OverviewWindow::rowActivated(const QModelIndex& index) {
    // Both views use a RowsProxy, so the index's model is always a QSortFilterProxyModel.
    const auto* proxy = static_cast<const QSortFilterProxyModel*>(index.model());
    const int row = proxy->mapToSource(index).row();
    if (model_->isTotal(row)) {
        emit totalChosen();  // what "Alle" shows
    } else if (model_->overview().rows.at(static_cast<std::size_t>(row)).character) {
        emit characterChosen(row);  // roster rows come first, in roster order
    }
}

// These are the table's source rows in their current sort; the total row is left out because
// sorted_ filters it.
std::vector<std::size_t> OverviewWindow::shownOrder() const {
    std::vector<std::size_t> order;
    for (int row = 0; row < sorted_->rowCount(); ++row) {
        order.push_back(
            static_cast<std::size_t>(sorted_->mapToSource(sorted_->index(row, 0)).row()));
    }
    return order;
}

QString OverviewWindow::note() const {
    return note_->text();
}

void OverviewWindow::updateOverview(Overview overview) {
    // The percent is kept, and the note is rebuilt for the new rows.
    model_->setOverview(std::move(overview), model_->percent());
    showNote();
}

void OverviewWindow::showNote() {
    QStringList lines;
    const Overview& shown = model_->overview();
    // The missing-folder text comes first, then one line for each row that is out of the total,
    // with an error taking the place of an unread text.
    if (shown.missingFolder) {
        lines.append(displayText(*shown.missingFolder));
    }
    for (const OverviewRow& row : shown.rows) {
        if (row.error) {
            lines.append(tr("* %1: Eine Zahl ist zu groß für die Summe (%2); nicht in „Gesamt“ "
                            "enthalten.")
                             .arg(displayText(row.name), displayText(*row.error)));
        } else if (row.unread) {
            lines.append(tr("* %1: %2 Nicht in „Gesamt“ enthalten.")
                             .arg(displayText(row.name), displayText(*row.unread)));
        }
    }
    note_->setText(lines.join(QLatin1Char('\n')));
    // An empty note is hidden so that it leaves no gap above the buttons.
    note_->setVisible(!lines.isEmpty());
}

void OverviewWindow::showOverview(Overview overview, std::int32_t percent) {
    // The percent is set first because updateOverview passes model_->percent() on.
    model_->setPercent(percent);
    updateOverview(std::move(overview));
    // Every column as wide as its widest text, the total's included.
    table_->resizeColumnsToContents();
    total_->resizeColumnsToContents();
    for (int column = 0; column < OverviewModel::kColumns; ++column) {
        // Each column gets the wider of its two widths; for example, 80 in the table and 95 in the
        // total view gives 95 in both, so the total's larger sums fit.
        const int width = std::max(table_->columnWidth(column), total_->columnWidth(column));
        table_->setColumnWidth(column, width);
        total_->setColumnWidth(column, width);
    }
    // Wide enough for every column, as far as the screen allows.
    const QMargins margins = layout()->contentsMargins();
    // The header length plus the margins, both frames and the vertical scroll bar: for example,
    // 700 + 22 + 2 + 16 = 740 is kept as it is, while 1200 is clamped to 1000.
    const int width = table_->horizontalHeader()->length() + margins.left() + margins.right() +
                      table_->frameWidth() * 2 + table_->verticalScrollBar()->sizeHint().width();
    resize(std::clamp(width, 480, 1000), height());
    // raise and activateWindow bring a window that is already open to the front.
    show();
    raise();
    activateWindow();
}

void OverviewWindow::exportTable() {
    try {
        // The CSV is built from the shown order, so the file lists the rows as they are sorted; a
        // failed save is passed on through exportFailed.
        exporter_.save(tr("Übersicht.csv"), [this] {
            return overviewCsv(model_->overview(), model_->percent(), shownOrder(), translatedText);
        });
    } catch (const std::exception& e) {
        emit exportFailed(QString::fromStdString(e.what()));
    }
}

}  // namespace lw
