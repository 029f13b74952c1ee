// The window in German and in English: "Optionen" / "Sprache / Language" switches every text of
// the program at once, in every open window, and back to the German texts as they were.
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTableWidget>
#include <QToolButton>

#include "app/csv_export.h"
#include "app/history_window.h"
#include "app/log_filter.h"
#include "app/overview_window.h"
#include "app/program_language.h"
#include "app/start_line.h"
#include "app/window_fixture.h"

namespace lw::test {
namespace {

// Lets every window handle the change of language.
void settleLanguage() {
    // Delivers the queued LanguageChange events at once, so that each widget has retranslated
    // before a test reads its texts, and then runs whatever that handling posted in turn.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    QCoreApplication::processEvents();
}

// A text that the window shows, with where it is (the widget's class and what of it).
struct Shown {
    // Built as class name, slash, object name, dot and the kind of text, for example
    // "QLabel/Label1.text", so a failing comparison shows which control it came from.
    std::string where;
    QString text;
    // The defaulted comparison checks both fields, so two lists of Shown compare entry by entry
    // and must match in both place and text.
    bool operator==(const Shown&) const = default;
};

// googletest calls this to print a Shown in a failure message, as the place followed by the quoted
// text.
void PrintTo(const Shown& shown, std::ostream* os) {
    *os << shown.where << " \"" << shown.text.toStdString() << "\"";
}

// Every text of the window and the windows it owns (overview, history): titles, tooltips,
// labels, buttons, menus and their items, choices of a combo box, the headers of tables. Qt's
// own file dialogs are left out (their texts are Qt's), and so are the list's entries and the
// tables' cells, which hold names and amounts.
std::vector<Shown> shownTexts(QWidget* window) {
    std::vector<Shown> texts;
    // Empty texts are skipped, so a control with no tooltip or an empty label adds nothing to the
    // list.
    const auto add = [&](const QObject* o, const char* what, const QString& text) {
        if (!text.isEmpty()) {
            texts.push_back({std::string(o->metaObject()->className()) + "/" +
                                 o->objectName().toStdString() + "." + what,
                             text});
        }
    };
    // findChildren searches the whole tree below the window, so the overview and history windows
    // it owns come in too. The window itself is put first so that its own title is also collected.
    QList<QWidget*> widgets = window->findChildren<QWidget*>();
    widgets.prepend(window);
    for (QWidget* w : widgets) {
        bool inFileDialog = false;
        // Walks every ancestor up to the top, so the file dialog itself and anything inside it are
        // both left out.
        for (QWidget* up = w; up != nullptr; up = up->parentWidget()) {
            inFileDialog = inFileDialog || qobject_cast<QFileDialog*>(up) != nullptr;
        }
        if (inFileDialog) {
            continue;
        }
        // Only top-level widgets (the main window, the overview, the history) have their title
        // read.
        if (w->isWindow()) {
            add(w, "title", w->windowTitle());
        }
        add(w, "toolTip", w->toolTip());
        if (const auto* label = qobject_cast<QLabel*>(w)) {
            add(w, "text", label->text());
        }
        if (const auto* button = qobject_cast<QAbstractButton*>(w)) {
            add(w, "text", button->text());
        }
        if (const auto* menu = qobject_cast<QMenu*>(w)) {
            add(w, "title", menu->title());
        }
        if (const auto* box = qobject_cast<QComboBox*>(w)) {
            for (int i = 0; i < box->count(); ++i) {
                add(w, "item", box->itemText(i));
            }
        }
        // A table only adds headers while its horizontal header is visible. Each header text comes
        // from the model's display-role data for that column.
        if (const auto* table = qobject_cast<QTableView*>(w);
            table != nullptr && table->horizontalHeader()->isVisible()) {
            for (int c = 0; c < table->model()->columnCount(); ++c) {
                add(w, "header", table->model()->headerData(c, Qt::Horizontal).toString());
            }
        }
        // Adds the actions attached to each widget, so menu items are collected under the menu
        // that holds them.
        for (const QAction* action : w->actions()) {
            add(action, "text", action->text());
        }
    }
    // The order follows findChildren and stays the same across language switches, which lets the
    // tests below compare two lists index by index.
    return texts;
}

class Language : public WindowTest {
  protected:
    void SetUp() override {
        addCharacter("acc1", "Idle");
        addCharacter("acc1", "Seller");
        addShopLog("acc1", "Seller", "Sold Ring for 20\r\n");
        // A stored org tax of 10 per cent: Seller's sale of 20 then yields 2 to the org and 18
        // profit, the amounts the export test checks.
        writeLaterStart("Orgsteuer=10\n");
        open();
        showActive();
        ASSERT_EQ(entries(), (std::vector<std::string>{"Idle", "Seller", "Alle"}));
    }
    // The window is destroyed before the language is set back. The German choice and its posted
    // events then apply only to the next test.
    void TearDown() override {
        // The next test starts in German, as the program does.
        form.reset();
        setUiLanguage(UiLanguage::German);
        settleLanguage();
    }
    // Triggers the menu item for a language and waits until every window has taken on the new
    // texts.
    void choose(QAction* language) {
        language->trigger();
        settleLanguage();
    }
    // Opens the overview and the history, so that their texts are there too.
    void openOtherWindows() {
        // Both windows have to be built and filled before their titles, headers and buttons show
        // up in shownTexts.
        form->Uebersicht1->trigger();
        ASSERT_TRUE(overviewBuilt());
        form->Verlauf1->trigger();
        settleHistory();
    }
};

TEST_F(Language, EveryControlHasItsTextInBothLanguages) {
    QWidget* overview = &form->overviewWindow();
    QWidget* history = &form->historyWindow();
    // Each text is read through a function rather than stored. It is called again after every
    // switch, so it returns the text valid at that moment.
    const auto action = [&](const char* name) {
        return
            [this, name] { return form->findChild<QAction*>(QString::fromLatin1(name))->text(); };
    };
    const auto title = [](QMenu* menu) { return [menu] { return menu->title(); }; };
    const auto label = [](QLabel* l) { return [l] { return l->text(); }; };
    const auto button = [](QAbstractButton* b) { return [b] { return b->text(); }; };
    const auto header = [this](int column) {
        return [this, column] {
            return form->overviewWindow()
                .model()
                .headerData(column, Qt::Horizontal, Qt::DisplayRole)
                .toString();
        };
    };
    // For each case, the function that reads the text, the German expectation and the English
    // expectation are kept side by side.
    const struct Case {
        const char* name;
        std::function<QString()> text;
        const char* german;
        const char* english;
    } cases[] = {
        {"Datei", title(form->D1), "&Datei", "&File"},
        {"Exportieren", action("Exportieren1"), "&Exportieren…", "&Export…"},
        {"Beenden", action("Beenden1"), "&Beenden", "E&xit"},
        {"Optionen", title(form->Optionen1), "&Optionen", "&Options"},
        {"Verzeichnis", action("AnarchyOnlineVerzeichnis1"), "Anarchy Online &Verzeichnis",
         "Anarchy Online &folder"},
        {"Aktualisieren", action("AutomatischAktualisieren1"), "&Automatisch aktualisieren",
         "&Refresh automatically"},
        {"Verlauf führen", action("VerlaufFuehren1"), "Verlauf &führen", "&Keep history"},
        {"Verlauf löschen", action("VerlaufLoeschen1"), "Verlauf &löschen…", "&Clear history…"},
        {"Benachrichtigen", action("Benachrichtigen1"), "Bei Verkauf &benachrichtigen",
         "&Notify on sales"},
        {"Infobereich", action("Infobereich1"), "Beim Minimieren in den &Infobereich",
         "Minimise to the system &tray"},
        {"Sprache", title(form->Sprache1), "&Sprache / Language", "&Sprache / Language"},
        {"Deutsch", action("Deutsch1"), "&Deutsch", "&Deutsch"},
        {"English", action("English1"), "&English", "&English"},
        {"Ansicht", title(form->Ansicht1), "&Ansicht", "&View"},
        {"Übersicht", action("Uebersicht1"), "&Übersicht…", "&Overview…"},
        {"Verlauf", action("Verlauf1"), "&Verlauf…", "&History…"},
        {"Hilfe", title(form->Hilfe1), "&Hilfe", "&Help"},
        {"Über", action("UeberLedgerwick1"), "&Über Ledgerwick…", "&About Ledgerwick…"},
        {"Umbenennen", action("Umbenennen1"), "&Umbenennen", "&Rename"},
        {"Ok", button(form->btnCharname), "Ok", "OK"},
        {"Orgsteuer", label(form->Label1), "Orgsteuer:", "Org tax:"},
        {"Charname", label(form->LCharname), "Charname:", "Name:"},
        {"Einnahmen", label(form->Label3), "Einnahmen:", "Income:"},
        {"An die Org", label(form->Label4), "An die Org gehen:", "To the org:"},
        {"Gewinn", label(form->Label5), "Gewinn:", "Profit:"},
        {"Filter", label(form->logFilter().label()), "Filter:", "Filter:"},
        {"Start line", [this] { return form->startLine().textButton()->toolTip(); },
         "Alle anzeigen", "Show all"},
        {"Start line close", [this] { return form->startLine().closeButton()->toolTip(); },
         "Schließen (Esc)", "Close (Esc)"},
        {"Export dialog", [this] { return form->csvExport().dialog().windowTitle(); },
         "Exportieren", "Export"},
        {"Export filter", [this] { return form->csvExport().dialog().nameFilters().join(";"); },
         "CSV-Dateien (*.csv)", "CSV files (*.csv)"},
        {"Overview title", [overview] { return overview->windowTitle(); }, "Übersicht", "Overview"},
        {"Overview export", button(form->overviewWindow().exportButton()), "&Exportieren…",
         "&Export…"},
        {"Overview column 0", header(0), "Charakter", "Character"},
        {"Overview column 2", header(2), "Zeilen", "Lines"},
        {"Overview column 4", header(4), "An die Org", "To the org"},
        {"History title", [history] { return history->windowTitle(); }, "Verlauf", "History"},
        {"History export", button(form->historyWindow().exportButton()), "&Exportieren…",
         "&Export…"},
        // Qt's own texts: its German translation, and its own English.
        {"Qt's Yes", [] { return QCoreApplication::translate("QPlatformTheme", "&Yes"); }, "&Ja",
         "&Yes"},
        {"File dialog", [this] { return form->OpenDialog1->labelText(QFileDialog::LookIn); },
         "Suchen in:", "Look in:"},
    };
    // SCOPED_TRACE labels any failure with the case's name. The whole table is checked against one
    // language at a time.
    const auto expectAll = [&](bool english) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            EXPECT_EQ(c.text().toStdString(), english ? c.english : c.german);
        }
    };
    // The two language items exclude each other: after choosing English, Deutsch1 is unchecked,
    // and the reverse holds too.
    EXPECT_TRUE(form->Deutsch1->isChecked());
    expectAll(false);
    choose(form->English1);
    EXPECT_TRUE(form->English1->isChecked());
    EXPECT_FALSE(form->Deutsch1->isChecked());
    expectAll(true);
    choose(form->Deutsch1);
    EXPECT_TRUE(form->Deutsch1->isChecked());
    expectAll(false);
}

