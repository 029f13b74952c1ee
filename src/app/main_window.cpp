#include "app/main_window.h"

#include <algorithm>
#include <exception>
#include <utility>

#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalBlocker>
#include <QStringList>

#include "app/about_text.h"
#include "app/anchored_layout.h"
#include "app/busy_cursor.h"
#include "app/csv_export.h"
#include "app/file_dialog_lease.h"
#include "app/fonts.h"
#include "app/history_keeper.h"
#include "app/history_window.h"
#include "app/live_refresh.h"
#include "app/log_filter.h"
#include "app/log_loader.h"
#include "app/log_view.h"
#include "app/overview_loader.h"
#include "app/overview_window.h"
#include "app/program_language.h"
#include "app/qt_text.h"
#include "app/roster_actions.h"
#include "app/spin_edit.h"
#include "app/window_placement.h"
#include "core/amount_text.h"
#include "core/error.h"
#include "core/find_files.h"
#include "core/ini_document.h"
#include "core/log_export.h"
#include "core/path.h"
#include "core/roster.h"
#include "core/settings.h"
#include "core/shop_log.h"
#include "core/text_encoding.h"
#include "core/watch_plan.h"

namespace lw {

TForm1* Form1 = nullptr;

namespace {

const char* const kAll = "Alle";
const char* const kStartCaption = "0 Credits";
const char* const kCloseUnsaved = QT_TRANSLATE_NOOP(
    "lw::TForm1",
    "Die Einstellungen lassen sich nicht speichern. Ohne Speichern beenden?\n\n"
    "Dann geht verloren, was in dieser Sitzung geändert wurde: die vergebenen Namen, neu "
    "gefundene Charaktere, die Orgsteuer, das Anarchy Online Verzeichnis und „Automatisch "
    "aktualisieren“.");

QString fromUtf8(const char* text) {
    return QString::fromUtf8(text);
}

std::string groupSeparatorOfLocale() {
    const QString sep = QLocale::system().groupSeparator();
    return thousandsSeparator(keptBytes(sep));
}

// Appends an entry that shows `text` decoded and keeps its bytes.
void appendEntry(QListWidget* list, const std::string& text) {
    auto* item = new QListWidgetItem(displayText(text));
    item->setData(Qt::UserRole, QByteArray::fromStdString(text));
    list->addItem(item);
}

}  // namespace

void TForm1::guarded(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const std::exception& e) {
        dialogs_.showError(displayText(errorBoxText(e.what())));
    }
}

template <class Sender, class Signal>
void TForm1::connectGuarded(Sender* sender, Signal signal, void (TForm1::*handler)()) {
    handlerConnections_.push_back(connect(sender, signal, this, [this, handler] {
        guarded([this, handler] { (this->*handler)(); });
    }));
}

TForm1::TForm1(DialogService& dialogs, const QString& exeFolder, const FileSystem& fs,
               QWidget* parent)
    : QMainWindow(parent),
      dialogs_(dialogs),
      fs_(fs),
      exeFolder_(exeFolder),
      openDialogLease_(this),
      loader_(std::make_unique<LogLoader>(fs)),
      overviewLoader_(std::make_unique<OverviewLoader>()) {
    Form1 = this;
    separator_ = groupSeparatorOfLocale();
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Ledgerwick"));
    setFont(programFont());
    createMenus();
    createOpenDialog();
    exporter_ = std::make_unique<CsvExport>(dialogs_, fs_, this);
    overview_ = new OverviewWindow(*exporter_, separator_, this);
    createControls();
    createLiveRefresh();
    createHistory();
    connectHandlers();
    guarded([this] { FormCreate(); });
}

