<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="de">
<context>
    <name>History</name>
    <message>
        <source>Januar</source>
        <translation>January</translation>
    </message>
    <message>
        <source>Februar</source>
        <translation>February</translation>
    </message>
    <message>
        <source>März</source>
        <translation>March</translation>
    </message>
    <message>
        <source>April</source>
        <translation>April</translation>
    </message>
    <message>
        <source>Mai</source>
        <translation>May</translation>
    </message>
    <message>
        <source>Juni</source>
        <translation>June</translation>
    </message>
    <message>
        <source>Juli</source>
        <translation>July</translation>
    </message>
    <message>
        <source>August</source>
        <translation>August</translation>
    </message>
    <message>
        <source>September</source>
        <translation>September</translation>
    </message>
    <message>
        <source>Oktober</source>
        <translation>October</translation>
    </message>
    <message>
        <source>November</source>
        <translation>November</translation>
    </message>
    <message>
        <source>Dezember</source>
        <translation>December</translation>
    </message>
    <message>
        <source>KW %1/%2</source>
        <translation>Week %1/%2</translation>
    </message>
    <message>
        <source>Zeitraum</source>
        <translation>Period</translation>
    </message>
    <message>
        <source>Verkäufe</source>
        <translation>Sales</translation>
    </message>
    <message>
        <source>Einnahmen</source>
        <translation>Income</translation>
    </message>
    <message>
        <source>An die Org gehen</source>
        <translation>To the org</translation>
    </message>
    <message>
        <source>Gewinn</source>
        <translation>Profit</translation>
    </message>
    <message>
        <source>Der Verlauf %1 stammt von einer neueren Version von Ledgerwick und wurde als %2 zur Seite gelegt; ein neuer Verlauf beginnt.</source>
        <translation>The history %1 comes from a newer version of Ledgerwick and was set aside as %2; a new history begins.</translation>
    </message>
    <message>
        <source>Der Verlauf %1 ist kein Verlauf von Ledgerwick und wurde als %2 zur Seite gelegt; ein neuer Verlauf beginnt.</source>
        <translation>The history %1 is not a history of Ledgerwick and was set aside as %2; a new history begins.</translation>
    </message>
    <message>
        <source>Der Verlauf %1 war beschädigt und wurde als %2 zur Seite gelegt; ein neuer Verlauf beginnt.</source>
        <translation>The history %1 was damaged and was set aside as %2; a new history begins.</translation>
    </message>
    <message>
        <source>Der Verlauf ruht: Eine andere Ledgerwick-Kopie führt ihn (%1).</source>
        <translation>The history is paused: another copy of Ledgerwick keeps it (%1).</translation>
    </message>
    <message>
        <source>Der Verlauf ruht: %1 lässt sich nicht schreiben (%2).</source>
        <translation>The history is paused: %1 cannot be written (%2).</translation>
    </message>
    <message>
        <source>früher</source>
        <translation>earlier</translation>
    </message>
</context>
<context>
    <name>LogExport</name>
    <message>
        <source>Exportiert:</source>
        <translation>Exported:</translation>
    </message>
    <message>
        <source>Filter:</source>
        <translation>Filter:</translation>
    </message>
    <message>
        <source>Orgsteuer:</source>
        <translation>Org tax:</translation>
    </message>
    <message>
        <source>Einnahmen:</source>
        <translation>Income:</translation>
    </message>
    <message>
        <source>An die Org gehen:</source>
        <translation>To the org:</translation>
    </message>
    <message>
        <source>Gewinn:</source>
        <translation>Profit:</translation>
    </message>
    <message>
        <source>Charakter</source>
        <translation>Character</translation>
    </message>
    <message>
        <source>Konto</source>
        <translation>Account</translation>
    </message>
    <message>
        <source>Zeile</source>
        <translation>Line</translation>
    </message>
    <message>
        <source>Credits</source>
        <translation>Credits</translation>
    </message>
