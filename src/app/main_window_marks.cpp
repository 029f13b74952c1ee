#include "app/main_window.h"

#include <algorithm>
#include <utility>

#include <QEvent>
#include <QStringList>
#include <QTimer>

#include "app/history_keeper.h"
#include "app/log_view.h"
#include "app/qt_text.h"
#include "app/sale_marks.h"
#include "app/sale_notifier.h"
#include "app/start_line.h"
#include "core/sale_news_text.h"

// What came in while the user looked elsewhere: the marks of new sales beside the list's
// entries (what the sales history counts as come in since each character's log was last shown)
// and the line above the log view that tells at a start what came in while the program was
// closed.

namespace lw {

namespace {

// How long the writes to the logs pause before the sales that came are told.
constexpr int kBurstPauseMs = 500;

}  // namespace

std::optional<HistoryCharacter> TForm1::entryCharacter(int row) const {
    if (row < 0 || row >= CharCount) {
        return std::nullopt;
    }
    const TCharacter& c = Characters[static_cast<std::size_t>(row)];
    return HistoryCharacter{c.AccountDir, c.CharDir};
}

void TForm1::showMarks() {
    const std::vector<UnshownSales>& unshown = history_->state().unshown;
    for (int row = 0; row < ListChars->count(); ++row) {
        // Rows past the characters are "Alle", which counts the new sales of every log.
        const qint64 count = unshownOf(unshown, entryCharacter(row));
        QListWidgetItem* item = ListChars->item(row);
        if (item->data(kNewSalesRole).toLongLong() != count) {
            item->setData(kNewSalesRole, count);
        }
    }
}

qint64 TForm1::entryMark(int row) const {
    const QListWidgetItem* item = ListChars->item(row);
    return item ? item->data(kNewSalesRole).toLongLong() : 0;
}

void TForm1::entryShown(int row) {
    if (row < 0 || row >= ListChars->count()) {
        viewRow_ = -1;
        history_->shownNone();
    } else {
        viewRow_ = row;
        history_->shown(entryCharacter(row));
    }
}

bool TForm1::inView(const HistoryLog& log) const {
    return viewRow_ >= 0 && viewRow_ < ListChars->count() && isLogOf(log, entryCharacter(viewRow_));
}

void TForm1::createStartLine() {
    // Sales come in as the game writes them, a line or a few at a time: they are told once the
    // writes pause.
    burst_ = new QTimer(this);
    burst_->setSingleShot(true);
    burst_->setInterval(kBurstPauseMs);
    connect(burst_, &QTimer::timeout, this, &TForm1::notifyBurst);
    startLine_ = new StartLine;
    MemoPlayershoplog->setTopBar(startLine_);
    connect(startLine_, &StartLine::chosen, this, [this] { chooseEntry(ListChars->count() - 1); });
    // The filter field and the name editor keep their own Escape.
    startLine_->closeOnEscapeIn(ListChars);
    startLine_->closeOnEscapeIn(MemoPlayershoplog);
    handlerConnections_.push_back(
        connect(history_.get(), &HistoryKeeper::salesCame, this, &TForm1::salesCame));
}

void TForm1::salesCame(const std::vector<NewLogSales>& news, bool live) {
    if (countingStart_ && !live) {
        for (const NewLogSales& log : news) {
            startSales_ += log.sales;
            startCredits_ += log.credits;
        }
    }
    if (!live || notifier_ == nullptr || !Benachrichtigen1->isChecked()) {
        return;
    }
    // What the user looks at needs no word.
    const bool looking = isActiveWindow() && !isMinimized();
    for (const NewLogSales& log : news) {
        if (!(looking && inView(log.log))) {
            burstSales_.push_back(log);
            burst_->start();
        }
    }
}

std::string TForm1::logName(const HistoryLog& log) const {
    for (std::int32_t i = 0; i < CharCount; ++i) {
        const TCharacter& c = Characters[static_cast<std::size_t>(i)];
        if (isLogOf(log, HistoryCharacter{c.AccountDir, c.CharDir})) {
            return c.Name.empty() ? c.CharDir : c.Name;
        }
    }
    return log.character.empty() ? log.path : log.character;
}

void TForm1::notifyBurst() {
    // One line per character, in the order their sales came.
    std::vector<std::pair<std::string, NewLogSales>> byName;
    for (const NewLogSales& log : burstSales_) {
        const std::string name = logName(log.log);
        const auto it = std::find_if(byName.begin(), byName.end(),
                                     [&](const auto& entry) { return entry.first == name; });
        if (it == byName.end()) {
            byName.emplace_back(name, log);
        } else {
            it->second.sales += log.sales;
            it->second.credits += log.credits;
        }
    }
    burstSales_.clear();
    QStringList lines;
    for (const auto& [name, sales] : byName) {
        lines.push_back(displayText(
            saleNewsText(name, sales.sales, sales.credits, separator_, translatedText)));
    }
    if (notifier_ != nullptr && !lines.isEmpty()) {
        notifier_->notify(this, lines.join(QLatin1Char('\n')));
    }
}

void TForm1::showStartLine() {
    countingStart_ = false;
    if (startSales_ > 0) {
        startLine_->showText(QString::fromUtf8(
            sinceStartText(startSales_, startCredits_, separator_, translatedText)));
    }
}

void TForm1::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        retranslateUi();
    }
    // Minimised into the tray: only where its icon can bring the window back.
    if (event->type() == QEvent::WindowStateChange && isMinimized() && Infobereich1->isChecked() &&
        notifier_ != nullptr && notifier_->hasTray()) {
        QTimer::singleShot(0, this, &QWidget::hide);
    }
}

}  // namespace lw
