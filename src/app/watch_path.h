#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <QString>

namespace lw {

// The text by which QFileSystemWatcher finds a path on disk, read by the rule the file-system
// layer opens paths by: on Windows the path's UTF-16 text (widePath: UTF-8, else
// Windows-1252); elsewhere its bytes as they are, which Qt takes as UTF-8. nullopt where Qt has
// no text for the path: bytes that are not UTF-8, on a system whose names are bytes.
std::optional<QString> watchText(std::string_view diskPath);

// A path on disk as the watcher is to name it: watchText, or, on Linux, for a path that has no
// text, a descriptor opened for it and named /proc/self/fd/N, through which the system watches
// the file or folder itself. Once the watch is made (settle), the descriptor stands for
// /dev/null instead, so that it keeps its number, and so the name, without keeping the file
// alive: a file removed or replaced drops out of the watch as any other does. The descriptor is
// closed when the WatchPath goes.
class WatchPath {
  public:
    explicit WatchPath(const std::string& diskPath);
    WatchPath(WatchPath&& other) noexcept;
    WatchPath& operator=(WatchPath&& other) noexcept;
    WatchPath(const WatchPath&) = delete;
    WatchPath& operator=(const WatchPath&) = delete;
    ~WatchPath();

    // The text to watch; empty when the path cannot be watched (it is not there).
    const QString& text() const { return text_; }

    // The watch of text() is made (or failed): the descriptor lets go of the file.
    void settle();

  private:
    QString text_;
    int descriptor_ = -1;
};

}  // namespace lw
