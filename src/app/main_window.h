#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <QMainWindow>
#include <QString>

#include "app/busy_cursor.h"
#include "app/dialog_service.h"
#include "app/file_dialog_lease.h"
#include "app/list_box.h"
#include "core/file_system.h"
#include "core/followed_logs.h"
#include "core/ini_file.h"
#include "core/log_lines.h"
#include "core/overview.h"
#include "core/roster.h"
#include "core/sales_store.h"

class QAction;
class QFileDialog;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QMenuBar;
class QPushButton;
class QTimer;

namespace lw {

class AnchoredLayout;
class CsvExport;
class HistoryKeeper;
class HistoryWindow;
class LogFilter;
class OverviewLoader;
class OverviewWindow;
class LogLoader;
class LogView;
class LiveRefresh;
class LogWatcher;
class RosterActions;
class SaleNotifier;
class StartLine;
class TSpinEdit;
class WindowPlacement;

// The main window. Creating it runs the start-up sequence; closing it runs the close sequence.
// Controls and state fields are public so that tests drive the window as a user would.
class TForm1 : public QMainWindow {
    Q_OBJECT

  public:
    // `dialogs` shows the message boxes, the error box and the file dialog; `exeFolder` is the
    // folder that holds the settings file (in the program the executable's folder, or the
    // per-user folder when that one cannot be written; see settings_location.h).
    TForm1(DialogService& dialogs, const QString& exeFolder,
           const FileSystem& fs = platformFileSystem(), QWidget* parent = nullptr);
    ~TForm1() override;

    // Components, in declaration order.
    QMenuBar* MainMenu1;
    QMenu* D1;
    QAction* Beenden1;
    QMenu* Optionen1;
    QAction* AutomatischAktualisieren1;
    QFileDialog* OpenDialog1;
    TListBox* ListChars;
    LogView* MemoPlayershoplog;
    TSpinEdit* SpinOrgsteuer;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* LEinnahmen;
    QLabel* LAndieorg;
    QPushButton* btnCharname;
    QLineEdit* edCharname;
    QLabel* LCharname;
    QAction* AnarchyOnlineVerzeichnis1;
    QLabel* Label3;
    QLabel* Label4;
    QLabel* Label5;
    QFrame* Bevel1;
    QLabel* LGewinn;
    QAction* Exportieren1;  // "Datei": the lines in view as CSV
    QMenu* Ansicht1;
    QAction* Uebersicht1;  // "Ansicht": the overview window
    QMenu* Hilfe1;
    QAction* UeberLedgerwick1;  // "Hilfe": the about box
    QAction* VerlaufFuehren1;   // "Optionen": whether the sales history is kept
    QAction* VerlaufLoeschen1;  // "Optionen": forget the sales history, after a question
    QAction* Benachrichtigen1;  // "Optionen": a notification when sales come in
    QAction* Infobereich1;      // "Optionen": minimising hides the window into the tray
    QAction* Verlauf1;          // "Ansicht": the history window
    QMenu* Sprache1;            // "Optionen": the language of the program's texts
    QAction* Deutsch1;
    QAction* English1;

    // State.
    std::unique_ptr<TIniFile> Settings;
    std::string AODir;
    std::int32_t SelIndex = 0;
    std::vector<TCharacter> Characters;
    std::int32_t OrgTaxPercent = 0;
    std::int32_t CharCount = 0;

    // Event handlers and methods.
    void FormCreate();
    void FormClose();
    void Beenden1Click();
    void AnarchyOnlineVerzeichnis1Click();
    void ListCharsClick();
    void btnCharnameClick();
    void SpinOrgsteuerChange();
    void AutomatischAktualisieren1Click();
    void Exportieren1Click();
    void Uebersicht1Click();
    void UeberLedgerwick1Click();
    void VerlaufFuehren1Click();
    void VerlaufLoeschen1Click();
    void Verlauf1Click();
    void Deutsch1Click();
    void English1Click();
    void Getnewchars();
    void getallchars(std::vector<TCharacter>& Entries, std::int32_t& EntryCount,
                     const std::vector<std::string>& Paths);
    void ShowChars(QListWidget* list, std::vector<TCharacter> chars);
    std::int64_t GetMoney(const LogLines& lines);
    void SetMoney(std::int64_t total);

