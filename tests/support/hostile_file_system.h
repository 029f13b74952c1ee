#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "support/file_system_bases.h"

namespace lw::test {

// The machine's file system with logs that turn hostile, each named by a part of its path (an
// empty part names none): one that reads without end whatever size it tells, one that tells a
// size far bigger than the memory free, one that lies on a pseudo file system. The memory free
// can be set; otherwise it is the machine's.
class HostileFileSystem : public ForwardingFileSystem {
  public:
    std::string endless;
    std::uint64_t endlessSize = 0;           // the size the endless file tells
    mutable std::uint64_t endlessGiven = 0;  // the bytes it gave its last reader
    std::string huge;
    std::uint64_t hugeSize = std::uint64_t{30} << 30;
    std::string pseudo;
    std::optional<std::uint64_t> memory;

    bool onPseudoFileSystem(std::string_view path) const override {
        return names(path, pseudo) || base().onPseudoFileSystem(path);
    }
    std::optional<std::uint64_t> availableMemory() const override {
        return memory ? memory : base().availableMemory();
    }
    std::optional<std::uint64_t> fileSize(std::string_view path) const override {
        const auto stamp = fileStamp(path);
        return stamp ? std::optional(stamp->size) : std::nullopt;
    }
    std::optional<FileStamp> fileStamp(std::string_view path) const override {
        auto stamp = base().fileStamp(path);
        if (stamp && names(path, huge)) {
            stamp->size = hugeSize;
        } else if (stamp && names(path, endless)) {
            stamp->size = endlessSize;
        }
        return stamp;
    }
    std::size_t readFileInto(std::string_view path, ReadBuffer& into) const override {
        if (!names(path, endless)) {
            return FileSystem::readFileInto(path, into);
        }
        // Sales, one after the other, for as long as the reader takes them.
        constexpr std::string_view kLine = "sold 1\n";
        std::size_t filled = 0;
        std::span<char> room = into.room(0, static_cast<std::size_t>(endlessSize));
        for (;;) {
            if (room.empty()) {
                room = into.room(filled, 4096);
            }
            const std::size_t n = std::min<std::size_t>(room.size(), 4096);
            for (std::size_t i = 0; i < n; ++i) {
                room[i] = kLine[(filled + i) % kLine.size()];
            }
            filled += n;
            endlessGiven = filled;
            room = room.subspan(n);
        }
    }

  private:
    static bool names(std::string_view path, std::string_view part) {
        return !part.empty() && path.find(part) != std::string_view::npos;
    }
};

}  // namespace lw::test
