// Makes the huge shop logs that a player's years of trading, or a damaged file, can leave: one
// account "Big" with five characters, each with its prefs.xml and one log, and a manifest of
// their sizes, lines and credits (big-manifest.txt). Same arguments, same bytes.
//   Huge    sale lines as the game writes them, up to the given size (1 GiB by default)
//   Breaks  line breaks only (LF), every byte a line (256 MiB)
//   Long    one line of sales run together, without a break until its end (30 MiB)
//   Repeated  one line of one short word over and over, "abc abc abc ..." (30 MiB): where a
//           text that nearly matches it is searched for, a naive search compares it anew at
//           every word
//   Small   a few sale lines, to click on after a huge log
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>

#include "game_manifest.h"
#include "sale_lines.h"

namespace fs = std::filesystem;

namespace {

constexpr std::int64_t kMiB = std::int64_t{1} << 20;
constexpr std::size_t kChunk = 4 << 20;  // bytes written at a time

struct Options {
    fs::path out;
    std::int64_t hugeBytes = 1024 * kMiB;
    std::int64_t breaksBytes = 256 * kMiB;
    std::int64_t longBytes = 30 * kMiB;
};

constexpr std::string_view kUsage =
    "usage: make_big_logs OUT [--huge-mib N] [--breaks-mib N] [--long-mib N]\n"
    "Makes OUT/AnarchyOnline/Prefs/Big/{Huge,Breaks,Long,Repeated,Small}/... and\n"
    "OUT/big-manifest.txt. --long-mib sizes both logs of one line.\n";

Options parseOptions(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg.substr(0, 2) != "--") {
            if (!o.out.empty()) {
                throw std::runtime_error("more than one output folder");
            }
            o.out = arg;
            continue;
        }
        if (i + 1 >= argc) {
            throw std::runtime_error(std::string(arg) + " needs a value");
        }
        char* end = nullptr;
        const long long mib = std::strtoll(argv[++i], &end, 10);
        if (*end != '\0' || mib < 1 || mib > 64 * 1024) {
            throw std::runtime_error(std::string(arg) + " needs a whole number in 1..65536");
        }
        if (arg == "--huge-mib") {
            o.hugeBytes = mib * kMiB;
        } else if (arg == "--breaks-mib") {
            o.breaksBytes = mib * kMiB;
        } else if (arg == "--long-mib") {
            o.longBytes = mib * kMiB;
        } else {
            throw std::runtime_error("unknown option " + std::string(arg));
        }
    }
    if (o.out.empty()) {
        throw std::runtime_error("no output folder");
    }
    return o;
}

// A file written in chunks, so that a log of any size needs little memory to make.
class Writer {
  public:
    explicit Writer(const fs::path& path) : path_(path), file_(std::fopen(path.c_str(), "wb")) {
        if (file_ == nullptr) {
            throw std::runtime_error("cannot write " + path_.string());
        }
        buffer_.reserve(kChunk + 4096);
    }
    ~Writer() {
        if (file_ != nullptr) {
            std::fclose(file_);
        }
    }
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    std::string& buffer() { return buffer_; }
    std::int64_t written() const { return written_ + static_cast<std::int64_t>(buffer_.size()); }

    // Writes the buffer out once it holds a chunk.
    void flushFull() {
        if (buffer_.size() >= kChunk) {
            flush();
        }
    }
    void close() {
        flush();
        const bool ok = std::fclose(file_) == 0;
        file_ = nullptr;
        if (!ok) {
            throw std::runtime_error("cannot write " + path_.string());
        }
    }

  private:
    void flush() {
        if (std::fwrite(buffer_.data(), 1, buffer_.size(), file_) != buffer_.size()) {
            throw std::runtime_error("cannot write " + path_.string());
        }
        written_ += static_cast<std::int64_t>(buffer_.size());
        buffer_.clear();
    }

    fs::path path_;
    std::FILE* file_;
    std::string buffer_;
    std::int64_t written_ = 0;
};

struct Made {
    std::int64_t bytes = 0;
    std::int64_t lines = 0;
    std::int64_t credits = 0;
};

fs::path characterFolder(const fs::path& prefs, std::string_view name) {
    const fs::path folder = prefs / "Big" / name;
    fs::create_directories(folder / "Prefs");
    Writer(folder / "Prefs" / "Prefs.xml").close();
    return folder;
}

