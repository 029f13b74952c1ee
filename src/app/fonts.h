#pragma once

#include <QFont>

namespace lw {

// Makes Tahoma known to the program where the system has it outside the folders the font
// configuration scans (the Wine package's copy).
void registerTahoma();

// The program's font: Tahoma 8 pt, 11 pixels at 96 dpi, the classic Windows dialog font.
QFont programFont();

// The height of a row of text in `font` as the font's own metrics give it and as a Windows
// text box spaces its rows: the rounded Windows ascent plus the rounded Windows descent. Qt
// follows the typographic metrics where a font asks for them (Tahoma does), which puts rows
// closer than the font's design; without those metrics, Qt's line height.
int fontRowHeight(const QFont& font);

}  // namespace lw