TForm1::~TForm1() {
    // A log being read, or an overview being built, is dropped before the window goes; its
    // thread touches nothing of it.
    loader_.reset();
    // The store's worker ends after the batch of logs it takes in now.
    history_.reset();
    // So is a filter, whose thread reads the lines in view.
    filter_->cancel();
    overviewLoader_.reset();
    // Controls still send signals while they go (a spin box hidden with a text being typed
    // takes its value), when the window is no TForm1 any more.
    for (const QMetaObject::Connection& connection : handlerConnections_) {
        disconnect(connection);
    }
    if (Form1 == this) {
        Form1 = nullptr;
    }
}

void TForm1::connectHandlers() {
    handlerConnections_.push_back(
        connect(Beenden1, &QAction::triggered, this, &TForm1::Beenden1Click));
    connectGuarded(AnarchyOnlineVerzeichnis1, &QAction::triggered,
                   &TForm1::AnarchyOnlineVerzeichnis1Click);
    connectGuarded(btnCharname, &QPushButton::clicked, &TForm1::btnCharnameClick);
    connectGuarded(SpinOrgsteuer, &TSpinEdit::textChanged, &TForm1::SpinOrgsteuerChange);
    connectGuarded(AutomatischAktualisieren1, &QAction::triggered,
                   &TForm1::AutomatischAktualisieren1Click);
    handlerConnections_.push_back(
        connect(rosterActions_, &RosterActions::renameRequested, this, &TForm1::renameEntry));
    connectGuarded(rosterActions_, &RosterActions::cancelRequested, &TForm1::cancelRename);
    connectGuarded(filter_, &LogFilter::changed, &TForm1::edFilterChange);
    connectGuarded(filter_, &LogFilter::filtered, &TForm1::showFiltered);
    connectGuarded(Exportieren1, &QAction::triggered, &TForm1::Exportieren1Click);
    connectGuarded(Uebersicht1, &QAction::triggered, &TForm1::Uebersicht1Click);
    connectGuarded(UeberLedgerwick1, &QAction::triggered, &TForm1::UeberLedgerwick1Click);
    connectGuarded(VerlaufFuehren1, &QAction::triggered, &TForm1::VerlaufFuehren1Click);
    connectGuarded(VerlaufLoeschen1, &QAction::triggered, &TForm1::VerlaufLoeschen1Click);
    connectGuarded(Verlauf1, &QAction::triggered, &TForm1::Verlauf1Click);
    connectGuarded(Deutsch1, &QAction::triggered, &TForm1::Deutsch1Click);
    connectGuarded(English1, &QAction::triggered, &TForm1::English1Click);
    // The overview and the history follow the rate, which SpinOrgsteuerChange has taken by now.
    handlerConnections_.push_back(connect(SpinOrgsteuer, &TSpinEdit::textChanged, this, [this] {
        overview_->setPercent(OrgTaxPercent);
        historyWindow_->setPercent(OrgTaxPercent);
    }));
    handlerConnections_.push_back(
        connect(overview_, &OverviewWindow::exportFailed, this, [this](const QString& message) {
            dialogs_.showError(displayText(errorBoxText(keptBytes(message))));
        }));
    // A row chosen in the overview shows in the list and the view as a click on it does.
    handlerConnections_.push_back(
        connect(overview_, &OverviewWindow::characterChosen, this, [this](int index) {
            if (index < CharCount) {
                chooseEntry(index);
            }
        }));
    handlerConnections_.push_back(connect(overview_, &OverviewWindow::totalChosen, this,
                                          [this] { chooseEntry(ListChars->count() - 1); }));
    // One run per click, also on the selected entry, and one per keyboard move: a change of
    // the selection runs the handler, and a click that changed nothing runs it on release.
    ListChars->viewport()->installEventFilter(this);
    connectGuarded(ListChars, &QListWidget::itemSelectionChanged, &TForm1::listSelectionChanged);
    connectGuarded(ListChars, &QListWidget::itemClicked, &TForm1::listItemClicked);
    handlerConnections_.push_back(
        connect(qApp, &QGuiApplication::commitDataRequest, this, &TForm1::saveAtSessionEnd));
}

void TForm1::listSelectionChanged() {
    clickHandledThisPress_ = true;
    ListCharsClick();
}

