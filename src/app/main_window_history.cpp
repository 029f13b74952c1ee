#include "app/main_window.h"

#include <QTimer>

#include "app/csv_export.h"
#include "app/history_keeper.h"
#include "app/history_window.h"
#include "app/live_refresh.h"
#include "app/qt_text.h"
#include "core/error.h"
#include "core/history_text.h"
#include "core/shop_log.h"

// The window's side of the sales history: the store fed from the logs the window reads and
// follows, its switch, its clearing and the window "Verlauf".

namespace lw {

namespace {

const char* const kNotKept = QT_TRANSLATE_NOOP(
    "lw::TForm1", "Der Verlauf wird nicht geführt: Optionen / Verlauf führen schaltet ihn ein.");
const char* const kClearQuestion = QT_TRANSLATE_NOOP(
    "lw::TForm1",
    "Den Verlauf löschen? Alle darin gespeicherten Verkäufe und ihre Zeiten gehen verloren; "
    "die Shoplogs des Spiels bleiben, wie sie sind.");

}  // namespace

void TForm1::createHistory() {
    history_ = std::make_unique<HistoryKeeper>(fs_);
    historyWindow_ = new HistoryWindow(*history_, *exporter_, separator_, this);
    handlerConnections_.push_back(connect(history_.get(), &HistoryKeeper::changed, this, [this] {
        updateHistoryWindow();
        historyWindow_->refresh();
    }));
    // The marks alone change nothing the window "Verlauf" shows.
    handlerConnections_.push_back(
        connect(history_.get(), &HistoryKeeper::unshownChanged, this, &TForm1::showMarks));
    handlerConnections_.push_back(
        connect(history_.get(), &HistoryKeeper::setAside, this,
                [this](const QString& message) { dialogs_.showMessage(message); }));
    handlerConnections_.push_back(
        connect(historyWindow_, &HistoryWindow::exportFailed, this, [this](const QString& message) {
            dialogs_.showError(displayText(errorBoxText(keptBytes(message))));
        }));
    handlerConnections_.push_back(
        connect(&live_->watcher(), &LogWatcher::changed, this, &TForm1::historyFollow));
    createStartLine();
}

bool TForm1::keepsHistory() const {
    return VerlaufFuehren1->isChecked();
}

void TForm1::startHistory() {
    VerlaufLoeschen1->setEnabled(keepsHistory());
    // Once the window shows and has handled what waits: the store's worker opens the store and
    // reads the logs while the window answers. The whole tree is watched once they are in, so
    // that the start is not slowed by both; what the game wrote meanwhile shows in the
    // watcher's first search, which reports the tree as changed and so takes in every log
    // again.
    QTimer::singleShot(0, this, [this] {
        if (keepsHistory()) {
            history_->open(exeFolderBytes());
            countingStart_ = true;
            history_->takeInAll(AODir, false, [this] {
                followForHistory();
                showStartLine();
            });
        }
    });
}

void TForm1::takeInShown() {
    if (keepsHistory() && !viewPaths_.empty()) {
        history_->takeIn(viewPaths_, AODir, false);
    }
}

void TForm1::followForHistory() {
    if (keepsHistory() && live_->isOn() && !AODir.empty() && !live_->following()) {
        live_->watcher().watch({}, gameFolderChain(AODir), AODir);
    }
}

void TForm1::historyFollow(const std::vector<std::string>& files, bool folders) {
    if (!keepsHistory() || !live_->isOn() || AODir.empty()) {
        return;
    }
    if (!files.empty()) {
        history_->takeIn(files, AODir, true);
    }
    if (folders) {
        // A log that came: the tree's last search names it, or a search on the worker finds it.
        if (const std::vector<std::string>* logs = live_->watcher().treeLogs()) {
            history_->takeIn(*logs, AODir, true);
        } else {
            history_->takeInAll(AODir, true);
        }
    }
}

void TForm1::VerlaufFuehren1Click() {
    VerlaufLoeschen1->setEnabled(keepsHistory());
    if (keepsHistory()) {
        history_->open(exeFolderBytes());
        history_->takeInAll(AODir, false);
    } else {
        history_->close();
    }
    // The whole tree is watched while the history is kept, else only what the view shows.
    if (live_->following()) {
        live_->follow(false);
    } else if (keepsHistory()) {
        followForHistory();
    } else {
        live_->watcher().stop();
    }
    updateHistoryWindow();
}

void TForm1::VerlaufLoeschen1Click() {
    if (keepsHistory() && dialogs_.ask(tr(kClearQuestion))) {
        history_->clear();
    }
}

void TForm1::Verlauf1Click() {
    updateHistoryWindow();
    historyWindow_->setPercent(OrgTaxPercent);
    historyWindow_->showHistory();
}

void TForm1::updateHistoryWindow() {
    std::vector<HistoryWindow::Choice> choices;
    for (std::int32_t i = 0; i < CharCount; ++i) {
        const TCharacter& c = Characters[static_cast<std::size_t>(i)];
        choices.push_back({displayText(c.Name.empty() ? c.CharDir : c.Name),
                           HistoryCharacter{c.AccountDir, c.CharDir}});
    }
    historyWindow_->setChoices(std::move(choices));
    const HistoryKeeper::State& state = history_->state();
    historyWindow_->setNote(
        !keepsHistory()
            ? tr(kNotKept)
            : displayText(pausedText(state.trouble, state.path, state.detail, translatedText)));
}

}  // namespace lw
