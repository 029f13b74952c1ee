#pragma once

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "support/file_system_bases.h"

namespace lw::test {

// A file system of one file, `bytes` at any path, whose reads come in pieces of at most
// `piece` bytes each, as a slow disk or a file being written gives them: every piece is
// written into its own room.
class PieceFileSystem : public EmptyFileSystem {
  public:
    PieceFileSystem(std::string bytes, std::size_t piece)
        : bytes_(std::move(bytes)), piece_(piece) {}

    std::string readFile(std::string_view) const override { return bytes_; }

    std::size_t readFileInto(std::string_view, ReadBuffer& into) const override {
        std::size_t filled = 0;
        while (filled < bytes_.size()) {
            const std::span<char> room = into.room(filled, bytes_.size() - filled);
            const std::size_t n = std::min({room.size(), piece_, bytes_.size() - filled});
            std::memcpy(room.data(), bytes_.data() + filled, n);
            filled += n;
        }
        return filled;
    }

  private:
    std::string bytes_;
    std::size_t piece_;
};

}  // namespace lw::test
