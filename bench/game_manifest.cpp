/*
 * Reads and writes the "key=value" manifest that a generator leaves in a data folder.
 * writeManifest and readManifest both walk the kCounts table, so each count's key and field are
 * named once and the two stay in step. readKeyValues gathers every line's pair into a map, and
 * text and number look keys up there, throwing with the file's path when a key is missing, empty
 * or not a whole number.
 */
#include "game_manifest.h"

#include <charconv>
#include <fstream>
#include <stdexcept>

namespace lw::bench {

namespace {

struct CountKey {
    const char* key;
    std::int64_t GameManifest::*field;
};

// Sets the order of the lines written; reading looks each key up by name, so its order does not
// matter there.
constexpr CountKey kCounts[] = {
    {"accounts", &GameManifest::accounts},  {"characters", &GameManifest::characters},
    {"entries", &GameManifest::entries},    {"log_lines", &GameManifest::logLines},
    {"log_bytes", &GameManifest::logBytes}, {"total_credits", &GameManifest::totalCredits},
};

}  // namespace

const std::string& KeyValues::text(std::string_view key) const {
    const auto it = values.find(key);
    // An empty value counts as missing, so "ao_dir=" throws here and number never parses an empty
    // text.
    if (it == values.end() || it->second.empty()) {
        throw std::runtime_error(path.string() + ": no " + std::string(key));
    }
    return it->second;
}

std::int64_t KeyValues::number(std::string_view key) const {
    const std::string& value = text(key);
    const char* end = value.data() + value.size();
    std::int64_t n = 0;
    const auto [ptr, ec] = std::from_chars(value.data(), end, n);
    // Checking ptr rejects trailing text: "12x" parses 12 but leaves "x", so it throws; "-5"
    // passes.
    if (ec != std::errc() || ptr != end) {
        throw std::runtime_error(path.string() + ": bad " + std::string(key) + " '" + value + "'");
    }
    return n;
}

KeyValues readKeyValues(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("no manifest at " + path.string() + " (run the generator)");
    }
    KeyValues kv{path, {}};
    for (std::string line; std::getline(in, line);) {
        // Only the first '=' splits, so "a=b=c" gives key "a" and value "b=c". Lines without '='
        // are skipped, and a repeated key keeps its last value.
        if (const auto eq = line.find('='); eq != std::string::npos) {
            kv.values[line.substr(0, eq)] = line.substr(eq + 1);
        }
    }
    return kv;
}

std::filesystem::path manifestPath(const std::filesystem::path& dataFolder) {
    return dataFolder / "manifest.txt";
}

void writeManifest(const std::filesystem::path& dataFolder, const GameManifest& manifest) {
    std::ofstream out(manifestPath(dataFolder), std::ios::binary | std::ios::trunc);
    out << "ao_dir=" << manifest.aoDir << '\n';
    for (const auto& c : kCounts) {
        out << c.key << '=' << manifest.*c.field << '\n';
    }
    // A failed open leaves the stream bad, so this also catches a folder that cannot be written.
    if (!out.flush()) {
        throw std::runtime_error("cannot write " + manifestPath(dataFolder).string());
    }
}

GameManifest readManifest(const std::filesystem::path& dataFolder) {
    const KeyValues kv = readKeyValues(manifestPath(dataFolder));
    GameManifest m;
    m.aoDir = kv.text("ao_dir");
    for (const auto& c : kCounts) {
        m.*c.field = kv.number(c.key);
    }
    return m;
}

}  // namespace lw::bench
