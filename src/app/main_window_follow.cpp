#include "app/main_window.h"

#include <utility>

#include "app/live_refresh.h"
#include "app/log_filter.h"
#include "app/log_view.h"
#include "app/overview_loader.h"
#include "app/overview_window.h"
#include "app/qt_text.h"
#include "core/error.h"
#include "core/overview.h"
#include "core/path.h"
#include "core/shop_log.h"
#include "core/text_encoding.h"

// The window's live view: what it follows on disk, and how the view, the amounts and the open
// overview follow what the game writes.

namespace lw {

void TForm1::createLiveRefresh() {
    LiveRefresh::Window window;
    window.logPaths = [this] { return shownLogPaths(entryText(SelIndex)); };
    window.folders = [this] { return foldersToWatch(); };
    // The history follows every log below Prefs: the whole tree while it is kept.
    window.tree = [this] {
        return allShown() || (keepsHistory() && live_->isOn()) ? AODir : std::string();
    };
    window.appended = [this](const std::vector<LineRange>& inserted) { linesAppended(inserted); };
    window.readInPlace = [this] { linesReadAgain(); };
    window.replaced = [this](LogLines lines, FollowedLogs followed) {
        showLines(std::move(lines), true, std::move(followed), true);
        takeViewPaths();
        live_->follow();
        amountsAfterChange();
        overviewAfterChange(true);
        showUnreadLogs();  // a log that grew too big while shown
    };
    window.noLog = [this] { showNoLog(true); };
    live_ = new LiveRefresh(fs_, *loader_, logLines_, std::move(window), this);
}

LogWatcher& TForm1::logWatcher() {
    return live_->watcher();
}

const FollowedLogs& TForm1::followedLogs() const {
    return live_->followed();
}

void TForm1::AutomatischAktualisieren1Click() {
    live_->setOn(AutomatischAktualisieren1->isChecked());
    followForHistory();
}

std::vector<std::string> TForm1::foldersToWatch() const {
    if (AODir.empty()) {
        return {};
    }
    // Where the game folder or its Prefs folder goes, or comes back. The accounts and the
    // characters below Prefs, for "Alle", the watcher finds itself (the tree).
    std::vector<std::string> folders = gameFolderChain(AODir);
    if (!allShown() && SelIndex >= 0 && SelIndex < CharCount) {
        // Where the character's folder and its log appear, or go.
        const std::string character =
            parentFolder(shopLogPath(AODir, Characters[static_cast<std::size_t>(SelIndex)]));
        folders.push_back(parentFolder(character));
        folders.push_back(character);
    }
    return folders;
}

void TForm1::showNoLog(bool live) {
    const std::optional<std::string> missing = gameFolderMissing(fs_, AODir, translatedText);
    // The view takes appended lines as UTF-8; a name kept as Windows-1252 bytes is converted.
    const std::string line =
        asUtf8(missing ? *missing : nothingSoldLine(entryText(SelIndex), translatedText));
    if (live && !logInView_ && logLines_.size() == 1 && logLines_[0] == line) {
        return;  // shown already
    }
    LogLines message;
    message.append(line);
    showLines(std::move(message), false, {}, live);
    noGameFolder_ = missing.has_value();
    viewPaths_.clear();
    viewFirstLines_.clear();
    live_->follow();
    if (noGameFolder_) {
        showNoAmounts();
    } else {
        SetMoney(0);
    }
    if (live) {
        overviewAfterChange(true);
    }
}

void TForm1::linesAppended(const std::vector<LineRange>& inserted) {
    takeViewPaths();
    MemoPlayershoplog->linesInserted(filter_->linesInserted(logLines_, inserted));
    MemoPlayershoplog->setAddedLines(filter_->shownRanges(live_->followed().added()));
    markView();
    amountsAfterChange();
    overviewAfterChange(false);
}

void TForm1::linesReadAgain() {
    takeViewPaths();
    filter_->filter(logLines_);
    MemoPlayershoplog->replaceLines(filter_->shown(logLines_));
    MemoPlayershoplog->setAddedLines(filter_->shownRanges(live_->followed().added()));
    markView();
    amountsAfterChange();
    overviewAfterChange(false);
    showUnreadLogs();  // a log that grew too big while shown
}

void TForm1::takeViewPaths() {
    viewPaths_ = live_->followed().paths();
    viewFirstLines_ = live_->followed().firstLines();
}

}  // namespace lw