    // Writes the settings as the close sequence does, when the session ends with the window
    // open (log off, shut down), so nothing given in this run is lost.
    void saveAtSessionEnd();

    // The lines the log view shows, as they were put into it; the sums read these.
    const LogLines& logLines() const { return logLines_; }

    // What reads the shop logs of a click; while a big log is read, the view stays empty and
    // the window goes on handling events.
    LogLoader& logLoader() { return *loader_; }
    // Whether an overview is being built whose rows have not arrived yet.
    bool overviewBuilding() const;

    // The filter field above the log view and the lines it lets through.
    LogFilter& logFilter() { return *filter_; }

    // The overview window (hidden until "Übersicht…" opens it) and the export's save dialog.
    OverviewWindow& overviewWindow() { return *overview_; }
    CsvExport& csvExport() { return *exporter_; }

    // Whether a click's shop logs are still being read.
    bool loading() const;

    // The text of list entry `index`, as the program keeps it (the bytes of the name or folder).
    std::string entryText(int index) const;

    // Whether the name editor is shown.
    bool nameEditorShown() const;

    // Opens the name editor for list entry `row` (a roster entry), selecting it first when it
    // is not: the box holds the entry's text, selected; Ok renames, Escape closes unchanged.
    void renameEntry(int row);

    // The tooltip of list entry `row`: the folder and account folder of a roster entry and
    // whether it has a shop log, after the entry's whole text when the list's width cuts it
    // off; empty for "Alle".
    QString entryToolTip(int row) const;

    // Selects list entry `row` and shows its log, as a click on it does.
    void chooseEntry(int row);

    // What tells when the shop logs in view change on disk.
    LogWatcher& logWatcher();

    // The shop logs in view, as far as they were read.
    const FollowedLogs& followedLogs() const;

    // The sales history's store, fed and asked on its own worker, and its window (hidden until
    // "Verlauf…" opens it).
    HistoryKeeper& history() { return *history_; }
    HistoryWindow& historyWindow() { return *historyWindow_; }

    // The number of new sales that list entry `row` is marked with: sales of its character's
    // logs ("Alle": of every log) that came in since they were last shown; 0 for none.
    qint64 entryMark(int row) const;

    // The line above the log view that tells at a start what came in while the program was
    // closed; hidden when nothing did, or once closed.
    StartLine& startLine() { return *startLine_; }

    // What tells of sales that come in while the program runs and follows the logs (none:
    // nothing is told): one notification per burst, none for sales of the log in view while
    // the window is active. Not owned.
    void setNotifier(SaleNotifier* notifier) { notifier_ = notifier; }

  protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void createMenus();
    // "Sprache / Language" with its two choices, named alike in both languages.
    void createLanguageMenu();
    // Sets every text of the window, its menus and its dialogs in the language in use; at
    // creation and whenever the language changes.
    void retranslateUi();
    // The captions of the amounts, marked while a filter is in use.
    void showAmountCaptions();
    void createOpenDialog();
    void createControls();
    // Connects the controls' signals to the handlers; the one place where they are wired.
    void connectHandlers();
    // Connects `signal` of `sender` to `handler`, which runs as guarded runs it.
    template <class Sender, class Signal>
    void connectGuarded(Sender* sender, Signal signal, void (TForm1::*handler)());
    // Runs a handler; an error it throws is shown in the error box and ends it.
    void guarded(const std::function<void()>& handler);