</context>
<context>
    <name>MemoryBudget</name>
    <message>
        <source>%1 Byte</source>
        <translation>%1 byte</translation>
    </message>
    <message>
        <source>%1 Bytes</source>
        <translation>%1 bytes</translation>
    </message>
    <message>
        <source>%1,%2 %3</source>
        <translation>%1.%2 %3</translation>
    </message>
    <message>
        <source>Das Shoplog &quot;%1&quot; (%2) ist zu groß für den freien Arbeitsspeicher: Es bräuchte %3, frei sind %4. Es wird nicht gelesen.</source>
        <translation>The shop log &quot;%1&quot; (%2) is too big for the free memory: it would need %3, and %4 are free. It is not read.</translation>
    </message>
    <message>
        <source>Das Shoplog &quot;%1&quot; (%2) ist zu groß für den freien Arbeitsspeicher. Es wird nicht gelesen.</source>
        <translation>The shop log &quot;%1&quot; (%2) is too big for the free memory. It is not read.</translation>
    </message>
</context>
<context>
    <name>Overview</name>
    <message>
        <source>Charakter</source>
        <translation>Character</translation>
    </message>
    <message>
        <source>Konto</source>
        <translation>Account</translation>
    </message>
    <message>
        <source>Zeilen</source>
        <translation>Lines</translation>
    </message>
    <message>
        <source>Einnahmen</source>
        <translation>Income</translation>
    </message>
    <message>
        <source>An die Org</source>
        <translation>To the org</translation>
    </message>
    <message>
        <source>Gewinn</source>
        <translation>Profit</translation>
    </message>
    <message>
        <source>Gesamt</source>
        <translation>Total</translation>
    </message>
</context>
<context>
    <name>SaleNews</name>
    <message>
        <source>%1 Verkauf, %2 Credits</source>
        <translation>%1 sale, %2 credits</translation>
    </message>
    <message>
        <source>%1 Verkäufe, %2 Credits</source>
        <translation>%1 sales, %2 credits</translation>
    </message>
    <message>
        <source>Seit dem letzten Start: %1</source>
        <translation>Since the last start: %1</translation>
    </message>
</context>
<context>
    <name>ShopLog</name>
    <message>
        <source>Der Char %1 hat nichts verkauft</source>
        <translation>The character %1 has sold nothing</translation>
    </message>
    <message>
        <source>Das Anarchy Online Verzeichnis %1 wurde nicht gefunden</source>
        <translation>The Anarchy Online folder %1 was not found</translation>
    </message>
    <message>
        <source>Im Anarchy Online Verzeichnis %1 wurde der Ordner Prefs nicht gefunden</source>
        <translation>The folder Prefs was not found in the Anarchy Online folder %1</translation>
    </message>
</context>
<context>
    <name>lw::AboutText</name>
    <message>
        <source>&lt;p&gt;&lt;b&gt;Ledgerwick %1&lt;/b&gt;&lt;/p&gt;&lt;p&gt;Zeigt die Verkäufe der Spielershops Ihrer Anarchy-Online-Charaktere und rechnet Einnahmen, Orgsteuer und Gewinn aus.&lt;/p&gt;&lt;p&gt;Freie Software unter der MIT-Lizenz. Mit Qt %2 (LGPL-3.0), Boost (Boost Software License 1.0) und SQLite (gemeinfrei); die Lizenztexte liegen dem Programm bei.&lt;/p&gt;</source>
        <translation>&lt;p&gt;&lt;b&gt;Ledgerwick %1&lt;/b&gt;&lt;/p&gt;&lt;p&gt;Shows the sales of the player shops of your Anarchy Online characters and works out income, org tax and profit.&lt;/p&gt;&lt;p&gt;Free software under the MIT License. With Qt %2 (LGPL-3.0), Boost (Boost Software License 1.0) and SQLite (public domain); the license texts come with the program.&lt;/p&gt;</translation>
    </message>
</context>
<context>
    <name>lw::CsvExport</name>
    <message>
        <source>CSV-Dateien (*.csv)</source>
        <translation>CSV files (*.csv)</translation>
    </message>
    <message>
        <source>Exportieren</source>
        <translation>Export</translation>
    </message>
