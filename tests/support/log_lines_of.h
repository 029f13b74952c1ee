#pragma once

#include <string>
#include <vector>

#include "core/log_lines.h"

namespace lw::test {

// The lines as strings, in order, for comparing them whole.
inline std::vector<std::string> linesOf(const LogLines& lines) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        out.emplace_back(lines[i]);
    }
    return out;
}

}  // namespace lw::test