    void listSelectionChanged();
    void listItemClicked();
    // Asks for the game directory at a first run and writes a pick at once; `stored`, the
    // sequence's settings, then holds the file as written. Whether a directory was picked.
    bool firstRunDirectoryChoice(IniDocument& stored);
    // Opens the file dialog for the game's executable: the game directory of the pick, or
    // nullopt when the dialog was cancelled or the pick was refused (a directory whose name
    // holds a line break, which the settings file cannot keep; a message says so).
    std::optional<std::string> pickGameDirectory();
    // Runs the close sequence's writes as a handler; whether they all reached the file.
    bool saveGuarded();
    void applyNameEditorRule(const std::string& entry);
    // Closes the name editor that renameEntry opened, renaming nothing.
    void cancelRename();
    void showNameEditor();
    void hideNameEditor();
    // Puts `lines` into the view: a log, which the filter narrows, or the line of a character
    // without a shop log (or nothing), which it leaves as it is. The lines of a big log that the
    // filter's worker thread looks for show when it is done (showFiltered), the view empty
    // until then. The lines are read from `followed`; a view kept in place when `keepPlace`.
    void showLines(LogLines lines, bool isLog, FollowedLogs followed = {}, bool keepPlace = false);
    // The filter's text changed: the view shows the lines of the log that pass it, and the
    // amounts sum them, now or once a worker thread has found them (showFiltered).
    void edFilterChange();
    void showFiltered();
    // The shop logs that the entry shows, in view order; nullopt for a character without one.
    std::optional<std::vector<std::string>> shownLogPaths(const std::string& entry) const;
    // What goes with the lines in view: "Exportieren…" is offered while they are lines of a
    // log, the view says so when the filter lets none of them through, and the amounts' labels
    // say that they sum filtered lines while a filter is in use.
    void markView();
    // The executable's folder as the core names files: native separators, its bytes kept. The
    // settings file and the sales history lie there or in the place it decides.
    std::string exeFolderBytes() const;
    // The list entry to show at the next start: the CharDir of the selected character, "Alle",
    // or empty when none is selected.
    std::string shownEntryToKeep() const;
    // Selects the entry that `shown` names (see shownEntryToKeep), as a click does.
    void showStoredEntry(const std::string& shown);
    // Connects the live refresh to the window: what it follows and what it shows.
    void createLiveRefresh();
    // Whether the entry shown is "Alle".
    bool allShown() const;
    // The folders where a shop log of the shown entry, its character's folder or the game
    // folder may appear or go.
    std::vector<std::string> foldersToWatch() const;
    // Shows the line in place of logs: that the game folder cannot be found, or that the
    // selected character has sold nothing; and the amounts for it. `live`: the view changed on
    // disk, and keeps its place; nothing happens while it shows that line already.
    void showNoLog(bool live);
    // Lines went into the view: it keeps its place and marks them, and the amounts follow.
    void linesAppended(const std::vector<LineRange>& inserted);
    // Logs in view were read again alone: the view shows their lines in place, keeping its
    // place, and the amounts follow.
    void linesReadAgain();
    // The amounts after the lines in view changed on disk; a run of digits too large is told
    // in the error box the first time in a view.
    void amountsAfterChange();
    // Shows the amounts of the lines in view: their sum at the rate, or dashes where no sum can
    // be formed (a run of digits too large, a game folder that cannot be found). A run too
    // large is thrown on, for the error box, the first time in a view only.
    void showMoney();
    // Shows that no amount can be formed.
    void showNoAmounts();
    // Builds the overview afresh on a worker; once built, the logs in view count in it as the
    // view counts them, and it is shown (after "Übersicht…") or takes the open one's place.
    // The newest build wins.
    void rebuildOverview();
    // Keeps the open overview in step with the lines in view; with `logsChanged` (the logs in
    // view are others now), it is built afresh.
    void overviewAfterChange(bool logsChanged);
    // The files of the followed logs and their first lines, for the export.
    void takeViewPaths();
    // Reads the shop logs at `paths` (nullopt: every log below Prefs, as "Alle" shows them)
    // into the view, then runs `then` (the amounts and what follows them), both as a handler:
    // at once for small logs in a narrow tree, after the event loop has run meanwhile for big
    // ones or a wide tree.
    void loadLines(std::optional<std::vector<std::string>> paths, std::function<void()> then);
    // Tells in a message box which logs of the view were left unread and why (too big for the
    // memory free), but for those it told of before in this view; the others are shown
    // meanwhile.
    void showUnreadLogs();
    // Drops the shop logs being read, whose lines then never show.
    void cancelLoad();
    void setEntryText(int index, const std::string& text);
    // The sales history: opens its store when it is kept, after the window shows takes in every
    // shop log below Prefs, and follows them all while the live view is on.
    void createHistory();
    void startHistory();
    // Whether the history is kept ("Verlauf führen").
    bool keepsHistory() const;
    // Takes the logs that a click read into the history.
    void takeInShown();
    // Watches the whole Prefs tree for the history while the view follows nothing.
    void followForHistory();
    // The watcher reported changed logs or folders: the history takes them in as seen now.
    void historyFollow(const std::vector<std::string>& files, bool folders);
    // The history window's characters and note, as the roster and the store are now.
    void updateHistoryWindow();
    // The character of list entry `row`; nullopt for "Alle" (every log) and past the list.
    std::optional<HistoryCharacter> entryCharacter(int row) const;
    // Marks each list entry with its new sales as the history counts them now.
    void showMarks();
    // List entry `row` is shown (none when out of the list): its sales count as shown.
    void entryShown(int row);
    // The line above the log view, its click and its Escape.
    void createStartLine();
    // The history took in new sales; those found at the start add to the start line's count.
    void salesCame(const std::vector<NewLogSales>& news, bool live);
    // The start's take-in is done: the start line tells what it found new, if anything.
    void showStartLine();
    // Whether the log is one that the view shows.
    bool inView(const HistoryLog& log) const;
    // The name of a log's character as the list shows it; the log's path when it has none.
    std::string logName(const HistoryLog& log) const;
    // The burst of sales is over: one notification tells of them.
    void notifyBurst();

