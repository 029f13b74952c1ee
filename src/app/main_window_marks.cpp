#include "app/main_window.h"

#include "app/history_keeper.h"
#include "app/sale_marks.h"

// The marks of new sales beside the list's entries: what the sales history counts as come in
// since each character's log was last shown.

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

}  // namespace lw