void TForm1::listItemClicked() {
    if (!clickHandledThisPress_) {
        ListCharsClick();
    }
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ListChars->viewport() && event->type() == QEvent::MouseButtonPress) {
        clickHandledThisPress_ = false;
    }
    return QMainWindow::eventFilter(watched, event);
}

// Start-up sequence.
void TForm1::FormCreate() {
    // Qt paints every widget double-buffered already.
    LGewinn->setText(fromUtf8(kStartCaption));
    LEinnahmen->setText(fromUtf8(kStartCaption));
    LAndieorg->setText(fromUtf8(kStartCaption));
    layout_->apply();
    Characters.assign(100, TCharacter{});
    CharCount = 0;
    Settings = std::make_unique<TIniFile>(settingsPath(exeFolderBytes()), fs_);
    // A close that the process did not live through may have left its temporary file; the
    // settings file itself is whole, the old one or the new one.
    Settings->RemoveStaleTemporaries();

    // Read once: every value of this sequence comes from this document.
    IniDocument stored = Settings->Read();
    const OwnSettings own = readOwnSettings(stored);
    setUiLanguage(own.english ? UiLanguage::English : UiLanguage::German);
    retranslateUi();  // now, not once the event comes: the boxes of this sequence speak it too
    AutomatischAktualisieren1->setChecked(own.liveRefresh);
    VerlaufFuehren1->setChecked(own.keepHistory);
    Benachrichtigen1->setChecked(own.notifySales);
    Infobereich1->setChecked(own.trayOnMinimise);
    live_->setOn(AutomatischAktualisieren1->isChecked());
    exporter_->setFolder(own.exportFolder);
    placement_->restore(own.window);
    if (readFirstRun(stored)) {
        if (firstRunDirectoryChoice(stored)) {
            Getnewchars();
            ShowChars(ListChars, Characters);
        }
    } else {
        const std::string dir = readGameDir(stored);
        if (dir.empty()) {
            dialogs_.showMessage(
                tr("Sie haben noch kein Anarchy Online Verzeichnis ausgewählt, bitte holen Sie das "
                   "nach"));
        } else {
            AODir = dir;
            loadRoster(stored, Characters, CharCount);
            Getnewchars();
            ShowChars(ListChars, Characters);
        }
    }

    const std::int32_t rate = readOrgTax(stored);
    OrgTaxPercent = rate;
    SpinOrgsteuer->setValue(rate);
    // The rate in use is the one the field shows, also for a stored rate outside 0..100.
    OrgTaxPercent = SpinOrgsteuer->value();
    startHistory();
    showStoredEntry(own.shownEntry);
}

bool TForm1::firstRunDirectoryChoice(IniDocument& stored) {
    dialogs_.showMessage(tr("Bitte wählen Sie das Anarchy Online Verzeichnis aus"));
    const std::optional<std::string> dir = pickGameDirectory();
    if (!dir) {
        dialogs_.showMessage(
            tr("Sie haben kein Verzeichnis angegeben, bitte wählen sie über den Punkt "
               "Optionen ein Verzeichnis aus"));
        return false;
    }
    stored = writeGameDir(*Settings, *dir);
    AODir = *dir;
    return true;
}

std::optional<std::string> TForm1::pickGameDirectory() {
    const std::optional<QString> pick = dialogs_.pickFile(*OpenDialog1);
    if (!pick) {
        return std::nullopt;
    }
    std::string dir = pickedFileDirectory(keptBytes(QDir::toNativeSeparators(*pick)));
    if (holdsLineBreak(dir)) {
        // The settings file keeps one value a line: such a folder could not be stored.
        dialogs_.showMessage(
            tr("Der Name dieses Verzeichnisses enthält einen Zeilenumbruch und kann nicht "
               "gespeichert werden, bitte wählen Sie ein anderes Verzeichnis aus"));
        return std::nullopt;
    }
    OpenDialog1->selectFile(*pick);  // the next opening starts there
    return dir;
}

