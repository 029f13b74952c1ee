#include "core/settings_location.h"

#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/file_system.h"
#include "core/path.h"
#include "core/settings.h"

namespace lw {
namespace {

constexpr std::string_view kFolderName = "Ledgerwick";

// `name` inside the folder `base`, with one separator between them whatever `base` ends in.
std::string inFolder(std::string base, std::string_view name) {
    while (!base.empty() && (base.back() == kSep || base.back() == '/')) {
        base.pop_back();
    }
    return base.append(1, kSep).append(name);
}

// The variable's value; empty when it is not set.
std::string valueOf(const Environment& env, const char* name) {
    return env(name).value_or(std::string());
}

}  // namespace

std::optional<std::string> processEnvironment(const char* name) {
#ifdef _WIN32
    // The wide variable: a user name outside the ANSI code page is in APPDATA.
    const std::wstring wideName(name, name + std::char_traits<char>::length(name));
    const wchar_t* value = _wgetenv(wideName.c_str());
    if (value == nullptr) {
        return std::nullopt;
    }
    const std::u8string utf8 = std::filesystem::path(value).u8string();
    return std::string(utf8.begin(), utf8.end());
#else
    const char* value = std::getenv(name);
    if (value == nullptr) {
        return std::nullopt;
    }
    return std::string(value);
#endif
}

std::string userSettingsFolder(const Environment& env) {
#ifdef _WIN32
    const std::string base = valueOf(env, "APPDATA");
#else
    // Relative paths in these variables are invalid by the XDG rules and are ignored.
    std::string base = valueOf(env, "XDG_CONFIG_HOME");
    if (!base.starts_with('/')) {
        const std::string home = valueOf(env, "HOME");
        base = home.empty() ? std::string() : inFolder(home, ".config");
    }
#endif
    return base.empty() ? std::string() : inFolder(base, kFolderName);
}

bool isInstalled(std::string_view exeFolder) {
    return platformFileSystem()
        .fileSize(inFolder(std::string(exeFolder), kInstallMarkName))
        .has_value();
}

std::string settingsFolder(std::string_view exeFolder, std::string_view userFolder) {
    if (userFolder.empty() || (!isInstalled(exeFolder) && canCreateFileIn(exeFolder))) {
        return std::string(exeFolder);
    }
    const FileSystem& fs = platformFileSystem();
    makeFolders(userFolder);
    const std::string userFile = settingsPath(userFolder);
    if (!fs.resolve(userFile)) {
        if (const auto bytes = fs.tryReadFile(settingsPath(exeFolder))) {
            // A per-user folder that cannot take the copy must not turn the user's settings
            // into a first start: they are read where they are, and a close says it cannot
            // write them.
            if (!fs.replaceFile(userFile, *bytes)) {
                return std::string(exeFolder);
            }
        }
    }
    return std::string(userFolder);
}

}  // namespace lw