// In English no text of the program is German any more, in the windows, menus and boxes;
// switching back gives every German text as it was.
TEST_F(Language, EnglishLeavesNoGermanTextAndGermanComesBackAsItWas) {
    // The overview and history are opened first so that their texts are counted in both languages.
    openOtherWindows();
    click(0);  // "Idle", which has sold nothing
    // Both questions asked by "clear history" get a no, so the history keeps its rows and the
    // periods can be compared across languages.
    dialogs.answers = {false, false};
    form->VerlaufLoeschen1->trigger();
    form->UeberLedgerwick1->trigger();
    // Reads the first column of every history row, the label of each period.
    const auto periods = [this] {
        std::vector<std::string> labels;
        const QTableWidget* table = form->historyWindow().table();
        for (int row = 0; row < table->rowCount(); ++row) {
            labels.push_back(table->item(row, 0)->text().toStdString());
        }
        return labels;
    };
    const std::vector<std::string> germanPeriods = periods();
    ASSERT_FALSE(germanPeriods.empty());
    EXPECT_EQ(germanPeriods[0], "früher");  // the sales found at the first take-in
    // Snapshot of the German texts, compared later with the English ones and with the texts after
    // switching back.
    const std::vector<Shown> german = shownTexts(form.get());
    const std::vector<std::string> germanView = viewLines();
    ASSERT_FALSE(german.empty());
    EXPECT_EQ(germanView, std::vector<std::string>{"Der Char Idle hat nichts verkauft"});

    // Asking the question and opening the about box again in English leaves a second entry in each
    // recorded list, at index 1.
    choose(form->English1);
    form->VerlaufLoeschen1->trigger();
    form->UeberLedgerwick1->trigger();
    std::vector<Shown> english = shownTexts(form.get());
    // The count must match: a text that became empty in one language would drop out of the list
    // and change its size.
    ASSERT_EQ(english.size(), german.size());
    EXPECT_EQ(viewLines(), std::vector<std::string>{"The character Idle has sold nothing"});
    const std::vector<std::string> englishPeriods = periods();
    ASSERT_EQ(englishPeriods.size(), germanPeriods.size());
    EXPECT_EQ(englishPeriods[0], "earlier");
    EXPECT_EQ(form->entryToolTip(0).toStdString(), "Idle \u00B7 Account: acc1 \u00B7 no shop log");
    ASSERT_EQ(dialogs.questions.size(), 2);
    // The English question and about texts are read from the recorded dialogs, since these are not
    // child widgets of the window.
    english.push_back({"question", dialogs.questions[1]});
    ASSERT_EQ(dialogs.abouts.size(), 2);
    english.push_back({"about title", dialogs.abouts[1].first});
    english.push_back({"about text", dialogs.abouts[1].second});

    // The texts that are the same in both languages.
    const QStringList same = {"Ledgerwick",
                              "%",
                              "Filter:",
                              "&Sprache / Language",
                              "&Deutsch",
                              "&English",
                              "×",
                              "0 Credits",
                              "0",
                              "Idle",
                              "Seller",
                              "acc1",
                              "Anarchy Online (Anarchy.Exe)"};
    std::vector<Shown> germanAll = german;
    germanAll.push_back({"question", dialogs.questions[0]});
    germanAll.push_back({"about title", dialogs.abouts[0].first});
    germanAll.push_back({"about text", dialogs.abouts[0].second});
    for (const Shown& e : english) {
        SCOPED_TRACE(e.where);
        // No English text may hold an umlaut, ß or the German opening quote.
        EXPECT_FALSE(e.text.contains(QRegularExpression(QString::fromUtf8("[äöüÄÖÜß„]"))))
            << e.text.toStdString();
        // Texts that are meant to be the same in both languages, and amounts in credits, are
        // exempt from the comparison below.
        if (same.contains(e.text) || e.text.contains(QStringLiteral(" Credits"))) {
            continue;  // amounts
        }
        // Every other English text must differ from every German text anywhere in the window, so a
        // control left untranslated shows up even if its place changed.
        for (const Shown& g : germanAll) {
            EXPECT_NE(e.text, g.text) << "left German: " << e.text.toStdString();
        }
    }

    choose(form->Deutsch1);
    const std::vector<Shown> back = shownTexts(form.get());
    ASSERT_EQ(back.size(), german.size());
    // After switching back, each position must hold the same place and text as before English was
    // chosen.
    for (std::size_t i = 0; i < back.size(); ++i) {
        EXPECT_EQ(back[i], german[i]);
    }
    EXPECT_EQ(viewLines(), germanView);
    EXPECT_EQ(periods(), germanPeriods);
}

