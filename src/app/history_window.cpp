/*
 * Builds and runs the non-modal history dialog: a period and character choice above a horizontally
 * scrolling bar chart and a five-column table, with export and close buttons. Changing either
 * combo box, or showHistory, calls refresh, which asks the keeper for totals under a new request
 * number; only the answer to the newest request reaches showTotals, which stores the totals and
 * calls fill to rebuild chart and table together. fill also runs again when the rate or the
 * language changes, and exportTable writes the stored totals as CSV.
 */
#include "app/history_window.h"

#include <utility>

#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/csv_export.h"
#include "app/history_chart.h"
#include "app/history_keeper.h"
#include "app/qt_text.h"
#include "core/amount_text.h"
#include "core/history_text.h"

namespace lw {

namespace {

// Maps the period combo's index to a kind; the order must match the texts set in retranslateUi,
// e.g. index 2 is kMonth.
constexpr PeriodKind kKinds[] = {PeriodKind::kDay, PeriodKind::kWeek, PeriodKind::kMonth,
                                 PeriodKind::kYear};

// Read-only but selectable; numbers align right, labels left.
QTableWidgetItem* cell(const QString& text, bool number) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    item->setTextAlignment(number ? Qt::AlignRight | Qt::AlignVCenter
                                  : Qt::AlignLeft | Qt::AlignVCenter);
    return item;
}

}  // namespace

HistoryWindow::HistoryWindow(HistoryKeeper& keeper, CsvExport& exporter, std::string separator,
                             QWidget* parent)
    : QDialog(parent), keeper_(keeper), exporter_(exporter), separator_(std::move(separator)) {
    setObjectName(QStringLiteral("Verlauf"));
    setModal(false);
    resize(640, 560);

    period_ = new QComboBox(this);
    // One empty item per entry of kKinds, named later by retranslateUi; index 2 is chosen before
    // the signals are connected, so no refresh runs here.
    period_->addItems({QString(), QString(), QString(), QString()});
    period_->setCurrentIndex(2);
    character_ = new QComboBox(this);
    // The "Alle" entry at index 0, so choices_[i] sits at index i + 1.
    character_->addItem(QString());
    periodLabel_ = new QLabel(this);
    periodLabel_->setBuddy(period_);
    characterLabel_ = new QLabel(this);
    characterLabel_->setBuddy(character_);
    auto* choices = new QHBoxLayout;
    choices->addWidget(periodLabel_);
    choices->addWidget(period_);
    choices->addSpacing(12);
    choices->addWidget(characterLabel_);
    choices->addWidget(character_, 1);

    note_ = new QLabel(this);
    note_->setWordWrap(true);
    note_->setVisible(false);

    chart_ = new HistoryChart(this);
    scroll_ = new QScrollArea(this);
    scroll_->setWidget(chart_);
    scroll_->setWidgetResizable(true);
    // The chart widens with its bars, so only horizontal scrolling is used.
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setMinimumHeight(220);

    table_ = new QTableWidget(0, 5, this);
    table_->verticalHeader()->setVisible(false);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);

    exportButton_ = new QPushButton(this);
    exportButton_->setAutoDefault(false);
    close_ = new QPushButton(this);
    close_->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(exportButton_);
    buttons->addWidget(close_);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(choices);
    layout->addWidget(note_);
    layout->addWidget(scroll_, 1);
    layout->addWidget(table_, 1);
    layout->addLayout(buttons);

    // refresh does nothing while hidden; a change made then is asked for at the next showHistory.
    connect(period_, &QComboBox::currentIndexChanged, this, &HistoryWindow::refresh);
    connect(character_, &QComboBox::currentIndexChanged, this, &HistoryWindow::refresh);
    connect(exportButton_, &QPushButton::clicked, this, &HistoryWindow::exportTable);
    connect(close_, &QPushButton::clicked, this, &QDialog::close);
    retranslateUi();
}

void HistoryWindow::retranslateUi() {
    setWindowTitle(tr("Verlauf"));
    const char* const periods[] = {QT_TR_NOOP("Tag"), QT_TR_NOOP("Woche"), QT_TR_NOOP("Monat"),
                                   QT_TR_NOOP("Jahr")};
    for (int i = 0; i < 4; ++i) {
        period_->setItemText(i, tr(periods[i]));
    }
    character_->setItemText(0, tr("Alle"));
    periodLabel_->setText(tr("&Zeitraum:"));
    characterLabel_->setText(tr("&Charakter:"));
    table_->setHorizontalHeaderLabels(
        {tr("Zeitraum"), tr("Verkäufe"), tr("Einnahmen"), tr("An die Org gehen"), tr("Gewinn")});
    exportButton_->setText(tr("&Exportieren…"));
    close_->setText(tr("Schließen"));
}

void HistoryWindow::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        retranslateUi();
        // Period labels go through translatedText, so the rows must be rebuilt to follow the new
        // language.
        fill();  // the periods' names
    }
}