    DialogService& dialogs_;
    const FileSystem& fs_;
    QString exeFolder_;
    // OpenDialog1, which is given back rather than destroyed when the window goes.
    FileDialogLease openDialogLease_;
    AnchoredLayout* layout_ = nullptr;
    std::vector<QMetaObject::Connection> handlerConnections_;
    std::unique_ptr<LogLoader> loader_;
    std::optional<BusyCursor> loadBusy_;  // while "Alle" is read
    std::unique_ptr<OverviewLoader> overviewLoader_;
    std::optional<BusyCursor> overviewBusy_;  // while the overview asked for is built
    bool overviewToShow_ = false;             // the overview being built is to be shown
    LogLines logLines_;
    LiveRefresh* live_ = nullptr;
    RosterActions* rosterActions_ = nullptr;
    bool renaming_ = false;  // the name editor was opened by renameEntry
    LogFilter* filter_ = nullptr;
    std::unique_ptr<CsvExport> exporter_;
    std::unique_ptr<WindowPlacement> placement_;
    OverviewWindow* overview_ = nullptr;
    std::unique_ptr<HistoryKeeper> history_;
    HistoryWindow* historyWindow_ = nullptr;
    StartLine* startLine_ = nullptr;
    SaleNotifier* notifier_ = nullptr;
    QTimer* burst_ = nullptr;              // runs while sales come in, to tell of them once
    std::vector<NewLogSales> burstSales_;  // the sales of the burst, to be told
    int viewRow_ = -1;                     // the list entry shown, -1: none
    bool countingStart_ = false;           // the start's take-in runs: what it finds new is counted
    std::int64_t startSales_ = 0;
    std::int64_t startCredits_ = 0;
    // The files of the log in view and the index of each one's first line, for the export.
    std::vector<std::string> viewPaths_;
    std::vector<std::size_t> viewFirstLines_;
    bool logInView_ = false;     // logLines_ holds a log (not the "nothing sold" line, not nothing)
    bool noGameFolder_ = false;  // logLines_ holds the line that the game folder is not there
    // The logs of the view left unread that the message box told of, each with why.
    std::vector<std::pair<std::string, std::string>> toldUnread_;
    bool sumErrorShown_ = false;  // the error box told of a run too large in this view
    std::string separator_;
    bool scanning_ = false;
    bool closePending_ = false;
    bool closeFailed_ = false;  // a close could not save
    bool clickHandledThisPress_ = false;
};

// The program's main window, set before its start-up sequence runs.
extern TForm1* Form1;

}  // namespace lw