// The export's headers follow the language; the lines of the log and the names stay as they are.
TEST_F(Language, TheExportIsWrittenInTheLanguageChosen) {
    // The language is chosen before exporting, so the headers written must be the English ones.
    choose(form->English1);
    click(1);  // "Seller"
    const std::string file = (dir.path() / "sales.csv").string();
    // The recorded file dialog returns this path when the export asks for a file name.
    dialogs.picks.push_back(QString::fromStdString(file));
    form->Exportieren1->trigger();
    const std::string csv = dir.read("sales.csv");
    EXPECT_TRUE(
        csv.starts_with("\xEF\xBB\xBF"
                        "Exported:;"))
        << csv;
    // The tail holds the summary (10 per cent of 20 is 2, so 20 minus 2 leaves 18), then the
    // column headers and Seller's line, separated by semicolons and ending in CRLF.
    EXPECT_TRUE(
        csv.ends_with("\r\nFilter:;\r\nOrg tax:;10;%\r\nIncome:;20\r\nTo the org:;2\r\n"
                      "Profit:;18\r\n\r\nCharacter;Account;Line;Credits\r\n"
                      "Seller;acc1;Sold Ring for 20;20\r\n"))
        << csv;
}

// The language is kept in [Ledgerwick] once chosen, and the next start speaks it; a user who
// never chose keeps the file as it was.
TEST_F(Language, TheChoiceIsKeptOnceMadeAndTheNextStartSpeaksIt) {
    // Closing without ever choosing a language must leave no Sprache key in the settings.
    form->close();
    EXPECT_EQ(settingsText().find("Sprache"), std::string::npos);

    open();
    choose(form->English1);
    form->close();
    // After English is chosen, closing writes the choice under the [Ledgerwick] section.
    EXPECT_NE(settingsText().find("[Ledgerwick]\nSprache=English\n"), std::string::npos)
        << settingsText();

    // Resets to German as a fresh start would. The stored English must then win when the window
    // opens.
    setUiLanguage(UiLanguage::German);  // as at a start
    settleLanguage();
    open();
    // Opening applies the stored language, which posts language events again, so these are settled
    // before checking.
    settleLanguage();
    EXPECT_TRUE(form->English1->isChecked());
    EXPECT_EQ(form->D1->title().toStdString(), "&File");
    choose(form->Deutsch1);
    form->close();
    EXPECT_NE(settingsText().find("[Ledgerwick]\nSprache=Deutsch\n"), std::string::npos)
        << settingsText();
}

}  // namespace
}  // namespace lw::test
