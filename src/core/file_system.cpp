#include "core/file_system.h"

#include <string>

namespace lw {

Error cannotOpenFile(std::string_view path, std::string_view reason) {
    return Error("Cannot open file \"" + std::string(path) + "\". " + std::string(reason));
}

}  // namespace lw