// Close sequence.
void TForm1::FormClose() {
    OwnSettings own;
    own.liveRefresh = AutomatischAktualisieren1->isChecked();
    own.keepHistory = keepsHistory();
    own.notifySales = Benachrichtigen1->isChecked();
    own.trayOnMinimise = Infobereich1->isChecked();
    own.english = uiLanguage() == UiLanguage::English;
    own.exportFolder = exporter_->folder();
    own.window = placement_->toKeep();
    own.shownEntry = shownEntryToKeep();
    saveSettings(*Settings, Characters, CharCount, OrgTaxPercent, AODir, own);
}

void TForm1::closeEvent(QCloseEvent* event) {
    if (scanning_) {
        // The scan lets events run; the window closes once it is done.
        closePending_ = true;
        event->ignore();
        return;
    }
    // A write that failed keeps the window open, so what was given in this run is not lost,
    // the log being read included. From the second such close on, the user may end without
    // saving: a file that cannot be written anywhere must not keep the window open for good.
    bool closing = saveGuarded();
    if (!closing) {
        closing = std::exchange(closeFailed_, true) && dialogs_.ask(tr(kCloseUnsaved));
    }
    if (closing) {
        cancelLoad();
    }
    event->setAccepted(closing);
}

void TForm1::saveAtSessionEnd() {
    saveGuarded();
}

bool TForm1::saveGuarded() {
    // A rate still being typed is saved as the field shows it once left, whichever way the
    // window goes: the menu takes the focus from the field, the close box and Alt+F4 do not.
    SpinOrgsteuer->settle();
    bool saved = false;
    guarded([&] {
        if (Settings) {
            FormClose();
        }
        saved = true;
    });
    return saved;
}

void TForm1::Beenden1Click() {
    close();
}

void TForm1::AnarchyOnlineVerzeichnis1Click() {
    if (scanning_) {
        return;
    }
    const std::optional<std::string> dir = pickGameDirectory();
    if (!dir) {
        if (AODir.empty()) {
            dialogs_.showMessage(
                tr("Es ist noch kein Anarchy Online-Verzeichnis festgelegt worden."));
        }
        return;
    }
    // A click whose logs are still being read ends first, with the game folder it was made
    // in, as it would have before the menu could be opened.
    loader_->finish();
    AODir = *dir;
    Getnewchars();
    ShowChars(ListChars, Characters);
    if (keepsHistory()) {
        history_->takeInAll(AODir, false);
        followForHistory();
    }
}

// Character scan.
void TForm1::Getnewchars() {
    if (scanning_) {
        return;
    }
    scanning_ = true;
    const BusyCursor busy;
    const auto scanEnd = qScopeGuard([this] {
        scanning_ = false;
        if (closePending_) {
            closePending_ = false;
            QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
        }
    });
    std::vector<std::string> found;
    FindFiles(prefsSearchPath(AODir), found, fs_);
    std::vector<TCharacter> entries;
    std::int32_t count = 0;
    getallchars(entries, count, found);
    mergeNewChars(Characters, CharCount, entries);
}

void TForm1::getallchars(std::vector<TCharacter>& Entries, std::int32_t& EntryCount,
                         const std::vector<std::string>& Paths) {
    EntryCount = 0;
    Entries = lw::getallchars(fs_, AODir, Paths, [] { QCoreApplication::processEvents(); });
    EntryCount = static_cast<std::int32_t>(Entries.size());
}

// Character list.
void TForm1::setEntryText(int index, const std::string& text) {
    QListWidgetItem* item = ListChars->item(index);
    item->setText(displayText(text));
    item->setData(Qt::UserRole, QByteArray::fromStdString(text));
}

std::string TForm1::entryText(int index) const {
    const QListWidgetItem* item = ListChars->item(index);
    return item ? item->data(Qt::UserRole).toByteArray().toStdString() : std::string();
}

