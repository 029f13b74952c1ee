#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/file_system.h"
#include "core/find_files.h"
#include "core/roster.h"
#include "game_manifest.h"

namespace lw::bench {

// Throws std::runtime_error naming `what` when a result is not the one the manifest expects.
inline void expect(std::int64_t got, std::int64_t want, const std::string& what) {
    if (got != want) {
        throw std::runtime_error(what + ": " + std::to_string(got) + ", expected " +
                                 std::to_string(want));
    }
}

// The paths of every shop log below the game folder's Prefs, in search order, searched once.
inline const std::vector<std::string>& shopLogPaths(const GameManifest& game) {
    static const std::vector<std::string> paths = [&] {
        std::vector<std::string> found;
        FindFiles(shopLogSearchPath(game.aoDir), found, platformFileSystem());
        return found;
    }();
    return paths;
}

}  // namespace lw::bench