</context>
<context>
    <name>lw::HistoryWindow</name>
    <message>
        <source>Verlauf</source>
        <translation>History</translation>
    </message>
    <message>
        <source>Tag</source>
        <translation>Day</translation>
    </message>
    <message>
        <source>Woche</source>
        <translation>Week</translation>
    </message>
    <message>
        <source>Monat</source>
        <translation>Month</translation>
    </message>
    <message>
        <source>Jahr</source>
        <translation>Year</translation>
    </message>
    <message>
        <source>Alle</source>
        <translation>All</translation>
    </message>
    <message>
        <source>&amp;Zeitraum:</source>
        <translation>&amp;Period:</translation>
    </message>
    <message>
        <source>&amp;Charakter:</source>
        <translation>&amp;Character:</translation>
    </message>
    <message>
        <source>Zeitraum</source>
        <translation>Period</translation>
    </message>
    <message>
        <source>Verkäufe</source>
        <translation>Sales</translation>
    </message>
    <message>
        <source>Einnahmen</source>
        <translation>Income</translation>
    </message>
    <message>
        <source>An die Org gehen</source>
        <translation>To the org</translation>
    </message>
    <message>
        <source>Gewinn</source>
        <translation>Profit</translation>
    </message>
    <message>
        <source>&amp;Exportieren…</source>
        <translation>&amp;Export…</translation>
    </message>
    <message>
        <source>Schließen</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Verlauf.csv</source>
        <translation>History.csv</translation>
    </message>
</context>
<context>
    <name>lw::LogFilter</name>
    <message>
        <source>Filter:</source>
        <translation>Filter:</translation>
    </message>
</context>
<context>
    <name>lw::LogView</name>
    <message>
        <source>&amp;Kopieren</source>
        <translation>&amp;Copy</translation>
    </message>
    <message>
        <source>Alles &amp;markieren</source>
        <translation>Select &amp;all</translation>
    </message>
</context>
<context>
    <name>lw::OverviewModel</name>
    <message>
        <source>Gesamt</source>
        <translation>Total</translation>
    </message>
    <message>
        <source>Charakter</source>
        <translation>Character</translation>
    </message>
    <message>
        <source>Konto</source>
        <translation>Account</translation>
    </message>
    <message>
        <source>Zeilen</source>
        <translation>Lines</translation>
    </message>
    <message>
        <source>Einnahmen</source>
        <translation>Income</translation>
    </message>
    <message>
        <source>An die Org</source>
        <translation>To the org</translation>
    </message>
    <message>
        <source>Gewinn</source>
        <translation>Profit</translation>
    </message>
</context>
<context>
    <name>lw::OverviewWindow</name>
    <message>
        <source>Übersicht</source>
        <translation>Overview</translation>
    </message>
    <message>
        <source>&amp;Exportieren…</source>
        <translation>&amp;Export…</translation>
    </message>
    <message>
        <source>&amp;Schließen</source>
        <translation>&amp;Close</translation>
    </message>
    <message>
        <source>* %1: Eine Zahl ist zu groß für die Summe (%2); nicht in „Gesamt“ enthalten.</source>
        <translation>* %1: A number is too large for the sum (%2); not included in “Total”.</translation>
    </message>
    <message>
        <source>* %1: %2 Nicht in „Gesamt“ enthalten.</source>
        <translation>* %1: %2 Not included in “Total”.</translation>
    </message>
    <message>
        <source>Übersicht.csv</source>
        <translation>Overview.csv</translation>
    </message>
</context>
<context>
    <name>lw::RosterActions</name>
    <message>
        <source>&amp;Umbenennen</source>
        <translation>&amp;Rename</translation>
    </message>
</context>
<context>
    <name>lw::StartLine</name>
    <message>
        <source>Alle anzeigen</source>
        <translation>Show all</translation>
    </message>
    <message>
        <source>Schließen (Esc)</source>
        <translation>Close (Esc)</translation>
    </message>
</context>
<context>
    <name>lw::TForm1</name>
    <message>
        <source>Die Einstellungen lassen sich nicht speichern. Ohne Speichern beenden?

Dann geht verloren, was in dieser Sitzung geändert wurde: die vergebenen Namen, neu gefundene Charaktere, die Orgsteuer, das Anarchy Online Verzeichnis und „Automatisch aktualisieren“.</source>
        <translation>The settings cannot be saved. Quit without saving?

