#pragma once

#include <cstddef>
#include <string_view>

#include <QString>

#include "core/log_lines.h"

namespace lw {

// The text of `lines` from `from` up to `to` (from before to), decoded as UTF-8 where it came
// from UTF-8 text, else as Windows-1252, the lines joined by "\n". Each stretch of one file is
// decoded in one go, so a million lines cost one pass over their bytes.
QString textBetween(const LogLines& lines, LinePlace from, LinePlace to);

// How many of the first bytes of `bytes` decode to its first `units` UTF-16 units: UTF-8 when
// `utf8`, else Windows-1252 (one unit per byte). `units` lies on a character's boundary.
std::size_t bytesOfUnits(std::string_view bytes, bool utf8, qsizetype units);

}  // namespace lw
