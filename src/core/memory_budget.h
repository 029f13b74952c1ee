#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/file_system.h"

namespace lw {

// The memory that reading a shop log of `bytes` bytes may take: twice its bytes (its text, and
// as much again for what the program holds beside it while it reads and shows it) and 100 MB for
// the rest of the program.
std::uint64_t memoryToRead(std::uint64_t bytes);

// What reading shop logs may take of the machine's memory: what it had free when the reading
// began (FileSystem::availableMemory), less the bytes of the logs read since. A log fits when
// memoryToRead(its bytes) is no more than what is left; one that does not is left unread, so
// that a log bigger than the memory neither takes the machine's memory nor ends the program.
// A file system that cannot tell its memory sets no bound.
class MemoryBudget {
  public:
    explicit MemoryBudget(const FileSystem& fs) : left_(fs.availableMemory()) {}

    // Whether a log of `bytes` bytes fits what is left.
    bool fits(std::uint64_t bytes) const { return !left_ || memoryToRead(bytes) <= *left_; }

    // Whether a log of `bytes` bytes fits what is left; when it does, its bytes are taken.
    bool take(std::uint64_t bytes);

    // What is left, in bytes; nullopt when there is no bound.
    std::optional<std::uint64_t> left() const { return left_; }

  private:
    std::optional<std::uint64_t> left_;
};

// A size as the program shows it, in the language of textLookup: "1 Byte", "900 Bytes",
// "12,3 KiB", "30,0 GiB" in German (binary units, one decimal after a comma).
std::string sizeText(std::uint64_t bytes);

// Why a shop log was left unread, in the language of textLookup (UTF-8); in German: "Das Shoplog
// "<path>" (<size>) ist zu groß für den freien Arbeitsspeicher: Es bräuchte <memoryToRead>, frei
// sind <free>. Es wird nicht gelesen.", the sizes as sizeText gives them; without the part after
// the colon when the memory free is not known (the memory ran out while it was read).
std::string tooBigText(std::string_view path, std::uint64_t bytes,
                       std::optional<std::uint64_t> free);

}  // namespace lw