void TForm1::ShowChars(QListWidget* list, std::vector<TCharacter> chars) {
    const QSignalBlocker blocker(list);
    list->clear();
    for (std::int32_t i = 0; i < CharCount; ++i) {
        const TCharacter& c = chars[static_cast<std::size_t>(i)];
        appendEntry(list, c.Name.empty() ? c.CharDir : c.Name);
    }
    appendEntry(list, kAll);
    list->setCurrentRow(-1);
    updateHistoryWindow();
    showMarks();
}

QString TForm1::entryToolTip(int row) const {
    if (row < 0 || row >= CharCount || entryText(row) == kAll) {
        return {};
    }
    const TCharacter& character = Characters[static_cast<std::size_t>(row)];
    const bool hasLog = shopLogExists(fs_, shopLogPath(AODir, character));
    const QString tip =
        (hasLog ? tr("%1 · Konto: %2 · Shoplog vorhanden") : tr("%1 · Konto: %2 · kein Shoplog"))
            .arg(displayText(character.CharDir), displayText(character.AccountDir));
    if (character.Name.empty() || !ListChars->cutOff(row)) {
        return tip;  // an unnamed entry shows its folder, which the tooltip names whole
    }
    return displayText(character.Name) + QLatin1Char('\n') + tip;
}

void TForm1::chooseEntry(int row) {
    if (row < 0 || row >= ListChars->count()) {
        return;
    }
    ListChars->scrollToItem(ListChars->item(row));
    if (ListChars->item(row)->isSelected()) {
        guarded([this] { ListCharsClick(); });  // a click on the selected entry reads it anew
    } else {
        ListChars->setCurrentRow(row);  // runs the click handler
    }
}

std::string TForm1::exeFolderBytes() const {
    return keptBytes(QDir::toNativeSeparators(exeFolder_));
}

std::string TForm1::shownEntryToKeep() const {
    const QList<QListWidgetItem*> selected = ListChars->selectedItems();
    if (selected.isEmpty()) {
        return {};
    }
    const int row = ListChars->row(selected.front());
    if (row < CharCount) {
        return Characters[static_cast<std::size_t>(row)].CharDir;
    }
    return kAll;
}

void TForm1::showStoredEntry(const std::string& shown) {
    if (shown.empty() || ListChars->count() == 0) {
        return;
    }
    for (std::int32_t i = 0; i < CharCount; ++i) {
        if (Characters[static_cast<std::size_t>(i)].CharDir == shown) {
            chooseEntry(i);
            return;
        }
    }
    if (shown == kAll) {
        chooseEntry(ListChars->count() - 1);
    }
}

// Shop log view.
bool TForm1::loading() const {
    return loader_->running();
}

void TForm1::showLines(LogLines lines, bool isLog, FollowedLogs followed, bool keepPlace) {
    LogLines shown = std::exchange(logLines_, std::move(lines));
    logInView_ = isLog;
    if (isLog) {
        filter_->filter(logLines_);
    } else {
        filter_->unfiltered();
    }
    if (keepPlace) {
        MemoPlayershoplog->replaceLines(filter_->shown(logLines_));
    } else {
        MemoPlayershoplog->setLines(filter_->shown(logLines_));
    }
    live_->setFollowed(std::move(followed), keepPlace, isLog);
    noGameFolder_ = false;
    if (keepPlace) {
        MemoPlayershoplog->setAddedLines(filter_->shownRanges(live_->followed().added()));
    }
    markView();
    loader_->release(std::move(shown));
}

void TForm1::markView() {
    const bool filtered = filter_->active();
    const bool lines = !filter_->shown(logLines_).empty();
    Exportieren1->setEnabled(logInView_ && lines);
    MemoPlayershoplog->setNote(
        filtered && !lines ? tr("Keine Zeile enthält „%1“").arg(displayText(filter_->text()))
                           : QString());
    showAmountCaptions();
}