// Sale lines until the log holds `bytes`.
Made hugeLog(const fs::path& folder, std::int64_t bytes, std::mt19937& rng) {
    Made m;
    Writer out(folder / "Playershoplog.html");
    while (out.written() < bytes) {
        out.buffer() += "<div indent=wrapped>";
        lw::bench::appendSale(out.buffer(), rng, m.credits);
        out.buffer() += "</div>\r\n";
        ++m.lines;
        out.flushFull();
    }
    m.bytes = out.written();
    out.close();
    return m;
}

Made breaksLog(const fs::path& folder, std::int64_t bytes) {
    Writer out(folder / "Playershoplog.html");
    for (std::int64_t left = bytes; left > 0;) {
        const auto n = static_cast<std::size_t>(std::min<std::int64_t>(left, kChunk));
        out.buffer().assign(n, '\n');
        out.flushFull();
        left -= static_cast<std::int64_t>(n);
    }
    out.close();
    return {bytes, bytes, 0};
}

// One line of sales separated by blanks until it holds `bytes`; its credits are the first
// sale's price, the line's first number.
Made longLog(const fs::path& folder, std::int64_t bytes, std::mt19937& rng) {
    Made m{0, 1, 0};
    Writer out(folder / "Playershoplog.html");
    out.buffer() += "<div indent=wrapped>";
    std::int64_t all = 0;
    lw::bench::appendSale(out.buffer(), rng, m.credits);
    while (out.written() < bytes) {
        out.buffer() += ' ';
        lw::bench::appendSale(out.buffer(), rng, all);
        out.flushFull();
    }
    out.buffer() += "</div>\r\n";
    m.bytes = out.written();
    out.close();
    return m;
}

// One line of "abc " until it holds `bytes`; no digits, so no credits.
Made repeatedLog(const fs::path& folder, std::int64_t bytes) {
    Writer out(folder / "Playershoplog.html");
    while (out.written() < bytes) {
        out.buffer() += "abc ";
        out.flushFull();
    }
    out.buffer() += "\r\n";
    const Made m{out.written(), 1, 0};
    out.close();
    return m;
}

void make(const Options& o) {
    const fs::path game = fs::absolute(o.out / "AnarchyOnline");
    const fs::path manifest = o.out / "big-manifest.txt";
    if (fs::exists(game)) {
        // Only a folder that this program made is replaced.
        if (!fs::exists(manifest)) {
            throw std::runtime_error(game.string() + " exists and is not ours; not touching it");
        }
        fs::remove(manifest);
        fs::remove_all(game);
    }
    const fs::path prefs = game / "Prefs";
    fs::create_directories(prefs);
    Writer(game / "Anarchy.exe").close();

    std::mt19937 rng(1);
    const Made huge = hugeLog(characterFolder(prefs, "Huge"), o.hugeBytes, rng);
    const Made breaks = breaksLog(characterFolder(prefs, "Breaks"), o.breaksBytes);
    const Made longLine = longLog(characterFolder(prefs, "Long"), o.longBytes, rng);
    const Made repeated = repeatedLog(characterFolder(prefs, "Repeated"), o.longBytes);
    const Made small = hugeLog(characterFolder(prefs, "Small"), 1000, rng);

    Writer out(manifest);
    out.buffer() += "ao_dir=" + (game / "").string() + '\n';
    const std::pair<const char*, Made> made[] = {{"huge", huge},
                                                 {"breaks", breaks},
                                                 {"long", longLine},
                                                 {"repeated", repeated},
                                                 {"small", small}};
    for (const auto& [name, m] : made) {
        const std::string key(name);
        out.buffer() += key + "_bytes=" + std::to_string(m.bytes) + '\n' + key +
                        "_lines=" + std::to_string(m.lines) + '\n' + key +
                        "_credits=" + std::to_string(m.credits) + '\n';
    }
    out.close();
    std::cout << "big logs in " << game.string() << ": Huge " << huge.bytes << " bytes, "
              << huge.lines << " lines; Breaks " << breaks.bytes << " bytes; Long "
              << longLine.bytes << " bytes in one line; Repeated " << repeated.bytes
              << " bytes in one line\n";
}

}  // namespace

int main(int argc, char** argv) {
    try {
        make(parseOptions(argc, argv));
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "make_big_logs: " << e.what() << '\n' << kUsage;
        return 2;
    }
}
