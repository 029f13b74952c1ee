#pragma once

#include <string>
#include <string_view>

namespace lw {

// The platform's path separator. Every path the program builds uses it where the game's
// Windows paths have a backslash; this is the only place that knows the difference.
#ifdef _WIN32
inline constexpr char kSep = '\\';
#else
inline constexpr char kSep = '/';
#endif

// A path written with backslashes, as the game's layout names it, in the platform's form:
// every backslash becomes kSep (nothing changes on Windows).
std::string nativePath(std::string_view windowsPath);

// The path as text in UTF-16, as the system's wide calls on Windows take it: its bytes read as
// UTF-8 where they are valid UTF-8, else as Windows-1252, the encoding of a game folder that an
// older Windows program stored (asUtf8). The Windows file system opens every path by it, and
// the file watcher names paths by it there.
std::u16string widePath(std::string_view path);

// The folder that holds the file or folder at `path`: the path up to its last kSep, without
// it; empty when it has none.
std::string parentFolder(std::string_view path);

// Whether a folder, as parentFolder gives folders, is the top of a drive or of the file
// system, which has no folder above it: empty (the root, on POSIX) or a drive ("C:").
bool isTopFolder(std::string_view folder);

// The game directory for a picked file: the path up to its last separator `sep`, without it,
// then one `sep` appended. Only where that separator follows a drive's colon directly does it
// stay: "C:\Games\AO\Anarchy.exe" gives "C:\Games\AO\", "D:\Anarchy.exe" gives "D:\\"
// and "/Anarchy.exe" gives "/". A path without a separator gives `sep` alone.
std::string pickedFileDirectory(std::string_view pickedFile, char sep = kSep);

}  // namespace lw
