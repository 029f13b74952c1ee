/*
 * Maps the program's settings onto an INI document. The readers take values from a document that
 * was read once and use defaults for missing keys. The close writes everything back in one Update
 * of the file. The roster is kept as a count plus one "Char<N>" section per character, each
 * holding a comma-joined line that charLine writes and parseCharLine reads. Keys of the program's
 * own section are written only when they differ from their default or the file already holds them.
 * A window place round-trips through a text of four integers.
 */
#include "core/settings.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <utility>

#include "core/ascii_case.h"
#include "core/int_conversion.h"
#include "core/path.h"

namespace lw {
namespace {

constexpr std::string_view kInternal = "ProgrammIntern";
constexpr std::string_view kFirstRun = "Firstrun";
constexpr std::string_view kGame = "AnarchyOnline";
constexpr std::string_view kGameDir = "Verzeichnis";
// One key: names match without regard to case, the two spellings are kept as they always were.
constexpr std::string_view kOrgTaxRead = "OrgSteuer";
constexpr std::string_view kOrgTaxWritten = "Orgsteuer";
constexpr std::string_view kCount = "Charcount";
constexpr std::string_view kChars = "Chars";  // the count in kCount, the line in "Char<N>"
constexpr std::string_view kOwn = "Ledgerwick";
constexpr std::string_view kLiveRefresh = "Aktualisieren";
constexpr std::string_view kKeepHistory = "Verlauf";
constexpr std::string_view kNotifySales = "Benachrichtigen";
constexpr std::string_view kTrayOnMinimise = "Infobereich";
constexpr std::string_view kLanguage = "Sprache";
constexpr std::string_view kGerman = "Deutsch";
constexpr std::string_view kEnglish = "English";
constexpr std::string_view kExportFolder = "Exportordner";
constexpr std::string_view kWindow = "Fenster";
constexpr std::string_view kMaximised = "Maximiert";
constexpr std::string_view kShownEntry = "Auswahl";

// For example, 3 gives "Char3", with no padding, matching charSectionNumbers, which rejects
// leading zeros.
std::string charSection(std::int32_t n) {
    return "Char" + std::to_string(n);
}

// The numbers N from 1 to `last` of the sections "Char<N>" that the file holds, in increasing
// order. A section that is not there holds no line, so the roster is read from these alone and
// a damaged count of two billion costs no more than the sections themselves.
std::vector<std::int32_t> charSectionNumbers(const IniDocument& settings, std::int32_t last) {
    std::vector<std::int32_t> numbers;
    constexpr std::string_view kPrefix = "Char";
    for (const std::string& name : settings.sections()) {
        // For a name shorter than the prefix, the min keeps substr in range and leaves digits
        // empty.
        const std::string_view digits =
            std::string_view(name).substr(std::min(kPrefix.size(), name.size()));
        // "Char01" is no "Char1": a leading zero names another section.
        if (!equalsIgnoreAsciiCase(std::string_view(name).substr(0, kPrefix.size()), kPrefix) ||
            digits.starts_with('0')) {
            continue;
        }
        // Numbers above the stored count are dropped. A count of 3 with sections Char1, Char2 and
        // Char5 yields {1, 2}.
        if (const auto n = digitsValue(digits); n && *n <= last) {
            numbers.push_back(*n);
        }
    }
    // Sorting and unique keep each number once, in order, even when two section names give the
    // same number.
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    return numbers;
}

// A window's place from "x,y,width,height"; nullopt for anything else, or a size below 1.
std::optional<WindowPlace> parseWindowPlace(std::string_view text) {
    WindowPlace place;
    std::int32_t* const fields[] = {&place.x, &place.y, &place.width, &place.height};
    for (std::size_t i = 0; i < std::size(fields); ++i) {
        const std::size_t comma = text.find(',');
        // The first three fields must end at a comma and the last must not. "1,2,3" fails at the
        // third field, and "1,2,3,4,5" fails at the fourth.
        if ((comma == std::string_view::npos) != (i + 1 == std::size(fields))) {
            return std::nullopt;
        }
        const auto value = tryStrToInt(text.substr(0, comma));
        if (!value) {
            return std::nullopt;
        }
        *fields[i] = *value;
        // Skips past the comma to the next field; after the last field the text is emptied.
        text.remove_prefix(comma == std::string_view::npos ? text.size() : comma + 1);
    }
    // Only the size is checked: x and y may be any integer, negative included.
    if (place.width < 1 || place.height < 1) {
        return std::nullopt;
    }
    return place;
}

// The inverse of parseWindowPlace, for example "10,20,800,600". maximised is stored under its own
// key.
std::string windowPlaceText(const WindowPlace& place) {
    return std::to_string(place.x) + "," + std::to_string(place.y) + "," +
           std::to_string(place.width) + "," + std::to_string(place.height);
}

// The close sequence's keys, in their order.
void writeSettings(IniDocument& settings, const std::vector<TCharacter>& characters,
                   std::int32_t charCount, std::int32_t orgTaxPercent, std::string_view aoDir,
                   const OwnSettings& own) {
    // Written as false on every save, so only a file that was never saved reads as a first run,
    // whose default is true.
    settings.writeBool(kInternal, kFirstRun, false);
    settings.write(kCount, kChars, std::to_string(charCount));
    // at() throws std::out_of_range when charCount exceeds the vector's size. Sections above a
    // smaller new count stay in the file, but loadRoster ignores them because it reads only
    // numbers up to the count.
    for (std::int32_t n = 1; n <= charCount; ++n) {
        settings.write(charSection(n), kChars, charLine(characters.at(n - 1)));
    }
    settings.write(kGame, kOrgTaxWritten, std::to_string(orgTaxPercent));
    settings.write(kGame, kGameDir, aoDir);
    // Written when it differs from its default of true, or when the key exists, so that a return
    // to true is stored as well.
    if (!own.liveRefresh || settings.read(kOwn, kLiveRefresh)) {
        settings.writeBool(kOwn, kLiveRefresh, own.liveRefresh);
    }
    if (!own.keepHistory || settings.read(kOwn, kKeepHistory)) {
        settings.writeBool(kOwn, kKeepHistory, own.keepHistory);
    }
    if (!own.notifySales || settings.read(kOwn, kNotifySales)) {
        settings.writeBool(kOwn, kNotifySales, own.notifySales);
    }
    // The default here is false, so the test is reversed compared with the three keys above.
    if (own.trayOnMinimise || settings.read(kOwn, kTrayOnMinimise)) {
        settings.writeBool(kOwn, kTrayOnMinimise, own.trayOnMinimise);
    }
    // Written as "English" when on; "Deutsch" is written only when the key already exists.
    if (own.english || settings.read(kOwn, kLanguage)) {
        settings.write(kOwn, kLanguage, own.english ? kEnglish : kGerman);
    }
    // An empty folder is never written, so a value already in the file stays as it is.
    if (!own.exportFolder.empty()) {
        settings.write(kOwn, kExportFolder, own.exportFolder);
    }
    // Without a place, both "Fenster" and "Maximiert" keep whatever the file holds.
    if (own.window) {
        settings.write(kOwn, kWindow, windowPlaceText(*own.window));
        settings.writeBool(kOwn, kMaximised, own.window->maximised);
    }
    if (!own.shownEntry.empty()) {
        settings.write(kOwn, kShownEntry, own.shownEntry);
    }
}

}  // namespace

std::string settingsPath(std::string_view folder) {
    std::string path(folder);
    if (!path.ends_with(kSep)) {
        path += kSep;
    }
    return path.append(kSettingsFileName);
}

std::string charLine(const TCharacter& character) {
    return character.CharDir + "," + character.AccountDir + "," + character.Name;
}

std::optional<TCharacter> parseCharLine(std::string_view line) {
    TCharacter character;
    const std::size_t first = line.find(',');
    character.CharDir = line.substr(0, first);
    if (first != std::string_view::npos) {
        const std::size_t second = line.find(',', first + 1);
        // Without a second comma, second is npos and the length reaches past the end, so substr
        // takes the rest: "a,b" gives AccountDir "b".
        character.AccountDir = line.substr(first + 1, second - (first + 1));
        if (second != std::string_view::npos) {
            // The name is written unescaped, so every comma after the second is its own.
            character.Name = line.substr(second + 1);
        }
    }
    // Checked after parsing, so a line such as ",acc,name" yields nullopt.
    if (character.CharDir.empty()) {
        return std::nullopt;
    }
    return character;
}

bool readFirstRun(const IniDocument& settings) {
    return settings.readBool(kInternal, kFirstRun, true);
}

std::string readGameDir(const IniDocument& settings) {
    return settings.readString(kGame, kGameDir, "");
}

IniDocument writeGameDir(TIniFile& ini, std::string_view aoDir) {
    return ini.WriteString(kGame, kGameDir, aoDir);
}

void loadRoster(const IniDocument& settings, std::vector<TCharacter>& characters,
                std::int32_t& charCount) {
    charCount = 0;
    // strToInt throws on a value that is not an integer, after charCount has already been set to
    // 0.
    const std::int32_t stored = strToInt(settings.readString(kCount, kChars, "0"));
    if (stored <= 0) {
        return;
    }
    std::vector<TCharacter> kept;
    // Missing sections and lines without a character are skipped, so gaps close up: Char1 and
    // Char3 give two entries.
    for (const std::int32_t n : charSectionNumbers(settings, stored)) {
        if (auto character = parseCharLine(settings.readString(charSection(n), kChars, ""))) {
            kept.push_back(std::move(*character));
        }
    }
    // Once the count is positive, characters is replaced even when no line held a character, which
    // leaves it empty.
    characters = std::move(kept);
    charCount = static_cast<std::int32_t>(characters.size());
}

OwnSettings readOwnSettings(const IniDocument& settings) {
    OwnSettings own;
    own.liveRefresh = settings.readBool(kOwn, kLiveRefresh, true);
    own.keepHistory = settings.readBool(kOwn, kKeepHistory, true);
    own.notifySales = settings.readBool(kOwn, kNotifySales, true);
    own.trayOnMinimise = settings.readBool(kOwn, kTrayOnMinimise, false);
    // Any value other than "English" in any case, a missing key included, reads as German.
    own.english = equalsIgnoreAsciiCase(settings.readString(kOwn, kLanguage, ""), kEnglish);
    own.exportFolder = settings.readString(kOwn, kExportFolder, "");
    own.window = parseWindowPlace(settings.readString(kOwn, kWindow, ""));
    if (own.window) {
        // Maximiert is read only along with a valid place; without one it is ignored.
        own.window->maximised = settings.readBool(kOwn, kMaximised, false);
    }
    own.shownEntry = settings.readString(kOwn, kShownEntry, "");
    return own;
}

std::int32_t readOrgTax(const IniDocument& settings) {
    return strToInt(settings.readString(kGame, kOrgTaxRead, "0"));
}

void saveSettings(TIniFile& ini, const std::vector<TCharacter>& characters, std::int32_t charCount,
                  std::int32_t orgTaxPercent, std::string_view aoDir, const OwnSettings& own) {
    // Update hands the callback the document as the file holds it now, so keys this save does not
    // set survive.
    ini.Update([&](IniDocument& settings) {
        writeSettings(settings, characters, charCount, orgTaxPercent, aoDir, own);
    });
}

}  // namespace lw
