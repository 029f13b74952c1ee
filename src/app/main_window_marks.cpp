#include "app/main_window.h"

#include "app/history_keeper.h"
#include "app/log_view.h"
#include "app/sale_marks.h"
#include "app/start_line.h"
#include "core/sale_news_text.h"

// What came in while the user looked elsewhere: the marks of new sales beside the list's
// entries (what the sales history counts as come in since each character's log was last shown)
// and the line above the log view that tells at a start what came in while the program was
// closed.

namespace lw {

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
        history_->shownNone();
    } else {
        history_->shown(entryCharacter(row));
    }
}

void TForm1::createStartLine() {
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
}

void TForm1::showStartLine() {
    countingStart_ = false;
    if (startSales_ > 0) {
        startLine_->showText(
            QString::fromUtf8(sinceStartText(startSales_, startCredits_, separator_)));
    }
}

}  // namespace lw