What was changed in this session is then lost: the names given, newly found characters, the org tax, the Anarchy Online folder and “Refresh automatically”.</translation>
    </message>
    <message>
        <source>Sie haben noch kein Anarchy Online Verzeichnis ausgewählt, bitte holen Sie das nach</source>
        <translation>You have not chosen an Anarchy Online folder yet, please do so</translation>
    </message>
    <message>
        <source>Bitte wählen Sie das Anarchy Online Verzeichnis aus</source>
        <translation>Please choose the Anarchy Online folder</translation>
    </message>
    <message>
        <source>Sie haben kein Verzeichnis angegeben, bitte wählen sie über den Punkt Optionen ein Verzeichnis aus</source>
        <translation>You have not given a folder, please choose one under Options</translation>
    </message>
    <message>
        <source>Der Name dieses Verzeichnisses enthält einen Zeilenumbruch und kann nicht gespeichert werden, bitte wählen Sie ein anderes Verzeichnis aus</source>
        <translation>The name of this folder holds a line break and cannot be saved, please choose another folder</translation>
    </message>
    <message>
        <source>Es ist noch kein Anarchy Online-Verzeichnis festgelegt worden.</source>
        <translation>No Anarchy Online folder has been set yet.</translation>
    </message>
    <message>
        <source>%1 · Konto: %2 · Shoplog vorhanden</source>
        <translation>%1 · Account: %2 · shop log present</translation>
    </message>
    <message>
        <source>%1 · Konto: %2 · kein Shoplog</source>
        <translation>%1 · Account: %2 · no shop log</translation>
    </message>
    <message>
        <source>Keine Zeile enthält „%1“</source>
        <translation>No line contains “%1”</translation>
    </message>
    <message>
        <source>Einnahmen (gefiltert):</source>
        <translation>Income (filtered):</translation>
    </message>
    <message>
        <source>Einnahmen:</source>
        <translation>Income:</translation>
    </message>
    <message>
        <source>An die Org gehen (gefiltert):</source>
        <translation>To the org (filtered):</translation>
    </message>
    <message>
        <source>An die Org gehen:</source>
        <translation>To the org:</translation>
    </message>
    <message>
        <source>Gewinn (gefiltert):</source>
        <translation>Profit (filtered):</translation>
    </message>
    <message>
        <source>Gewinn:</source>
        <translation>Profit:</translation>
    </message>
    <message>
        <source>Verkäufe.csv</source>
        <translation>Sales.csv</translation>
    </message>
    <message>
        <source>Über Ledgerwick</source>
        <translation>About Ledgerwick</translation>
    </message>
    <message>
        <source>Der Verlauf wird nicht geführt: Optionen / Verlauf führen schaltet ihn ein.</source>
        <translation>The history is not kept: Options / Keep history turns it on.</translation>
    </message>
    <message>
        <source>Den Verlauf löschen? Alle darin gespeicherten Verkäufe und ihre Zeiten gehen verloren; die Shoplogs des Spiels bleiben, wie sie sind.</source>
        <translation>Clear the history? All sales stored in it and their times are lost; the game&apos;s shop logs stay as they are.</translation>
    </message>
    <message>
        <source>&amp;Datei</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>&amp;Exportieren…</source>
        <translation>&amp;Export…</translation>
    </message>
    <message>
        <source>&amp;Beenden</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>&amp;Optionen</source>
        <translation>&amp;Options</translation>
    </message>
    <message>
        <source>Anarchy Online &amp;Verzeichnis</source>
        <translation>Anarchy Online &amp;folder</translation>
    </message>
    <message>
        <source>&amp;Automatisch aktualisieren</source>
        <translation>&amp;Refresh automatically</translation>
    </message>
    <message>
        <source>Verlauf &amp;führen</source>
        <translation>&amp;Keep history</translation>
    </message>
    <message>
        <source>Verlauf &amp;löschen…</source>
        <translation>&amp;Clear history…</translation>
    </message>
    <message>
        <source>Bei Verkauf &amp;benachrichtigen</source>
        <translation>&amp;Notify on sales</translation>
    </message>
    <message>
        <source>Beim Minimieren in den &amp;Infobereich</source>
        <translation>Minimise to the system &amp;tray</translation>
    </message>
    <message>
        <source>&amp;Ansicht</source>
        <translation>&amp;View</translation>
    </message>
    <message>
        <source>&amp;Übersicht…</source>
        <translation>&amp;Overview…</translation>
    </message>
    <message>
        <source>&amp;Verlauf…</source>
        <translation>&amp;History…</translation>
    </message>
    <message>
        <source>&amp;Hilfe</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>&amp;Über Ledgerwick…</source>
        <translation>&amp;About Ledgerwick…</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Orgsteuer:</source>
        <translation>Org tax:</translation>
    </message>
    <message>
        <source>Charname:</source>
        <translation>Name:</translation>
    </message>
</context>
<context>
    <name>lw::TrayNotifier</name>
    <message>
        <source>Anzeigen</source>
        <translation>Show</translation>
    </message>
    <message>
        <source>Beenden</source>
        <translation>Exit</translation>
    </message>
</context>
</TS>
