/*
 * Turns a disk path into text that QFileSystemWatcher can watch: the path's own text where it has
 * one, else on Linux a /proc/self/fd name for a descriptor opened for it. WatchPath owns that
 * descriptor: a move hands it over and leaves -1 behind, and the destructor closes it.
 */
#include "app/watch_path.h"

#include <utility>

#include "core/path.h"
#include "core/text_encoding.h"

#ifdef __linux__
#include <fcntl.h>
#include <unistd.h>
#endif

namespace lw {

std::optional<QString> watchText(std::string_view diskPath) {
#ifdef _WIN32
    return QString::fromStdU16String(widePath(diskPath));
#else
    if (!isValidUtf8(diskPath)) {
        return std::nullopt;
    }
    return QString::fromUtf8(diskPath.data(), static_cast<qsizetype>(diskPath.size()));
#endif
}

WatchPath::WatchPath(const std::string& diskPath) {
    if (const std::optional<QString> text = watchText(diskPath)) {
        text_ = *text;
        return;
    }
#ifdef __linux__
    // O_PATH only names the file and does not open it for reading. On failure the descriptor stays
    // negative and the text stays empty.
    descriptor_ = ::open(diskPath.c_str(), O_PATH | O_CLOEXEC);
    if (descriptor_ >= 0) {
        text_ = QStringLiteral("/proc/self/fd/%1").arg(descriptor_);
    }
#endif
}

WatchPath::WatchPath(WatchPath&& other) noexcept
    : text_(std::move(other.text_)), descriptor_(std::exchange(other.descriptor_, -1)) {}

WatchPath& WatchPath::operator=(WatchPath&& other) noexcept {
    if (this != &other) {
        // The old state moves into a local, whose destructor closes the old descriptor.
        WatchPath gone(std::move(*this));
        text_ = std::move(other.text_);
        descriptor_ = std::exchange(other.descriptor_, -1);
    }
    return *this;
}

WatchPath::~WatchPath() {
#ifdef __linux__
    if (descriptor_ >= 0) {
        ::close(descriptor_);
    }
#endif
}

void WatchPath::settle() {
#ifdef __linux__
    if (descriptor_ < 0) {
        return;
    }
    // If /dev/null cannot be opened, the descriptor keeps holding the file. dup3 swaps in
    // /dev/null while keeping the number.
    const int null = ::open("/dev/null", O_PATH | O_CLOEXEC);
    if (null >= 0) {
        ::dup3(null, descriptor_, O_CLOEXEC);
        ::close(null);
    }
#endif
}

}  // namespace lw