void TForm1::showAmountCaptions() {
    const bool filtered = filter_->active();
    Label3->setText(filtered ? tr("Einnahmen (gefiltert):") : tr("Einnahmen:"));
    Label4->setText(filtered ? tr("An die Org gehen (gefiltert):") : tr("An die Org gehen:"));
    Label5->setText(filtered ? tr("Gewinn (gefiltert):") : tr("Gewinn:"));
    layout_->apply();
}

void TForm1::edFilterChange() {
    if (!logInView_) {
        return;  // the line of a character without a shop log, or nothing, stays as it is
    }
    if (filter_->filter(logLines_, true)) {
        showFiltered();
    }
}

void TForm1::showFiltered() {
    MemoPlayershoplog->setLines(filter_->shown(logLines_));
    // Lines added since the click stay marked.
    MemoPlayershoplog->setAddedLines(filter_->shownRanges(live_->followed().added()));
    markView();
    showMoney();
}

void TForm1::cancelLoad() {
    if (loader_->running()) {
        loader_->cancel();
        loadBusy_.reset();
        btnCharname->setEnabled(nameEditorShown());
    }
}

void TForm1::loadLines(std::optional<std::vector<std::string>> paths, std::function<void()> then) {
    LogLoader::Done done = [this, then = std::move(then)](LogLoader::Result result) {
        loadBusy_.reset();
        // The name editor may have been left from the entry before; it renames nothing while
        // SelIndex names an entry whose lines are still being read.
        btnCharname->setEnabled(nameEditorShown());
        guarded([&] {
            if (result.error) {
                std::rethrow_exception(result.error);
            }
            showLines(std::move(result.lines), true, std::move(result.followed));
            viewPaths_ = std::move(result.paths);
            viewFirstLines_ = std::move(result.firstLines);
            live_->follow(true, std::move(result.tree));
            takeInShown();
            then();
            toldUnread_.clear();  // a click tells them all again
            showUnreadLogs();
        });
    };
    if (paths) {
        loader_->start(std::move(*paths), std::move(done));
    } else {
        loader_->startAll(AODir, std::move(done));
    }
    if (loader_->running()) {
        btnCharname->setEnabled(false);
    }
}

void TForm1::showUnreadLogs() {
    std::vector<std::pair<std::string, std::string>> unread = live_->followed().unread();
    QStringList texts;
    for (const auto& log : unread) {
        if (std::find(toldUnread_.begin(), toldUnread_.end(), log) == toldUnread_.end()) {
            texts.append(displayText(log.second));
        }
    }
    toldUnread_ = std::move(unread);
    if (!texts.isEmpty()) {
        dialogs_.showMessage(texts.join(QLatin1Char('\n')));
    }
}

void TForm1::ListCharsClick() {
    cancelLoad();  // the newest click wins
    live_->stop();
    showLines(LogLines{}, false);
    viewPaths_.clear();
    viewFirstLines_.clear();
    sumErrorShown_ = false;
    const std::int32_t before = SelIndex;
    for (int i = 0; i < ListChars->count(); ++i) {
        if (ListChars->item(i)->isSelected()) {
            SelIndex = i;
        }
    }
    if (SelIndex != before) {
        renaming_ = false;  // a click on the entry being renamed keeps its editor
    }
    entryShown(SelIndex);
    if (SelIndex < 0 || SelIndex >= ListChars->count()) {
        return;
    }
    const std::string entry = entryText(SelIndex);
    const bool all = entry == kAll;
    if (all) {
        hideNameEditor();
        // Every log below Prefs: a wide tree is searched on the loader's worker.
        if (gameFolderMissing(fs_, AODir)) {
            showNoLog(false);
            return;
        }
        loadBusy_.emplace();
        loadLines(std::nullopt, [this] { showMoney(); });
        return;
    }
    std::optional<std::vector<std::string>> paths = shownLogPaths(entry);
    if (!paths) {
        showNoLog(false);
        applyNameEditorRule(entry);
        return;
    }
    loadLines(std::move(*paths), [this, entry] {
        showMoney();
        applyNameEditorRule(entry);
    });
}

