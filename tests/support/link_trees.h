#pragma once

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

namespace lw::test {

// A ladder of `rungs` + 1 nested folders below `top`: rung i is "r<i>" (two digits) inside rung
// i - 1 and holds an empty "prefs.xml" and the links "s1" and "s2" to rungs i + 1 and i + 2.
// The links join without a loop, yet the number of paths to a rung grows like the Fibonacci
// numbers. Returns the rungs' folders, top down: the order in which a search that lists "r…"
// before "s…" and follows each real folder once reaches them. Not for Windows, where links to
// folders need a privilege.
inline std::vector<std::filesystem::path> makeLinkLadder(const std::filesystem::path& top,
                                                         int rungs) {
    std::vector<std::filesystem::path> ladder;
    std::filesystem::path rung = top;
    for (int i = 0; i <= rungs; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "r%02d", i);
        rung /= name;
        std::filesystem::create_directories(rung);
        std::ofstream(rung / "prefs.xml").flush();
        ladder.push_back(rung);
    }
    for (std::size_t i = 0; i < ladder.size(); ++i) {
        if (i + 1 < ladder.size()) {
            std::filesystem::create_directory_symlink(ladder[i + 1], ladder[i] / "s1");
        }
        if (i + 2 < ladder.size()) {
            std::filesystem::create_directory_symlink(ladder[i + 2], ladder[i] / "s2");
        }
    }
    return ladder;
}

}  // namespace lw::test
