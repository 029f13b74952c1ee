/*
 * Builds the "Sprache / Language" submenu under Optionen and rewrites the window's texts in the
 * language in use. The two click handlers pass the choice to setUiLanguage. retranslateUi, which
 * changeEvent runs on each LanguageChange, then resets the checked menu entry and every menu and
 * label text through tr. It also passes the change on to the filter, the roster actions and the
 * exporter, and rebuilds the texts the window writes itself: the view's one-line message, the
 * history window's note and the start line.
 */
#include <QActionGroup>
#include <QEvent>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

#include "app/csv_export.h"
#include "app/log_filter.h"
#include "app/main_window.h"
#include "app/program_language.h"
#include "app/qt_text.h"
#include "app/roster_actions.h"
#include "app/start_line.h"
#include "core/sale_news_text.h"

// The window's texts in the language in use, and the menu that chooses it.

namespace lw {

void TForm1::createLanguageMenu() {
    // The title holds both languages and retranslateUi never sets it, so a user who cannot read
    // the current language can still find the menu.
    Sprache1 = Optionen1->addMenu(QStringLiteral("&Sprache / Language"));
    Sprache1->setObjectName(QStringLiteral("Sprache1"));
    // A QActionGroup is exclusive by default, so checking one language unchecks the other.
    auto* choices = new QActionGroup(Sprache1);
    Deutsch1 = Sprache1->addAction(QStringLiteral("&Deutsch"));
    Deutsch1->setObjectName(QStringLiteral("Deutsch1"));
    English1 = Sprache1->addAction(QStringLiteral("&English"));
    English1->setObjectName(QStringLiteral("English1"));
    for (QAction* choice : {Deutsch1, English1}) {
        choice->setCheckable(true);
        choices->addAction(choice);
    }
    // German stays checked until retranslateUi marks the language actually in use.
    Deutsch1->setChecked(true);
}

void TForm1::Deutsch1Click() {
    setUiLanguage(UiLanguage::German);
}

void TForm1::English1Click() {
    setUiLanguage(UiLanguage::English);
}

void TForm1::retranslateUi() {
    // The check follows uiLanguage() rather than the clicked entry, so a language set other than
    // through this menu is shown correctly too.
    const bool english = uiLanguage() == UiLanguage::English;
    (english ? English1 : Deutsch1)->setChecked(true);
    D1->setTitle(tr("&Datei"));
    Exportieren1->setText(tr("&Exportieren…"));
    Beenden1->setText(tr("&Beenden"));
    Optionen1->setTitle(tr("&Optionen"));
    AnarchyOnlineVerzeichnis1->setText(tr("Anarchy Online &Verzeichnis"));
    AutomatischAktualisieren1->setText(tr("&Automatisch aktualisieren"));
    VerlaufFuehren1->setText(tr("Verlauf &führen"));
    VerlaufLoeschen1->setText(tr("Verlauf &löschen…"));
    Benachrichtigen1->setText(tr("Bei Verkauf &benachrichtigen"));
    Infobereich1->setText(tr("Beim Minimieren in den &Infobereich"));
    Ansicht1->setTitle(tr("&Ansicht"));
    Uebersicht1->setText(tr("&Übersicht…"));
    Verlauf1->setText(tr("&Verlauf…"));
    Hilfe1->setTitle(tr("&Hilfe"));
    UeberLedgerwick1->setText(tr("&Über Ledgerwick…"));
    btnCharname->setText(tr("Ok"));
    Label1->setText(tr("Orgsteuer:"));
    // A percent sign reads the same in every language, so it gets no tr.
    Label2->setText(QStringLiteral("%"));
    LCharname->setText(tr("Charname:"));
    filter_->retranslate();
    rosterActions_->retranslate();
    exporter_->retranslate();
    showAmountCaptions();
    // The view's own line (nothing sold, no game folder) is written in the language in use.
    if (!logInView_ && logLines_.size() == 1) {
        // Passing false skips showNoLog's "shown already" return, which would keep the old
        // language's line, and also skips the overview refresh.
        showNoLog(false);
    }
    // The note is rewritten only once the history store has been created.
    if (history_) {
        updateHistoryWindow();  // its note
    }
    // The start line is rebuilt from the counted sales only while it is visible; a hidden one gets
    // its text when it is next shown.
    if (startLine_ != nullptr && startLine_->isVisibleTo(this)) {
        startLine_->showText(QString::fromUtf8(
            sinceStartText(startSales_, startCredits_, separator_, translatedText)));
    }
}

}  // namespace lw