PeriodKind HistoryWindow::kind() const {
    // The clamp keeps the index in range: an empty combo box reports -1, which gives kDay.
    return kKinds[std::clamp(period_->currentIndex(), 0, 3)];
}

void HistoryWindow::setChoices(std::vector<Choice> choices) {
    const int index = character_->currentIndex();
    // The chosen character is remembered by account and character before the list is replaced,
    // since its index may shift.
    const std::optional<HistoryCharacter> chosen =
        index > 0 && index <= static_cast<int>(choices_.size())
            ? choices_[static_cast<std::size_t>(index - 1)].who
            : std::nullopt;
    choices_ = std::move(choices);
    // Without the blocker, clear and setCurrentIndex would each fire currentIndexChanged and so
    // refresh.
    const QSignalBlocker blocker(character_);
    character_->clear();
    character_->addItem(tr("Alle"));
    int keep = 0;
    for (std::size_t i = 0; i < choices_.size(); ++i) {
        character_->addItem(choices_[i].name);
        const auto& who = choices_[i].who;
        if (chosen && who && who->account == chosen->account &&
            who->character == chosen->character) {
            keep = static_cast<int>(i) + 1;
        }
    }
    character_->setCurrentIndex(keep);
    // With signals blocked, a choice that fell back to "Alle" must ask for its totals itself; a
    // kept character makes no new request.
    if (keep == 0 && chosen) {
        refresh();
    }
}

void HistoryWindow::setPercent(std::int32_t percent) {
    if (percent != percent_) {
        percent_ = percent;
        fill();
    }
}

void HistoryWindow::setNote(const QString& note) {
    note_->setText(note);
    note_->setVisible(!note.isEmpty());
}

QString HistoryWindow::note() const {
    return note_->text();
}

void HistoryWindow::showHistory() {
    show();
    raise();
    activateWindow();
    refresh();
}

void HistoryWindow::refresh() {
    if (!isVisible()) {
        return;
    }
    const int index = character_->currentIndex();
    const std::optional<HistoryCharacter> who =
        index > 0 && index <= static_cast<int>(choices_.size())
            ? choices_[static_cast<std::size_t>(index - 1)].who
            : std::nullopt;
    const PeriodKind asked = kind();
    // Each request takes the next number, and an answer whose id is no longer asked_ is dropped:
    // if requests 3 and 4 are out, a late answer to 3 is ignored. The kind travels with the
    // request so labels match the totals.
    keeper_.totals(asked, who, [this, id = ++asked_, asked](PeriodTotals totals) {
        if (id == asked_) {
            showTotals(std::move(totals), asked);
        }
    });
}

void HistoryWindow::showTotals(PeriodTotals totals, PeriodKind kind) {
    totals_ = std::move(totals);
    // fill and export label periods by shownKind_, not by the combo, which may have changed since
    // the request.
    shownKind_ = kind;
    fill();
    emit shown();
}

void HistoryWindow::fill() {
    std::vector<HistoryChart::Bar> bars;
    // Bars and rows are built in the same loop, so chart and table keep the same order.
    table_->setRowCount(0);
    const auto row = [&](const QString& label, std::int64_t sales, std::int64_t credits,
                         bool earlier) {
        bars.push_back({label, credits, earlier});
        const int at = table_->rowCount();
        table_->insertRow(at);
        table_->setItem(at, 0, cell(label, false));
        table_->setItem(at, 1,
                        cell(displayText(plainAmountText(Extended(sales), separator_)), true));
        // The three last columns come from credits at percent_: income, the org's share and the
        // profit.
        const auto amounts = plainAmounts(credits, percent_, separator_);
        for (int i = 0; i < 3; ++i) {
            table_->setItem(at, 2 + i,
                            cell(displayText(amounts[static_cast<std::size_t>(i)]), true));
        }
    };
    // The row for sales of unknown time comes first, and only when there are such sales.
    if (totals_.earlierSales > 0) {
        row(QCoreApplication::translate("History", kEarlierLabel), totals_.earlierSales,
            totals_.earlierCredits, true);
    }
    for (const PeriodTotal& period : totals_.periods) {
        row(displayText(periodLabel(period.start, shownKind_, translatedText)), period.sales,
            period.credits, false);
    }
    chart_->setBars(std::move(bars), separator_);
    // The newest periods in view; the range scrolls back to the first sale.
    table_->scrollToBottom();
    // Once the chart's new width has been laid out.
    QMetaObject::invokeMethod(
        this,
        [this] {
            QScrollBar* bar = scroll_->horizontalScrollBar();
            bar->setValue(bar->maximum());
        },
        Qt::QueuedConnection);
}

void HistoryWindow::exportTable() {
    try {
        // The CSV is built from the stored totals and shownKind_, so it matches what is shown; an
        // exception from save becomes exportFailed.
        exporter_.save(tr("Verlauf.csv"), [this] {
            return historyCsv(totals_, shownKind_, percent_, translatedText);
        });
    } catch (const std::exception& e) {
        emit exportFailed(QString::fromStdString(e.what()));
    }
}

}  // namespace lw