std::optional<std::vector<std::string>> TForm1::shownLogPaths(const std::string& entry) const {
    if (gameFolderMissing(fs_, AODir)) {
        return std::nullopt;
    }
    if (entry == kAll) {
        if (std::optional<ShopLogTree> tree =
                findShopLogTree(fs_, AODir, {}, kFoldersSearchedAtOnce)) {
            return std::move(tree->logs);
        }
        // A wide tree is not searched here, on the window's thread: its logs are those the
        // watcher's last search found, which reports when they change.
        const std::vector<std::string>* found = live_->watcher().treeLogs();
        return found ? *found : viewPaths_;
    }
    std::string path = shopLogPath(AODir, Characters[static_cast<std::size_t>(SelIndex)]);
    if (!shopLogExists(fs_, path)) {
        return std::nullopt;
    }
    return std::vector<std::string>{std::move(path)};
}

void TForm1::amountsAfterChange() {
    guarded([this] { showMoney(); });
}

bool TForm1::allShown() const {
    return entryText(SelIndex) == kAll;
}

// Earnings.
std::int64_t TForm1::GetMoney(const LogLines& lines) {
    if (SelIndex < 0 || SelIndex >= ListChars->count()) {
        return 0;  // no entry to read (a start with a stored rate and no list)
    }
    if (noGameFolder_) {
        return 0;  // the line that says so is no sale
    }
    if (entryText(SelIndex) != kAll) {
        if (SelIndex >= CharCount) {
            return 0;
        }
        // The log is looked for again on every call: while there is none, the view holds the
        // "nothing sold" line, whose digits (a folder name such as "Char123") are no sale.
        const TCharacter& character = Characters[static_cast<std::size_t>(SelIndex)];
        if (!shopLogExists(fs_, shopLogPath(AODir, character))) {
            return 0;
        }
    }
    return sumCredits(filter_->shown(lines));  // the lines in view
}

void TForm1::showMoney() {
    if (noGameFolder_) {
        showNoAmounts();
        return;
    }
    try {
        SetMoney(GetMoney(logLines_));
    } catch (const Error&) {
        // No other view's figures stay: the amounts say that none could be formed.
        showNoAmounts();
        if (!std::exchange(sumErrorShown_, true)) {
            throw;
        }
    }
}

void TForm1::showNoAmounts() {
    const QString caption = displayText(noAmountCaption());
    LEinnahmen->setText(caption);
    LAndieorg->setText(caption);
    LGewinn->setText(caption);
    layout_->apply();
}

void TForm1::SetMoney(std::int64_t total) {
    const auto captions = amountCaptions(total, OrgTaxPercent, separator_);
    LEinnahmen->setText(displayText(captions[0]));
    LAndieorg->setText(displayText(captions[1]));
    LGewinn->setText(displayText(captions[2]));
    layout_->apply();
}

void TForm1::SpinOrgsteuerChange() {
    OrgTaxPercent = SpinOrgsteuer->textValue();
    showMoney();
}

void TForm1::Exportieren1Click() {
    loader_->finish();  // the lines of the last click, once they are all read
    filter_->finish();  // and filtered
    if (!logInView_ || filter_->shown(logLines_).empty()) {
        return;  // no line of a log to write (the menu item is not offered then)
    }
    exporter_->save(tr("Verkäufe.csv"), [this] {
        const std::vector<LineSource> sources = lineSourcesOf(
            LogOwners(fs_, AODir, Characters, CharCount), viewPaths_, viewFirstLines_, Characters);
        const std::string time =
            keptBytes(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
        return logCsv({filter_->shown(logLines_), filter_->logIndexes(), sources,
                       GetMoney(logLines_), OrgTaxPercent, filter_->text(), time},
                      translatedText);
    });
}

void TForm1::UeberLedgerwick1Click() {
    dialogs_.showAbout(this, tr("Über Ledgerwick"), aboutText());
}

}  // namespace lw
