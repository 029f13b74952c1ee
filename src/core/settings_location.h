#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace lw {

// An environment variable's value by name; nullopt when it is not set.
using Environment = std::function<std::optional<std::string>(const char* name)>;

// The environment of this process, in UTF-8 on Windows as well.
std::optional<std::string> processEnvironment(const char* name);

// The per-user folder for the settings file, without a separator at its end: on Windows
// "<APPDATA>\Ledgerwick"; elsewhere "<XDG_CONFIG_HOME>/Ledgerwick", with "<HOME>/.config" for
// XDG_CONFIG_HOME when that is unset, empty or a relative path. Empty when the variables it
// needs are unset or empty.
std::string userSettingsFolder(const Environment& env = processEnvironment);

// The name of the file that the Windows setup program puts beside the executable it installs.
// Its presence alone marks an installed program; its content is a note for a curious reader.
inline constexpr std::string_view kInstallMarkName = "ledgerwick.installed";

// Whether the folder of an executable holds the install mark as a file.
bool isInstalled(std::string_view exeFolder);

// The folder that holds the settings file, decided once at start for a program whose executable
// lies in `exeFolder`: that folder itself wherever a file can be created in it and no install
// mark lies there (the portable use, and where every settings file has been so far); otherwise
// `userFolder`, which is created when missing and, when it holds no settings file yet, gets a
// copy of the one beside the executable. An installed program so keeps its settings apart from
// the files that an update replaces and an uninstall removes, also in a folder of its user's.
// `exeFolder` also when `userFolder` is empty. Nothing fails here: a folder that cannot be made
// or written shows up as the error of the first write to the settings file; where the copy
// cannot be made there, the file beside the executable is the one used: read, its writes fail.
std::string settingsFolder(std::string_view exeFolder, std::string_view userFolder);

}  // namespace lw
