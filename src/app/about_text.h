#pragma once

#include <QString>

namespace lw {

// The text of the about box, as rich text: the program's name and version (the CMake project
// version), what it does, its licence and the libraries it is built with.
QString aboutText();

}  // namespace lw
