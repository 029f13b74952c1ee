/*
 * Turns the game's backslash paths into the platform's form and into UTF-16 text, and finds
 * folders by cutting a path at its last separator.
 */
#include "core/path.h"

#include <algorithm>

#include "core/text_encoding.h"

namespace lw {

std::string nativePath(std::string_view windowsPath) {
    std::string path(windowsPath);
    std::replace(path.begin(), path.end(), '\\', kSep);
    return path;
}

std::u16string widePath(std::string_view path) {
    const std::string units = utf8ToUtf16(asUtf8(path), ByteOrder::kLittleEndian);
    std::u16string text(units.size() / 2, u'\0');
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The bytes come in little-endian order, so each pair gives one code unit with its low
        // byte first: the bytes 0x41 0x00 give u'A'.
        text[i] = static_cast<char16_t>(static_cast<unsigned char>(units[2 * i]) |
                                        static_cast<unsigned char>(units[2 * i + 1]) << 8);
    }
    return text;
}

std::string pickedFileDirectory(std::string_view pickedFile, char sep) {
    const auto last = pickedFile.rfind(sep);
    if (last == std::string_view::npos) {
        return std::string(1, sep);
    }
    // "X:\" is a drive's top folder: its separator belongs to the folder, so the appended one
    // makes two.
    const char drive = pickedFile[0];
    // last == 2 means the separator is the third character, as in "D:\". pickedFile[0] was read
    // only after rfind found a separator, so the view is not empty.
    const bool driveTop = last == 2 && pickedFile[1] == ':' &&
                          ((drive >= 'A' && drive <= 'Z') || (drive >= 'a' && drive <= 'z'));
    std::string dir(pickedFile.substr(0, driveTop ? last + 1 : last));
    dir += sep;
    return dir;
}

bool isTopFolder(std::string_view folder) {
    // On POSIX, parentFolder("/x") gives the empty part before the leading separator, and that
    // counts as the top.
    return folder.empty() || (folder.size() == 2 && folder[1] == ':');
}

std::string parentFolder(std::string_view path) {
    const std::size_t sep = path.rfind(kSep);
    // With no separator the result is empty, for example "name" gives "".
    return std::string(path.substr(0, sep == std::string_view::npos ? 0 : sep));
}

}  // namespace lw
