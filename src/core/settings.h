#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/ini_file.h"
#include "core/roster.h"

namespace lw {

// The settings file's name; it lies beside the program's executable, or in the per-user folder
// when the executable's folder cannot be written (see settings_location.h).
inline constexpr std::string_view kSettingsFileName = "LedgerwickCfg.ini";

// The settings file's full path in the folder that holds it.
std::string settingsPath(std::string_view folder);

// A roster entry as a line of the settings file: CharDir, AccountDir and Name joined by ",",
// unquoted, so an unnamed character's line ends in the comma.
std::string charLine(const TCharacter& character);

// A character from its settings line: CharDir is the text before the first comma, AccountDir
// the text up to the second, Name all that follows the second (commas included). Missing
// fields are empty. nullopt when CharDir is empty: such a line holds no character.
std::optional<TCharacter> parseCharLine(std::string_view line);

// The readers below look their keys up in the document that a sequence read once
// (TIniFile::Read).

// The first-run flag: "Firstrun" of "ProgrammIntern", default true.
bool readFirstRun(const IniDocument& settings);

// The stored game directory: "Verzeichnis" of "AnarchyOnline", default empty.
std::string readGameDir(const IniDocument& settings);

// Writes the game directory to the file at once ("Verzeichnis" of "AnarchyOnline"), as
// TIniFile::Update does; returns the document as the file now holds it, for the reads that
// follow in the same sequence.
IniDocument writeGameDir(TIniFile& ini, std::string_view aoDir);

// Loads the saved roster: reads the count ("Chars" of "Charcount", default "0"), sets
// `charCount` to it, then reads the line of each section "Char1" .. "Char<count>" and keeps the
// entries that hold a character, so that `charCount` ends as the number kept and `characters`
// holds exactly those entries when any were read (a count of 0 or less reads no line and leaves
// `characters` as it was, with `charCount` 0). Throws Error for a count that is no integer,
// with `charCount` left 0.
void loadRoster(const IniDocument& settings, std::vector<TCharacter>& characters,
                std::int32_t& charCount);

// The stored tax rate: "OrgSteuer" of "AnarchyOnline", default "0", converted by strToInt.
// Throws Error when it is no integer.
std::int32_t readOrgTax(const IniDocument& settings);

// Where the main window lies when it is in its normal state (x and y of its client area on the
// desktop, its width and height), and whether it is maximised.
struct WindowPlace {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    bool maximised = false;
    bool operator==(const WindowPlace&) const = default;
};

// What the program keeps in its own section "Ledgerwick". A file written before a key existed
// reads as the default, and the close writes a key only once it holds something else, so a user
// who never uses a feature keeps the keys the file always had.
struct OwnSettings {
    // "Aktualisieren": whether the view follows the shop logs as the game writes them.
    bool liveRefresh = true;
    // "Verlauf": whether the sales history is kept.
    bool keepHistory = true;
    // "Benachrichtigen": whether new sales bring a desktop notification.
    bool notifySales = true;
    // "Infobereich": whether minimising hides the window into its icon in the system tray.
    bool trayOnMinimise = false;
    // "Sprache": whether the window speaks English ("English") rather than German ("Deutsch",
    // and any other value).
    bool english = false;
    // "Exportordner": the folder of the last export; empty until one was made.
    std::string exportFolder;
    // "Fenster" (x,y,width,height) and "Maximiert": the window's place; nullopt while it opens
    // where it first opened (a value that is not four integers, or a width or height below 1,
    // reads as nullopt).
    std::optional<WindowPlace> window;
    // "Auswahl": the list entry shown, as the CharDir of its character or "Alle"; empty: none.
    std::string shownEntry;
    bool operator==(const OwnSettings&) const = default;
};

// Reads the section "Ledgerwick" (see OwnSettings). Never throws: a value it cannot use reads
// as its default.
OwnSettings readOwnSettings(const IniDocument& settings);

// The close sequence's save. Sets its keys, in this order, in the file as it is now: "Firstrun"
// 0; the count; the line of each roster entry 0 .. charCount - 1 as "Chars" of "Char<N>";
// "Orgsteuer"; "Verzeichnis"; then the section "Ledgerwick": "Aktualisieren" when the file
// holds it already or `own.liveRefresh` is off; "Verlauf" likewise for `own.keepHistory`, and
// "Benachrichtigen" for `own.notifySales`; "Infobereich" when the file holds it already or
// `own.trayOnMinimise` is on; "Sprache" likewise for `own.english`;
// "Exportordner" and "Auswahl" when not empty; "Fenster" and "Maximiert" when `own.window` holds a
// place. So a file of a user who never used these keeps the keys it always had. Puts them on disk
// with one replace (TIniFile::Update), so the file holds all of them or, after a crash or an error,
// none. Throws Error "Unable to write to ..." when the file cannot be written or a value holds a
// line break; the file then stays as it was.
void saveSettings(TIniFile& ini, const std::vector<TCharacter>& characters, std::int32_t charCount,
                  std::int32_t orgTaxPercent, std::string_view aoDir, const OwnSettings& own = {});

}  // namespace lw
