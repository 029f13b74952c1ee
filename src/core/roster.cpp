#include "core/roster.h"

#include <algorithm>
#include <unordered_set>

#include "core/ini_document.h"
#include "core/path.h"

namespace lw {
namespace {

// The one spelling of each name the program puts below the game folder. On a file system that
// tells case apart, a folder may hold both "Prefs" and "prefs"; the file-system layer leads a
// path to the entry spelled as asked, so one spelling makes the search, the folder test and a
// character's log path reach the same folder. "Prefs" is how the game itself writes it.
constexpr std::string_view kPrefsFolder = "Prefs\\";
constexpr std::string_view kPrefsFile = "prefs.xml";
constexpr std::string_view kShopLogFile = "Playershoplog.html";

std::string prefsFolder(std::string_view aoDir) {
    return std::string(aoDir) + nativePath(kPrefsFolder);
}

}  // namespace

std::string shopLogPath(std::string_view aoDir, const TCharacter& character) {
    std::string path = prefsFolder(aoDir);
    path += character.AccountDir;
    path += kSep;
    path += character.CharDir;
    path += kSep;
    path += kShopLogFile;
    return path;
}

std::string prefsSearchPath(std::string_view aoDir) {
    return prefsFolder(aoDir) + std::string(kPrefsFile);
}

std::string shopLogSearchPath(std::string_view aoDir) {
    return prefsFolder(aoDir) + std::string(kShopLogFile);
}

std::vector<TCharacter> getallchars(const FileSystem& fs, std::string_view aoDir,
                                    const std::vector<std::string>& paths,
                                    const std::function<void()>& onPath) {
    // aoDir is used only before the first onPath, which may let a handler change it.
    const std::string prefix = prefsFolder(aoDir);
    // Names resolve component by component, so resolving the Prefs folder once gives what
    // resolving it within every character's path would, at a fraction of the cost.
    const auto diskPrefs = fs.resolve(prefix);

    std::vector<TCharacter> entries;
    std::string characterFolder;
    for (const std::string& path : paths) {
        if (onPath) {
            onPath();
        }
        if (!diskPrefs || !path.starts_with(prefix)) {
            continue;
        }
        const std::string_view below = std::string_view(path).substr(prefix.size());
        const auto accountEnd = below.find(kSep);
        if (accountEnd == std::string_view::npos) {
            continue;
        }
        const std::string_view account = below.substr(0, accountEnd);
        std::string_view character = below.substr(accountEnd + 1);
        character = character.substr(0, character.find(kSep));
        // A folder name with a line break could never be stored in the settings file.
        if (character == "Char0" || holdsLineBreak(account) || holdsLineBreak(character)) {
            continue;
        }
        // A prefs.xml lying directly in an account folder has the file as its second component.
        characterFolder = *diskPrefs;
        characterFolder += account;
        characterFolder += kSep;
        characterFolder += character;
        if (!fs.isDirectory(characterFolder)) {
            continue;
        }
        entries.push_back({{}, std::string(character), std::string(account)});
    }
    return entries;
}

void mergeNewChars(std::vector<TCharacter>& characters, std::int32_t& charCount,
                   const std::vector<TCharacter>& scanned) {
    std::int32_t count = std::max(charCount, std::int32_t{0});
    const auto known = static_cast<std::size_t>(std::min<std::int64_t>(count, characters.size()));
    std::unordered_set<std::string> charDirs;
    for (std::size_t i = 0; i < known; ++i) {
        charDirs.insert(characters[i].CharDir);
    }
    for (const TCharacter& entry : scanned) {
        if (!charDirs.insert(entry.CharDir).second) {
            continue;
        }
        ++count;
        characters.resize(static_cast<std::size_t>(count));
        characters.back() = {{}, entry.CharDir, entry.AccountDir};
        charCount = count;
    }
}

}  // namespace lw
